// Where the record lives once the program is installed: made from the installed bank at the first
// start, kept across starts, brought up to date by a newer bank without losing anything; the
// portable file beside the program still wins when it can be written.

#include "app/MainWindow.h"
#include "bank/BankWriter.h"
#include "db/BankUpdate.h"
#include "db/RecordPlace.h"
#include "db/StudyDatabase.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>

namespace {

const QString history = QStringLiteral("\"qorvex:qvrecord\"");

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// Every folder below open to every user, as a learner's own folders are to them.
void openUp(const QString &folder)
{
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther);
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        openUp(entry.filePath());
}

}  // namespace

class TestInstall : public QObject {
    Q_OBJECT

    // An installed program: prefix/bin for the program, prefix/share/tessaly for its bank, and a
    // user's data folder of its own.
    QTemporaryDir m_root;
    QString programFolder() const { return m_root.filePath(QStringLiteral("prefix/bin")); }
    QString bankPath() const { return m_root.filePath(QStringLiteral("prefix/share/tessaly/Qorvex.nx1")); }
    QString userFolder() const { return m_root.filePath(QStringLiteral("home/.local/share/Tessaly")); }
    QString recordPath() const { return QDir(userFolder()).filePath(QStringLiteral("Qorvex.nx1")); }
    TestClock clock;

    void installBank(const QVector<BankQuestion> &bank, const QString &builtAt)
    {
        QDir().mkpath(QFileInfo(bankPath()).path());
        QFile::remove(bankPath());
        writeBank(bank, bankPath(), {QString::fromLatin1(QCryptographicHash::hash(builtAt.toUtf8(),
                                                                                   QCryptographicHash::Sha256)
                                                             .toHex()),
                                     builtAt});
    }
    QVector<BankQuestion> bank() const { return fixtureBank(m_root.path()); }

    RecordPlace::Place start()
    {
        const RecordPlace::Place place = RecordPlace::find(programFolder(), userFolder());
        RecordPlace::prepare(place, clock.now());
        return place;
    }
    // The first question of the window's set answered as a learner answers it.
    void answerInWindow(const RecordPlace::Place &place, const QString &given)
    {
        ScriptedDialogs dialogs;
        MainWindow window(place.folder, clock, &dialogs);
        child<QComboBox>(window, "cbxAns")->setCurrentText(given);
        child<QPushButton>(window, "Button1")->click();
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
    }

private slots:
    void init()
    {
        QDir().mkpath(programFolder());
        installBank(bank(), QStringLiteral("2026-12-01T00:00:00Z"));
    }
    void cleanup()
    {
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
    }

    void firstStartMakesTheRecordFromTheBankAndKeepsIt()
    {
        RecordPlace::Place place = start();
        QCOMPARE(place.mode, RecordPlace::Mode::Installed);
        QCOMPARE(place.folder, userFolder());
        QVERIFY(QFile::exists(recordPath()));
        QCOMPARE(storedValue(recordPath(), QStringLiteral("SELECT count(*) FROM Qorvex")).toInt(), bank().size());
        answerInWindow(place, QStringLiteral("ア"));
        const QByteArray bankBefore = fileBytes(bankPath());

        place = start();
        QCOMPARE(place.folder, userFolder());
        ScriptedDialogs dialogs;
        MainWindow window(place.folder, clock, &dialogs);
        QVERIFY(dialogs.errors.isEmpty());
        QCOMPARE(storedValue(recordPath(), QStringLiteral("SELECT count(*) FROM %1").arg(history)).toInt(), 1);
        QCOMPARE(storedValue(recordPath(), QStringLiteral("SELECT count(*) FROM \"qorvex:gcount\"")).toInt(), 2);
        // The installed bank is only read.
        QCOMPARE(fileBytes(bankPath()), bankBefore);
    }

