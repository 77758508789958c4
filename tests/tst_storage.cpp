// Keeping the answers: the program killed while it answers or imports, unusable database files at
// start-up and while it runs, a lock held by another process, two copies writing to one file, and
// backups made while answers are written or where they cannot be written.
//
// The test program doubles as the other processes: "--answer" drives a real window that answers
// round and round and reports each stored answer, "--hold-lock" holds the write lock for a while,
// "--import" merges another record in.

#include "app/MainWindow.h"
#include "core/AppError.h"
#include "db/Backups.h"
#include "db/RecordImport.h"
#include "db/ReviewSchedule.h"
#include "db/Schema.h"
#include "db/StudyDatabase.h"
#include "db/TableSet.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Worker.h"
#include "widgets/FormStyle.h"

#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The history table's name with its double quotes included, as the name holds a colon; every query
// here that reads or writes answer history splices it in with arg or by concatenation.
const QString history = QStringLiteral("\"qorvex:qvrecord\"");

// Writes one line to standard output and flushes it at once, so the parent sees each line before
// it can kill this process. Lines still in the stdio buffer would die with a SIGKILL, and the kill
// test would then hold stored answers it was never told about.
void say(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Errors go to the parent as they happen; nothing here waits for a user.
class ReportingDialogs : public Dialogs {
public:
    // Each dialog becomes a tagged line for the parent. The kill test takes any line other than
    // "ready" or "answer" as unexpected and fails on it, and the two-copies test also allows
    // "done".
    void message(const QString &text) override { say(QStringLiteral("message ") + text); }
    void error(const QString &text) override { say(QStringLiteral("error ") + text); }
    // Returns an empty name; nothing in this harness chooses a file.
    QString saveFileName() override { return {}; }
    void information(const QString &title, const QString &) override { say(QStringLiteral("information ") + title); }
    // Says yes to every question so no prompt can stop the loop, but the question still reaches
    // the parent as an "ask" line.
    bool ask(const QString &text) override
    {
        say(QStringLiteral("ask ") + text);
        return true;
    }
};

// "--answer <folder> <seed> <count>": answers through the window's own controls, count times or
// until killed, and reports "answer <history rowid> <question id> <judgement>" for each history row
// it reads back after its commits.
int answerLoop(const QString &folder, quint32 seed, int count)
{
    applyApplicationLook();
    SystemClock clock;
    ReportingDialogs dialogs;
    // The window opens the database in folder on its own, as a normal start does, so start-up is
    // part of what a kill can interrupt.
    MainWindow window(folder, clock, &dialogs);
    window.show();
    auto *stored = child<TableSet>(window, "tblAnsRecord");
    auto *choice = child<QComboBox>(window, "cbxAns");
    auto *answer = child<QPushButton>(window, "Button1");
    auto *next = child<QPushButton>(window, "Button2");
    auto *first = child<QPushButton>(window, "Button4");
    // Reported the moment the stored row is read back after the commit, before the views refresh.
    QObject::connect(stored, &QAbstractItemModel::rowsInserted, stored,
                     [stored](const QModelIndex &, int from, int to) {
                         // Every row from from to to inclusive is reported with its rowid,
                         // question ID and judgement. damageIn later looks up that rowid, so a
                         // reported line is a promise that the row is committed.
                         for (int row = from; row <= to; ++row)
                             say(QStringLiteral("answer %1 %2 %3")
                                     .arg(stored->rowId(row))
                                     .arg(stored->value(row, QStringLiteral("ID")).toString(),
                                          stored->value(row, QStringLiteral("HANTEI")).toString()));
                     });
    // Seeded from the command line, so each worker's choices follow from the seed the parent
    // passed.
    QRandomGenerator random(seed);
    say(QStringLiteral("ready"));
    // A count of 0 puts no bound on the loop, which then runs until the process is killed.
    for (int done = 0; count == 0 || done < count; ++done) {
        // No event loop runs here, so pending events are handled once per round, between answers.
        QCoreApplication::processEvents();
        // bounded(4) yields 0 to 3, one of the first four entries of the answer box.
        choice->setCurrentIndex(int(random.bounded(4)));
        // The answer counts as stored only if the history model grew. Otherwise the worker exits
        // with 1 and the parent sees it stop running.
        const int before = stored->recordCount();
        answer->click();
        if (stored->recordCount() == before)
            return 1;  // the error box has said why
        // Moves to the next question. When that leaves the answer button disabled, the loop starts
        // over at the first question.
        next->click();
        if (!answer->isEnabled())  // past the last question
            first->click();
    }
    // "done" is printed only after close, so a parent that sees it knows the window's close-time
    // writes have already run.
    window.close();
    say(QStringLiteral("done"));
    return 0;
}

// "--hold-lock <database> <ms>": another process in the middle of a write.
int holdLock(const QString &dbPath, int ms)
{
    try {
        StudyDatabase db;
        db.open(dbPath);
        // The write transaction is taken before "locked" is printed, so the parent acts only while
        // the lock is really held. The lock is released when lock goes out of scope at the end of
        // the try block, and commit() is never called.
        StudyDatabase::Transaction lock(db);
        say(QStringLiteral("locked"));
        QThread::msleep(ms);
    } catch (const AppError &e) {
        say(QStringLiteral("error ") + e.message());
        return 1;
    }
    return 0;
}

// "--import <database> <other database>": merges the other record in, all at once.
int importRecord(const QString &dbPath, const QString &otherPath)
{
    try {
        StudyDatabase db;
        db.open(dbPath);
        Schema::upgrade(db);
        SilentProgress nobody;
        // Printed before the import starts; the kill test starts its timer on this line, so kill
        // delays count time spent inside the import.
        say(QStringLiteral("importing"));
        // Only the "imported" prefix is checked by the parent; the count itself is for reading.
        say(QStringLiteral("imported %1").arg(RecordImport::import(db, otherPath, nobody).answers));
    } catch (const AppError &e) {
        say(QStringLiteral("error ") + e.message());
        return 1;
    }
    return 0;
}

// Another PC's record: count answers to the fixture's three questions, each at its own moment.
void writeOtherRecord(const QString &dbPath, int count)
{
    StudyDatabase db;
    db.open(dbPath);
    StudyDatabase::Transaction t(db);
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count) "
                              "INSERT INTO %1 (EXAM_NAME, NUMBER, CATEGORY, category_number, category_main, KEYWORD, "
                              "ANS, HANTEI, DATE_TIME, ID, MIS, STUDY_DATE, ans_time) "
                              "SELECT q.EXAM_NAME, q.NUMBER, q.CATEGORY, q.category_number, q.category_main, q.KEYWORD, "
                              "'イ', CASE WHEN q.CORRECT = 'イ' THEN '○' ELSE '×' END, "
                              "datetime('2025-01-01', '+' || (n.i * 600) || ' seconds'), q.ID, "
                              "q.CORRECT <> 'イ', date('2025-01-01', '+' || (n.i * 600) || ' seconds'), '00:00:40' "
                              "FROM n JOIN Qorvex q ON q.ID = CASE n.i % 3 WHEN 0 THEN 101 WHEN 1 THEN 102 ELSE 201 END")
                   .arg(history),
               {{QStringLiteral("count"), count}});
    t.commit();
}