    void aNewerBankArrivesAndTheRecordStays()
    {
        start();
        answerInWindow(start(), QStringLiteral("ウ"));
        {
            StudyDatabase db;
            db.open(recordPath());
            db.execute(QStringLiteral("UPDATE Qorvex SET CKMARK = 'レ' WHERE ID = 102"));
        }
        const QString learner = QStringLiteral("SELECT ID, HANTEI, CKMARK, STUDY_DATE FROM Qorvex ORDER BY ID");
        const QList<QVariantList> before = storedRows(recordPath(), learner);
        const QList<QVariantList> historyBefore = storedRows(recordPath(), QStringLiteral("SELECT * FROM %1").arg(history));

        QVector<BankQuestion> newer = bank();
        newer[0].keyword = QStringLiteral("改訂したキーワード");
        BankQuestion added = newer[1];
        added.id = 999;
        added.number = 99;
        newer << added;
        installBank(newer, QStringLiteral("2026-12-10T00:00:00Z"));
        clock.advance(60 * 1000);
        start();

        QCOMPARE(storedValue(recordPath(), QStringLiteral("SELECT KEYWORD FROM Qorvex WHERE ID = %1").arg(newer[0].id)).toString(),
                 QStringLiteral("改訂したキーワード"));
        QCOMPARE(storedValue(recordPath(), QStringLiteral("SELECT count(*) FROM Qorvex WHERE ID = 999")).toInt(), 1);
        QList<QVariantList> after = storedRows(recordPath(), learner);
        QCOMPARE(after.takeLast().at(0).toLongLong(), 999LL);
        QCOMPARE(after, before);
        QCOMPARE(storedRows(recordPath(), QStringLiteral("SELECT * FROM %1").arg(history)), historyBefore);
        QCOMPARE(rateTotalsMismatch(recordPath()), QString());
        // The record as it was before is kept in a backup.
        const QStringList backups = QDir(QDir(userFolder()).filePath(QStringLiteral("backups"))).entryList(QDir::Files);
        QCOMPARE(backups.size(), 1);

        // The same bank, or an older one, changes nothing more.
        start();
        installBank(bank(), QStringLiteral("2026-11-01T00:00:00Z"));
        start();
        QCOMPARE(QDir(QDir(userFolder()).filePath(QStringLiteral("backups"))).entryList(QDir::Files).size(), 1);
        QCOMPARE(storedValue(recordPath(), QStringLiteral("SELECT count(*) FROM Qorvex WHERE ID = 999")).toInt(), 1);
    }

    void portableWinsWhenItsFileCanBeWritten_data()
    {
        QTest::addColumn<bool>("fileBeside");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("bankInstalled");
        QTest::addColumn<bool>("portable");
        QTest::newRow("writable file beside") << true << true << true << true;
        QTest::newRow("read-only file beside") << true << false << true << false;
        QTest::newRow("nothing beside") << false << false << true << false;
        QTest::newRow("no installed bank") << false << false << false << true;
    }
    void portableWinsWhenItsFileCanBeWritten()
    {
        QFETCH(bool, fileBeside);
        QFETCH(bool, writable);
        QFETCH(bool, bankInstalled);
        QFETCH(bool, portable);
        const QString beside = QDir(programFolder()).filePath(QStringLiteral("Qorvex.nx1"));
        if (fileBeside) {
            QVERIFY(QFile::copy(bankPath(), beside));
            QFile::setPermissions(beside, writable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                                         QFile::WriteOther
                                                   : QFile::ReadOwner | QFile::ReadOther);
        }
        if (!bankInstalled)
            QFile::remove(bankPath());
        const QByteArray besideBefore = fileBytes(beside);
        {
            // Permissions do not bind root: the program runs as an ordinary user, in folders it may
            // read and write.
            openUp(m_root.path());
            Unprivileged user;
            QVERIFY(user.ok());
            const RecordPlace::Place place = start();
            QCOMPARE(place.mode == RecordPlace::Mode::Portable, portable);
            QCOMPARE(place.folder, portable ? programFolder() : userFolder());
            QCOMPARE(QFile::exists(recordPath()), !portable);
            if (fileBeside && !writable)
                answerInWindow(place, QStringLiteral("ア"));
        }
        QCOMPARE(fileBytes(beside), besideBefore);
    }

    void aboutSaysWhereTheRecordIs()
    {
        const RecordPlace::Place place = start();
        ScriptedDialogs dialogs;
        MainWindow window(place.folder, clock, &dialogs);
        window.setPlaceMode(place.mode);
        child<QAction>(window, "actAbout")->trigger();
        QCOMPARE(dialogs.informations.size(), 1);
        QVERIFY(dialogs.informations[0].contains(QDir::toNativeSeparators(recordPath())));
        QVERIFY(dialogs.informations[0].contains(QStringLiteral("インストール")));
    }
};

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