// What a worker reported for one history rowid: the question ID and the judgement text.
struct Answer {
    qint64 question;
    QString judgement;
};

// What a stored database must satisfy whatever moment the program died at; empty when it does.
QString damageIn(const QString &dbPath, const QHash<qint64, Answer> &reported)
{
    // SQLite's integrity_check returns a single row "ok" on a sound file; otherwise the first line
    // of its findings is what is shown.
    if (const QString check = storedValue(dbPath, QStringLiteral("PRAGMA integrity_check")).toString(); check != "ok")
        return QStringLiteral("integrity check: ") + check;
    QHash<qint64, Answer> stored;
    for (const QVariantList &row : storedRows(dbPath, QStringLiteral("SELECT rowid, ID, HANTEI FROM ") + history))
        stored.insert(row[0].toLongLong(), {row[1].toLongLong(), row[2].toString()});
    for (auto it = reported.cbegin(); it != reported.cend(); ++it) {
        const auto found = stored.constFind(it.key());
        if (found == stored.cend())
            return QStringLiteral("reported answer %1 is not in the history").arg(it.key());
        if (found->question != it->question || found->judgement != it->judgement)
            return QStringLiteral("history row %1 is not the answer reported").arg(it.key());
    }
    // The cross-check of latest answers runs only after the raw checks pass, and its text is
    // returned as it stands.
    StudyDatabase db;
    db.open(dbPath);
    return latestAnswerMismatch(db);
}

// The SHA-256 of the whole file. The result is empty when the file cannot be opened, so two
// unreadable files compare equal.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Gives the database user data before a test damages, locks or replaces it: a wrong answer and
// mark on question 102, a matching history row, and a session start. Each statement commits on its
// own, since there is no transaction.
void storeEarlierWork(const QString &dbPath)
{
    StudyDatabase db;
    db.open(dbPath);
    db.execute(QStringLiteral("UPDATE Qorvex SET HANTEI='×', CKMARK='◆', STUDY_DATE='2026-12-01' WHERE ID=102"));
    db.execute(
        QStringLiteral("INSERT INTO %1 (ID, HANTEI, MIS, STUDY_DATE) VALUES (102, '×', 1, '2026-12-01')").arg(history));
    db.execute(QStringLiteral("INSERT INTO \"qorvex:gcount\" (START_DATE_TIME) VALUES ('2026-12-01 09:00:00')"));
}


// A file size limit of zero: every write to a file fails, as a failing disk does.
class FullDisk {
public:
    FullDisk()
    {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // process, which is the default action of that signal.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // Only the soft limit drops to zero. The hard limit stays, so the destructor can raise the
        // soft limit back.
        rlimit none = m_old;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    // The limit is restored before the default handler returns, so no write can raise SIGXFSZ
    // under the default action in between.
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

}  // namespace

class TestStorage : public QObject {
    Q_OBJECT

    static bool answerCurrent(Fixture &f, int choice)
    {
        child<QComboBox>(f.window(), "cbxAns")->setCurrentIndex(choice);
        const int before = child<TableSet>(f.window(), "tblAnsRecord")->recordCount();
        child<QPushButton>(f.window(), "Button1")->click();
        return child<TableSet>(f.window(), "tblAnsRecord")->recordCount() == before + 1;
    }

private slots:
    void killedAtRandomMomentsLosesNoReportedAnswer()
    {
        Fixture f;
        // A fixed seed fixes the sequence of worker seeds and the random draws, though kill
        // moments still depend on timing.
        QRandomGenerator random(20261213);
        // Collected over all kills. Every worker writes to the same database, so each check
        // re-verifies every earlier answer too.
        QHash<qint64, Answer> reported;
        // Measured from the first worker's "ready". Kill 0 therefore never falls into start-up,
        // since this is still -1 then.
        qint64 startUpMs = -1;
        const int kills = 60;
        for (int kill = 0; kill < kills; ++kill) {
            Worker worker(
                {QStringLiteral("--answer"), f.folder(), QString::number(random.generate()), QStringLiteral("0")});
            QVERIFY(worker.process().waitForStarted());
            QElapsedTimer running;
            running.start();
            // Every fifth kill falls into start-up, where the run log is written. The others come
            // after a random number of answers, at a random point of the next answer's cycle, at
            // whatever speed this build answers.
            qint64 killAt = (startUpMs > 0 && kill % 5 == 4) ? qint64(random.bounded(int(startUpMs))) : -1;
            qint64 readyAt = -1;
            // The number of answers, 0 to 9, to see after "ready" before a kill is scheduled.
            int wanted = -1;
            int answered = 0;
            const auto take = [&](const QStringList &lines) {
                for (const QString &line : lines) {
                    const QStringList part = line.split(QLatin1Char(' '));
                    if (line == QStringLiteral("ready")) {
                        readyAt = running.elapsed();
                        if (startUpMs < 0)
                            startUpMs = readyAt;
                        if (killAt < 0)
                            wanted = int(random.bounded(10));
                    } else if (part.value(0) == QStringLiteral("answer") && part.size() == 4) {
                        reported.insert(part[1].toLongLong(), {part[2].toLongLong(), part[3]});
                        ++answered;
                    } else {
                        // Any other line (message, error, ask) is handed back and fails the test,
                        // since the worker should never show a dialog.
                        return line;
                    }
                }
                if (killAt < 0 && wanted >= 0 && answered >= wanted) {
                    // The kill lands within one average answer cycle after the wanted count. For
                    // example, 6 answers in 300 ms give a cycle of 50, so the kill comes 0 to 50
                    // ms later. With no answers yet, a 20 ms window is used.
                    const qint64 cycle = answered ? qMax<qint64>(1, (running.elapsed() - readyAt) / answered) : 20;
                    killAt = running.elapsed() + random.bounded(int(cycle) + 1);
                }
                return QString();
            };
            while (killAt < 0 || running.elapsed() < killAt) {
                const QString unexpected = take(worker.lines(5));
                QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected));
                // A worker that exits by itself, such as after a failed answer, fails the test
                // with its standard error.
                QVERIFY2(worker.process().state() == QProcess::Running,
                         worker.process().readAllStandardError().constData());
                QVERIFY2(running.elapsed() < 60000, "the worker never got ready");
            }
            ::kill(pid_t(worker.process().processId()), SIGKILL);
            QVERIFY(worker.process().waitForFinished(10000));
            // CrashExit shows the process died from the signal and did not finish on its own.
            QCOMPARE(worker.process().exitStatus(), QProcess::CrashExit);
            // Output written just before death is still read, so answers reported at the last
            // moment are held to the same check.
            const QString unexpected = take(worker.lines(0));
            QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected));
            const QString damage = damageIn(f.dbPath(), reported);
            QVERIFY2(damage.isEmpty(), qPrintable(QStringLiteral("after kill %1: %2").arg(kill + 1).arg(damage)));
        }
    }

    void twoCopiesBothRecordEveryAnswer()
    {
        Fixture f;
        const int each = 150;
        // Different seeds give the two copies different choices; both share the same folder and
        // database.
        Worker one({QStringLiteral("--answer"), f.folder(), QStringLiteral("1"), QString::number(each)});
        Worker two({QStringLiteral("--answer"), f.folder(), QStringLiteral("2"), QString::number(each)});
        // Both workers run at once; the waits are merely collected in order, the first copy then
        // the second.
        for (Worker *worker : {&one, &two}) {
            QStringList seen;
            QVERIFY2(worker->waitFor(QStringLiteral("done"), seen, 120000), qPrintable(seen.join('\n')));
            // Its own answers and those of the other copy that it read back; no error box.
            QVERIFY2(seen.filter(QRegularExpression(QStringLiteral("^(ready|answer .*|done)$"))) == seen,
                     qPrintable(seen.join('\n')));
            QVERIFY(worker->process().waitForFinished(10000));
            QCOMPARE(worker->process().exitCode(), 0);
        }
        // Exactly 2 * each history rows: no answer lost or stored twice under contention.
        QCOMPARE(storedValue(f.dbPath(), QStringLiteral("SELECT count(*) FROM ") + history).toInt(), 2 * each);
        // The test expects exactly two session rows with STUDY_SEC filled after both copies close.
        QCOMPARE(storedValue(f.dbPath(),
                             QStringLiteral("SELECT count(*) FROM \"qorvex:gcount\" WHERE STUDY_SEC IS NOT NULL"))
                     .toInt(),
                 2);
        const QString damage = damageIn(f.dbPath(), {});
        QVERIFY2(damage.isEmpty(), qPrintable(damage));
    }

    void aShortLockIsWaitedFor()
    {
        Fixture f;
        // The lock is held for 1000 ms, and the window opens while it is held. Start-up and the
        // first answer must wait it out without an error box.
        Worker holder({QStringLiteral("--hold-lock"), f.dbPath(), QStringLiteral("1000")});
        QStringList seen;
        QVERIFY2(holder.waitFor(QStringLiteral("locked"), seen), qPrintable(seen.join('\n')));
        f.openWindow();
        QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
        QVERIFY(answerCurrent(f, 0));
        // Exactly one session row, so waiting did not record the start twice.
        QCOMPARE(storedValue(f.dbPath(), QStringLiteral("SELECT count(*) FROM \"qorvex:gcount\"")).toInt(), 1);
    }

    // A file that cannot serve as the study database is refused at start-up before anything is
    // written to it; the window then offers nothing that would fail later.
    // After a normal close the file alone holds every answer: copying it is a complete backup.
    void aClosedDatabaseIsOneSelfContainedFile()
    {
        Fixture f;
        {
            MainWindow window(f.folder(), f.clock, &f.dialogs);
            child<QComboBox>(window, "cbxAns")->setCurrentIndex(0);
            child<QPushButton>(window, "Button1")->click();
            window.close();
        }
        // No -wal file remains, so the close moved the log into the main file and removed it.
        QVERIFY(!QFile::exists(f.dbPath() + QStringLiteral("-wal")));
        QTemporaryDir elsewhere;
        const QString copy = QDir(elsewhere.path()).filePath(StudyDatabase::fileName());
        QVERIFY(QFile::copy(f.dbPath(), copy));
        // One answer, and one session with its end time: the close itself was stored in the file.
        QCOMPARE(storedValue(copy, QStringLiteral("SELECT count(*) FROM \"qorvex:qvrecord\"")).toInt(), 1);
        QCOMPARE(
            storedValue(copy, QStringLiteral("SELECT count(*) FROM \"qorvex:gcount\" WHERE END_DATE_TIME IS NOT NULL"))
                .toInt(),
            1);
    }

    void unusableFileAtStartUp_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("refused");
        // The template for files that are databases but not study databases; %1 takes the reason.
        const QString notOurs = QStringLiteral("Qorvex.nx1 は学習データベースではありません（%1）");
        QTest::newRow("missing") << "missing"
                                 << "unable to open database file" << true;
        QTest::newRow("empty") << "empty" << notOurs.arg("表 Qorvex がありません") << true;
        QTest::newRow("not a database") << "garbage"
                                        << "file is not a database" << true;
        QTest::newRow("truncated") << "truncated"
                                   << "database disk image is malformed" << true;
        QTest::newRow("another program's database") << "foreign" << notOurs.arg("表 Qorvex がありません") << true;
        QTest::newRow("a column missing") << "column" << notOurs.arg("表 Qorvex に列 CORRECT がありません") << true;
        QTest::newRow("history missing") << "history" << notOurs.arg("表 qorvex:qvrecord がありません") << true;
        QTest::newRow("read-only file") << "read-only file"
                                        << "attempt to write a readonly database" << true;
        QTest::newRow("read-only folder") << "read-only folder"
                                          << "attempt to write a readonly database" << true;
        QTest::newRow("locked by another process") << "locked"
                                                   << "database is locked" << false;
    }
    void unusableFileAtStartUp()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(bool, refused);
        Fixture f;
        // Earlier work is stored first, so before holds real user data that must survive.
        storeEarlierWork(f.dbPath());
        const QList<QVariantList> before = storedUserData(f.dbPath());
        QFile file(f.dbPath());
        if (kind == "missing") {
            QVERIFY(file.remove());
        } else if (kind == "empty" || kind == "garbage") {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (kind == "garbage")
                file.write(QByteArray(8192, 'z'));
            file.close();
        } else if (kind == "truncated") {
            // Half the file is cut away; for example, 64 KiB becomes 32 KiB.
            QVERIFY(file.resize(file.size() / 2));
        } else if (kind == "foreign" || kind == "column" || kind == "history") {
            QVERIFY(file.remove());
            StudyDatabase other;
            other.open(f.dbPath(), StudyDatabase::OpenMode::CreateIfMissing);
            if (kind == "foreign") {
                other.execute(QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)"));
            } else {
                // Starts from the full schema and then removes one part. The view goes first, so
                // nothing still refers to what is removed next.
                Schema::create(other);
                other.execute(QStringLiteral("DROP VIEW \"qorvex:question\""));
                other.execute(kind == "column" ? QStringLiteral("ALTER TABLE Qorvex DROP COLUMN CORRECT")
                                               : QStringLiteral("DROP TABLE \"qorvex:qvrecord\""));
            }
        }
        // Hashed after the damage and before the window opens. A refused file must be left with
        // these exact bytes.
        const QByteArray bytes = fileHash(f.dbPath());

        std::unique_ptr<Worker> holder;
        if (kind == "locked") {
            // The lock is held for 7000 ms, long enough that the window gives up with "database is
            // locked". That case is not refused: the window stays usable.
            holder = std::make_unique<Worker>(
                QStringList{QStringLiteral("--hold-lock"), f.dbPath(), QStringLiteral("7000")});
            QStringList seen;
            QVERIFY2(holder->waitFor(QStringLiteral("locked"), seen), qPrintable(seen.join('\n')));
        }
        const bool permissions = kind.startsWith(QStringLiteral("read-only"));
        if (permissions) {
            // Read-only folder: the folder has no write bits. Read-only file: the folder stays
            // writable and the file loses its write bits.
            QVERIFY(QFile::setPermissions(f.folder(),
                                          kind == "read-only folder"
                                              ? QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                                              : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
            QVERIFY(file.setPermissions(kind == "read-only file" ? QFile::ReadOwner | QFile::ReadOther
                                                                 : QFile::ReadOwner | QFile::WriteOwner |
                                                                       QFile::ReadOther | QFile::WriteOther));
        }
        {
            std::optional<Unprivileged> user;
            if (permissions)
                user.emplace();
            if (user && !user->ok())
                QSKIP("running as root without the right to act as another user: permissions cannot bind");
            MainWindow &window = f.openWindow();
            // Exactly one error box, with exactly this text.
            QCOMPARE(f.dialogs.errors, QStringList{message});
            if (refused) {
                QVERIFY(window.findChild<QLabel *>(QStringLiteral("lblUnusableDatabase")));
                // A refused file disables each of these controls, and clicking answer anyway
                // stores nothing and adds no second error.
                for (const char *name : {"Button1", "Button2", "Button8", "Button19", "Button30", "btnPointAll"})
                    QVERIFY2(!child<QWidget>(window, name)->isEnabled(), name);
                QVERIFY(!answerCurrent(f, 0));
                QCOMPARE(f.dialogs.errors.size(), 1);
            }
            window.close();
        }
        // Makes the folder writable for its owner again, which the read-only cases took away.
        QVERIFY(QFile::setPermissions(f.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        // A missing file must not be created. Intact files are compared by their user data, and
        // damaged or replaced ones byte for byte, since their user data cannot be read back.
        if (kind == "missing")
            QVERIFY(!QFile::exists(f.dbPath()));
        else if (kind == "locked" || permissions)
            QCOMPARE(storedUserData(f.dbPath()), before);
        else
            QCOMPARE(fileHash(f.dbPath()), bytes);  // byte for byte as it was
    }

    // Backups taken while this window holds the database and another copy keeps answering: each is
    // a consistent record, its totals matching its history.
    void backupWhileAnswering()
    {
        Fixture f;
        f.openWindow();
        // The other copy answers 300 times, so it keeps writing through all eight backups.
        Worker other({QStringLiteral("--answer"), f.folder(), QStringLiteral("3"), QStringLiteral("300")});
        QStringList seen;
        // Waits for its first answer, so every backup overlaps the other copy's writes.
        QVERIFY2(other.waitFor(QStringLiteral("answer"), seen), qPrintable(seen.join('\n')));
        int previous = 0;
        for (int i = 0; i < 8; ++i) {
            // The window also reads back the other copy's answers: its count says nothing here.
            child<QComboBox>(f.window(), "cbxAns")->setCurrentIndex(i % 4);
            child<QPushButton>(f.window(), "Button1")->click();
            child<QPushButton>(f.window(), "Button2")->click();
            if (!child<QPushButton>(f.window(), "Button1")->isEnabled())
                child<QPushButton>(f.window(), "Button4")->click();
            f.clock.advance(1000);
            child<QAction>(f.window(), "actBackupNow")->trigger();
            QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
            // The other copy made its day's backup too, by its own clock: this one is named in the message.
            const QString path = f.dialogs.messages.constLast().section(QLatin1Char('\n'), 1);
            const auto listed = Backups::list(f.dbPath());
            const auto found = std::find_if(listed.cbegin(), listed.cend(),
                                            [&](const Backups::File &b) { return b.path == path; });
            QVERIFY2(found != listed.cend(), qPrintable(path));
            const Backups::File made = *found;
            Backups::checkStudyFile(made.path);
            // Strictly more answers each round, since this window stores one between two backups.
            QVERIFY(made.answers > previous);
            previous = int(made.answers);
            StudyDatabase copy;
            copy.open(made.path, StudyDatabase::OpenMode::ReadOnly);
            QVERIFY(ReviewSchedule::totalsAddUp(copy));
            QVERIFY(rateTotalsMismatch(made.path).isEmpty());
            // Reads the other copy's output between rounds.
            other.lines(20);
        }
    }

    // A backup that cannot be written warns once; studying goes on and nothing half-written stays.
    void failingBackupWarnsOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("full disk") << "full";
    }
    void failingBackupWarnsOnce()
    {
        QFETCH(QString, kind);
        Fixture f;
        // The backup folder exists beforehand, so the read-only case can restrict it.
        QVERIFY(QDir().mkpath(Backups::folder(f.dbPath())));
        std::unique_ptr<Unprivileged> user;
        if (kind == "read-only") {
            QVERIFY(QFile::setPermissions(f.folder(), QFileDevice::Permissions(0x7777)));
            QVERIFY(QFile::setPermissions(f.dbPath(), QFileDevice::Permissions(0x6666)));
            QVERIFY(QFile::setPermissions(Backups::folder(f.dbPath()), QFileDevice::Permissions(0x5555)));
            user = std::make_unique<Unprivileged>();
            QVERIFY(user->ok());
        }
        // Opening the window sets off the day's backup, and the warning arrives while this test
        // waits below.
        f.openWindow();
        {
            // The size limit is set after the window is open and lifted when the block ends, so
            // only what runs during the wait meets it.
            std::unique_ptr<FullDisk> full;
            if (kind == "full")
                full = std::make_unique<FullDisk>();
            QTRY_COMPARE(f.dialogs.messages.size(), 1);
            // An extra 100 ms gives a second warning time to show up, which the next check would
            // catch.
            QTest::qWait(100);
        }
        QCOMPARE(f.dialogs.messages.size(), 1);
        QVERIFY2(f.dialogs.messages[0].startsWith(QStringLiteral("今日の自動バックアップを作れませんでした。学習はこのまま続けられます。")),
                 qPrintable(f.dialogs.messages[0]));
        QVERIFY(f.dialogs.errors.isEmpty());
        QVERIFY(answerCurrent(f, 0));
        // No file, whole or partial, is left in the backup folder.
        QVERIFY(QDir(Backups::folder(f.dbPath())).entryList(QDir::Files).isEmpty());
        user.reset();
    }

    // Killed at any moment of an import, the record has all of it or none of it.
    void killedWhileImportingKeepsAllOrNothing()
    {
        Fixture f;
        {
            StudyDatabase db;
            db.open(f.dbPath());
            // TRUNCATE writes the log into the main file and empties it, so copying the main file
            // alone captures the whole state.
            db.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        FixtureFolder other;
        // 20000 rows make the import last long enough for kills to land inside it.
        const int arriving = 20000;
        writeOtherRecord(other.dbPath(), arriving);
        QTemporaryDir saved;
        const QString original = QDir(saved.path()).filePath(StudyDatabase::fileName());
        QVERIFY(QFile::copy(f.dbPath(), original));
        // The killed worker may leave -wal and -shm files. They are removed with the main file, so
        // no old log is replayed into the restored copy.
        const auto putBack = [&] {
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(f.dbPath() + suffix);
            QVERIFY(QFile::copy(original, f.dbPath()));
        };
        // Returns the milliseconds from "importing" to a result line; -1 if "importing" never
        // came, and -2 after a kill. A negative killAfterMs lets the import run to its end.
        const auto importFor = [&](qint64 killAfterMs) {
            Worker worker({QStringLiteral("--import"), f.dbPath(), other.dbPath()});
            QStringList seen;
            if (!worker.waitFor(QStringLiteral("importing"), seen))
                return -1;
            QElapsedTimer running;
            running.start();
            while (killAfterMs < 0 || running.elapsed() < killAfterMs) {
                for (const QString &line : worker.lines(2))
                    if (line.startsWith(QStringLiteral("imported")) || line.startsWith(QStringLiteral("error")))
                        return int(running.elapsed());
            }
            ::kill(pid_t(worker.process().processId()), SIGKILL);
            worker.process().waitForFinished(10000);
            return -2;
        };
        // A full run first measures how long an import takes and proves that all rows arrive.
        const int whole = importFor(-1);
        QVERIFY(whole > 0);
        QCOMPARE(storedValue(f.dbPath(), QStringLiteral("SELECT count(*) FROM ") + history).toInt(), arriving);
        QRandomGenerator random(20261214);
        for (int kill = 0; kill < 12; ++kill) {
            putBack();
            // The kill delay is drawn from 0 to whole; for example, whole = 900 gives 0 to 900 ms.
            // A worker that finishes first leaves the full import, which the check also accepts.
            importFor(random.bounded(whole + 1));
            const int stored = storedValue(f.dbPath(), QStringLiteral("SELECT count(*) FROM ") + history).toInt();
            // Either none of the rows or all of them, never a part.
            QVERIFY2(stored == 0 || stored == arriving, qPrintable(QStringLiteral("%1 answers stored").arg(stored)));
            const QString damage = damageIn(f.dbPath(), {});
            QVERIFY2(damage.isEmpty(), qPrintable(damage));
            QVERIFY(rateTotalsMismatch(f.dbPath()).isEmpty());
        }
    }

    void failureWhileRunning_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("locked by another process") << "locked"
                                                   << "database is locked";
        QTest::newRow("write refused (file size limit)") << "full"
                                                         << "disk I/O error";
        QTest::newRow("deleted") << "deleted"
                                 << "";
    }
    void failureWhileRunning()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Fixture f;
        // One answer is stored and the window moves on before the snapshot, so before holds this
        // session's work as well.
        storeEarlierWork(f.dbPath());
        f.openWindow();
        QVERIFY(answerCurrent(f, 0));
        child<QPushButton>(f.window(), "Button2")->click();
        const QList<QVariantList> before = storedUserData(f.dbPath());

        std::unique_ptr<Worker> holder;
        {
            // The size limit lasts only for this block, so the checks below and the next answer
            // can write again.
            std::unique_ptr<FullDisk> full;
            if (kind == "locked") {
                // Held for 6000 ms, longer than the answer waits, so that answer fails with
                // "database is locked".
                holder = std::make_unique<Worker>(
                    QStringList{QStringLiteral("--hold-lock"), f.dbPath(), QStringLiteral("6000")});
                QStringList seen;
                QVERIFY2(holder->waitFor(QStringLiteral("locked"), seen), qPrintable(seen.join('\n')));
            } else if (kind == "full") {
                full = std::make_unique<FullDisk>();
            } else {
                // The file is deleted from under the open window.
                QVERIFY(QFile::remove(f.dbPath()));
            }
            QVERIFY(!answerCurrent(f, 1));
        }
        QCOMPARE(f.dialogs.errors.size(), 1);
        // An empty message marks the deleted case, where the error must name the database file.
        if (!message.isEmpty())
            QCOMPARE(f.dialogs.errors.first(), message);
        else
            QVERIFY2(f.dialogs.errors.first().contains(StudyDatabase::fileName()),
                     qPrintable(f.dialogs.errors.first()));

        if (kind == "deleted") {
            // A failed answer must not create a new file in the deleted one's place.
            QVERIFY(!QFile::exists(f.dbPath()));
            return;
        }
        // Nothing of the failed answer was stored and nothing before it was lost; the next one is stored.
        QCOMPARE(storedUserData(f.dbPath()), before);
        // Waits for the lock to be let go, so the next answer can store.
        if (holder)
            QVERIFY(holder->process().waitForFinished(15000));
        // The next question is answered and stored, and no second error appears.
        child<QPushButton>(f.window(), "Button2")->click();
        QVERIFY(answerCurrent(f, 2));
        QCOMPARE(f.dialogs.errors.size(), 1);
        const QString damage = damageIn(f.dbPath(), {});
        QVERIFY2(damage.isEmpty(), qPrintable(damage));
    }
};

int main(int argc, char *argv[])
{
    // QApplication comes first, since the answer mode drives real widgets.
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The first argument picks a worker mode, and the worker's exit code becomes the process's.
    // With no mode, the test class runs.
    if (args.value(1) == QStringLiteral("--answer"))
        return answerLoop(args.value(2), args.value(3).toUInt(), args.value(4).toInt());
    if (args.value(1) == QStringLiteral("--hold-lock"))
        return holdLock(args.value(2), args.value(3).toInt());
    if (args.value(1) == QStringLiteral("--import"))
        return importRecord(args.value(2), args.value(3));
    TestStorage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storage.moc"
