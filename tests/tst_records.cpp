// The record kept safe and carried between PCs: the day's backup, backups made and restored,
// another PC's record merged in, a copy written out.

#include "app/MainWindow.h"
#include "core/AppError.h"
#include "db/Backups.h"
#include "db/ReviewSchedule.h"
#include "db/StudyDatabase.h"
#include "db/SubjectBStore.h"
#include "db/TableSet.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

const QString history = QStringLiteral("\"qorvex:qvrecord\"");

// An answer as the program stores it: its history row, and the question's judgement and date.
void answerAt(const QString &dbPath, qint64 id, const QString &given, const QString &at)
{
    StudyDatabase db;
    db.open(dbPath);
    const QString correct = storedValue(dbPath, QStringLiteral("SELECT CORRECT FROM Qorvex WHERE ID = %1").arg(id)).toString();
    const QString judgement = given == correct ? QStringLiteral("○") : QStringLiteral("×");
    const Bindings values{{QStringLiteral("id"), id},
                          {QStringLiteral("ans"), given},
                          {QStringLiteral("hantei"), judgement},
                          {QStringLiteral("at"), at},
                          {QStringLiteral("mis"), given == correct ? 0 : 1},
                          {QStringLiteral("day"), at.left(10)}};
    db.execute(QStringLiteral("INSERT INTO %1 (EXAM_NAME, NUMBER, CATEGORY, category_number, category_main, KEYWORD, "
                              "ANS, HANTEI, DATE_TIME, ID, MIS, STUDY_DATE, ans_time) SELECT EXAM_NAME, NUMBER, "
                              "CATEGORY, category_number, category_main, KEYWORD, :ans, :hantei, :at, ID, :mis, :day, "
                              "'00:00:30' FROM Qorvex WHERE ID = :id")
                   .arg(history),
               values);
    db.execute(QStringLiteral("UPDATE Qorvex SET HANTEI = :hantei, STUDY_DATE = :day WHERE ID = :id"), values);
}

void addRun(const QString &dbPath, const QString &start)
{
    StudyDatabase db;
    db.open(dbPath);
    db.execute(QStringLiteral("INSERT INTO \"qorvex:gcount\" (START_DATE_TIME, END_DATE_TIME, STUDY_TIME, STUDY_DATE, "
                              "STUDY_SEC) VALUES (:start, :start, '00:30:00', :day, 1800)"),
               {{QStringLiteral("start"), start}, {QStringLiteral("day"), start.left(10)}});
}

void setMark(const QString &dbPath, qint64 id, const QString &mark)
{
    StudyDatabase db;
    db.open(dbPath);
    db.execute(QStringLiteral("UPDATE Qorvex SET CKMARK = :mark WHERE ID = :id"),
               {{QStringLiteral("mark"), mark}, {QStringLiteral("id"), id}});
}

// The schedule of every question exactly as a rebuild from the whole history gives it.
QString scheduleMismatch(const QString &dbPath)
{
    const QString all = QStringLiteral("SELECT * FROM \"qorvex:review\" ORDER BY ID");
    const QList<QVariantList> kept = storedRows(dbPath, all);
    StudyDatabase db;
    db.open(dbPath);
    {
        StudyDatabase::Transaction t(db);
        ReviewSchedule::rebuildTotals(db);
        t.commit();
    }
    return kept == storedRows(dbPath, all) ? QString() : QStringLiteral("the review schedule differs from its rebuild");
}

}  // namespace

class TestRecords : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

    MainWindow &w() { return f->window(); }
    void trigger(const char *action) { child<QAction>(w(), action)->trigger(); }
    int backupCount() { return int(Backups::list(f->dbPath()).size()); }
    int shownAnswers() { return child<TableSet>(w(), "tblAnsRecord")->recordCount(); }
    int storedAnswers(const QString &dbPath) { return storedValue(dbPath, "SELECT count(*) FROM " + history).toInt(); }

private slots:
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    // The first start of a day backs the record up from the event loop; later starts that day
    // do not, the next day's first start does.
    void oneBackupADayAtStartUp()
    {
        answerAt(f->dbPath(), 101, "ア", "2026-12-12 09:00:00");
        f->openWindow();
        QCOMPARE(backupCount(), 0);  // not before the window is up
        QTRY_COMPARE(backupCount(), 1);
        const Backups::File first = Backups::list(f->dbPath()).first();
        QCOMPARE(QFileInfo(first.path).fileName(), QStringLiteral("Qorvex-20261213-100000.nx1"));
        QCOMPARE(first.answers, 1);
        Backups::checkStudyFile(first.path);
        // One file each, read without companions.
        QCOMPARE(QDir(Backups::folder(f->dbPath())).entryList(QDir::Files), QStringList{"Qorvex-20261213-100000.nx1"});
        QCOMPARE(storedValue(first.path, "PRAGMA journal_mode").toString(), QStringLiteral("delete"));

        f->clock.advance(3600 * 1000);
        f->openWindow();
        QTest::qWait(200);
        QCOMPARE(backupCount(), 1);
        f->clock.set(QDateTime(QDate(2026, 12, 14), QTime(7, 30)));
        f->openWindow();
        QTRY_COMPARE(backupCount(), 2);
        QVERIFY(f->dialogs.messages.isEmpty());
    }

    // Made at once from the menu; the newest 30 are kept, the older deleted.
    void backUpNowKeepsTheNewestThirty()
    {
        f->openWindow();
        QTRY_COMPARE(backupCount(), 1);
        for (int i = 0; i < 31; ++i) {
            f->clock.advance(3600 * 1000);
            trigger("actBackupNow");
        }
        const QList<Backups::File> kept = Backups::list(f->dbPath());
        QCOMPARE(kept.size(), Backups::kept);
        QCOMPARE(kept.first().madeAt, f->clock.now());
        QCOMPARE(kept.last().madeAt, f->clock.now().addSecs(-29 * 3600));
        QVERIFY(f->dialogs.errors.isEmpty());
        QVERIFY(f->dialogs.messages.constLast().startsWith(QStringLiteral("バックアップを作りました。")));
        // Two in the same second are two files.
        trigger("actBackupNow");
        QCOMPARE(Backups::list(f->dbPath()).first().madeAt, f->clock.now().addSecs(1));
    }

    // The chosen backup's answers, marks and runs come back; the state it replaced is itself
    // backed up first, and every view shows the record restored.
    void restoreBringsABackupBack()
    {
        answerAt(f->dbPath(), 101, "ア", "2026-12-12 09:00:00");
        setMark(f->dbPath(), 102, "◆");
        f->openWindow();
        QTRY_COMPARE(backupCount(), 1);
        const QList<QVariantList> atBackup = storedUserData(f->dbPath());

        f->clock.advance(60000);
        answerAt(f->dbPath(), 102, "ア", "2026-12-13 10:01:00");
        answerAt(f->dbPath(), 201, "エ", "2026-12-13 10:02:00");
        setMark(f->dbPath(), 102, " ");
        addRun(f->dbPath(), "2026-12-13 08:00:00");
        f->clock.advance(60000);
        f->dialogs.nextRow = 0;
        trigger("actRestore");
        QVERIFY2(f->dialogs.errors.isEmpty(), qPrintable(f->dialogs.errors.join('\n')));
        QCOMPARE(f->dialogs.shownRows.size(), 1);
        QCOMPARE(f->dialogs.shownRows[0], (QStringList{"2026/12/13 10:00:00", f->dialogs.shownRows[0][1], "1"}));
        QCOMPARE(f->dialogs.questions.size(), 1);

        // The record as backed up, with this run's row begun again in it.
        const QList<QVariantList> restored = storedUserData(f->dbPath());
        const auto runs = [](const QList<QVariantList> &rows) {
            QList<QVariantList> found;
            for (const QVariantList &row : rows)
                if (row.size() == 6)
                    found << row;
            return found;
        };
        const auto notRuns = [](const QList<QVariantList> &rows) {
            QList<QVariantList> found;
            for (const QVariantList &row : rows)
                if (row.size() != 6)
                    found << row;
            return found;
        };
        QCOMPARE(notRuns(restored), notRuns(atBackup));
        QCOMPARE(runs(restored).mid(0, runs(atBackup).size()), runs(atBackup));
        QCOMPARE(runs(restored).size(), runs(atBackup).size() + 1);
        QCOMPARE(shownAnswers(), 1);
        QCOMPARE(child<TableSet>(w(), "tblProgSCount")->recordCount(), runs(restored).size());
        QCOMPARE(storedValue(f->dbPath(), "PRAGMA journal_mode").toString(), QStringLiteral("wal"));

        // What was replaced, in the newest backup: three answers and the run that ended with it.
        const Backups::File replaced = Backups::list(f->dbPath()).first();
        QCOMPARE(replaced.answers, 3);
        QCOMPARE(storedValue(replaced.path, "SELECT count(*) FROM \"qorvex:gcount\" WHERE END_DATE_TIME IS NULL"), 0);
        QVERIFY(f->dialogs.messages.constLast().contains(QDir::toNativeSeparators(replaced.path)));
        QVERIFY(rateTotalsMismatch(f->dbPath()).isEmpty());
        QVERIFY(scheduleMismatch(f->dbPath()).isEmpty());
    }

    void brokenBackupIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("foreign") << "foreign";
        QTest::newRow("empty") << "empty";
        QTest::newRow("not a study database") << "other";
    }
    void brokenBackupIsRefused()
    {
        QFETCH(QString, kind);
        answerAt(f->dbPath(), 101, "ア", "2026-12-12 09:00:00");
        f->openWindow();
        QTRY_COMPARE(backupCount(), 1);
        const QString broken = QDir(Backups::folder(f->dbPath())).filePath("Qorvex-20261213-110000.nx1");
        if (kind == "truncated") {
            QFile::copy(Backups::list(f->dbPath()).first().path, broken);
            QFile file(broken);
            QVERIFY(file.resize(file.size() / 2));
        } else if (kind == "other") {
            StudyDatabase other;
            other.open(broken, StudyDatabase::OpenMode::CreateIfMissing);
            other.execute("CREATE TABLE notes (text TEXT)");
        } else {
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (kind == "foreign")
                file.write("ID,EXAM_NAME\n101,2019年秋期基本情報\n");
        }
        const QList<QVariantList> before = storedUserData(f->dbPath());
        f->dialogs.nextRow = 0;
        trigger("actRestore");
        QCOMPARE(f->dialogs.errors.size(), 1);
        QVERIFY2(f->dialogs.errors[0].contains(QStringLiteral("は使えない学習記録です")), qPrintable(f->dialogs.errors[0]));
        QVERIFY(f->dialogs.questions.isEmpty());
        QCOMPARE(storedUserData(f->dbPath()), before);
        QCOMPARE(backupCount(), 2);
        QCOMPARE(shownAnswers(), 1);
    }

    // Ours and theirs share one answer; each has answers the other lacks; a question answered on
    // both follows the later answer; marks are added, never removed; runs join the log; answers to
    // a question this bank lacks stay out. A second import brings nothing.
    void importMergesAnotherRecord()
    {
        FixtureFolder other;
        const QString theirs = other.dbPath();
        {
            StudyDatabase db;
            db.open(theirs);
            db.execute("INSERT INTO Qorvex (ID, EXAM_NAME, NUMBER, category_main, CATEGORY, category_number, KEYWORD, "
                       "QUEST_STATE, ANSWER, CORRECT) VALUES (999, '2030年春期基本情報', 1, 'テクノロジ系', '基礎理論', 1, "
                       "'新問', '問題文', '選択肢', 'ア')");
        }
        answerAt(f->dbPath(), 101, "ア", "2026-12-01 09:00:00");
        answerAt(f->dbPath(), 102, "ア", "2026-12-02 09:00:00");
        setMark(f->dbPath(), 101, "◆");
        addRun(f->dbPath(), "2026-12-01 08:55:00");
        answerAt(theirs, 101, "イ", "2026-11-30 20:00:00");  // before ours: ours stays latest
        answerAt(theirs, 101, "ア", "2026-12-01 09:00:00");  // the same answer
        answerAt(theirs, 201, "エ", "2026-11-20 21:00:00");  // only there
        answerAt(theirs, 102, "ウ", "2026-12-05 22:00:00");  // after ours: theirs is latest
        answerAt(theirs, 999, "ア", "2026-12-06 22:00:00");  // not in our bank
        setMark(theirs, 201, "◆");
        setMark(theirs, 101, " ");
        addRun(theirs, "2026-12-01 08:55:00");
        addRun(theirs, "2026-11-20 20:50:00");
        // 科目B: one answer on both, one only there, one to a question our bank lacks.
        for (const QString &path : {f->dbPath(), theirs}) {
            StudyDatabase db;
            db.open(path);
            SubjectBStore::Question q;
            q.id = 401;
            q.topic = SubjectBStore::topics().last();
            q.question = QStringLiteral("問題文");
            q.choices = QStringList{"a", "b", "c", "d"};
            SubjectBStore::write(db, {q});
            SubjectBStore::recordAnswer(db, 401, 0, true, 30000, QDateTime(QDate(2026, 12, 1), QTime(9, 5)));
        }
        {
            StudyDatabase db;
            db.open(theirs);
            SubjectBStore::recordAnswer(db, 401, 2, false, 30000, QDateTime(QDate(2026, 12, 6), QTime(21, 0)));
            SubjectBStore::recordAnswer(db, 402, 1, false, 30000, QDateTime(QDate(2026, 12, 6), QTime(21, 5)));
        }

        f->openWindow();
        QTRY_COMPARE(backupCount(), 1);
        f->dialogs.nextRecordFile = theirs;
        trigger("actImportRecord");
        QVERIFY2(f->dialogs.errors.isEmpty(), qPrintable(f->dialogs.errors.join('\n')));
        QCOMPARE(f->dialogs.messages.constLast(),
                 QStringLiteral("%1 から取り込みました。\n解答 3 件、チェック 1 件、起動記録 1 件、科目Bの解答 1 件\n"
                                "この問題集にない問題への解答 2 件は取り込みませんでした。")
                     .arg(QDir::toNativeSeparators(theirs)));

        QCOMPARE(storedRows(f->dbPath(), "SELECT ID, HANTEI, STUDY_DATE, CKMARK FROM Qorvex ORDER BY ID"),
                 (QList<QVariantList>{{101, "○", "2026-12-01", "◆"},
                                      {102, "○", "2026-12-05", ""},
                                      {201, "○", "2026-11-20", "◆"}}));
        QCOMPARE(storedAnswers(f->dbPath()), 5);
        QCOMPARE(storedRows(f->dbPath(), "SELECT ID, CHOICE, DATE_TIME FROM \"qorvex:subjectb_answer\" ORDER BY rowid"),
                 (QList<QVariantList>{{401, 0, "2026-12-01 09:05:00"}, {401, 2, "2026-12-06 21:00:00"}}));
        QCOMPARE(storedValue(f->dbPath(), "SELECT count(*) FROM \"qorvex:gcount\"").toInt(), 3);  // and this run
        StudyDatabase ours;
        ours.open(f->dbPath());
        for (const QString &mismatch :
             {latestAnswerMismatch(ours), rateTotalsMismatch(f->dbPath()), scheduleMismatch(f->dbPath())})
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QCOMPARE(shownAnswers(), 5);
        QCOMPARE(child<TableSet>(w(), "tblProgSCount")->recordCount(), 3);

        const QList<QVariantList> merged = storedUserData(f->dbPath());
        trigger("actImportRecord");
        QCOMPARE(f->dialogs.messages.constLast(),
                 QStringLiteral("%1 には、まだ取り込んでいない記録はありませんでした。\n"
                                "この問題集にない問題への解答 2 件は取り込みませんでした。")
                     .arg(QDir::toNativeSeparators(theirs)));
        QCOMPARE(storedUserData(f->dbPath()), merged);
    }

    void importRefusesABrokenFile()
    {
        answerAt(f->dbPath(), 101, "ア", "2026-12-01 09:00:00");
        f->openWindow();
        const QList<QVariantList> before = storedUserData(f->dbPath());
        const QString broken = QDir(f->folder()).filePath("other.nx1");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
        file.close();
        f->dialogs.nextRecordFile = broken;
        trigger("actImportRecord");
        QCOMPARE(f->dialogs.errors.size(), 1);
        QVERIFY(f->dialogs.errors[0].contains(QStringLiteral("は使えない学習記録です")));
        QCOMPARE(storedUserData(f->dbPath()), before);
        // Its own file brings nothing, and says so.
        f->dialogs.nextRecordFile = f->dbPath();
        trigger("actImportRecord");
        QCOMPARE(f->dialogs.messages.constLast(),
                 QStringLiteral("%1 は今開いている学習記録です。").arg(QDir::toNativeSeparators(f->dbPath())));
    }

    // A checked copy for carrying away; never over the open record itself.
    void exportWritesACopy()
    {
        answerAt(f->dbPath(), 101, "ア", "2026-12-01 09:00:00");
        f->openWindow();
        QTemporaryDir away;
        f->dialogs.nextRecordFile = QDir(away.path()).filePath("Qorvex-20261213.nx1");
        trigger("actExportRecord");
        QCOMPARE(f->dialogs.suggestedRecordFiles, QStringList{"Qorvex-20261213.nx1"});
        QVERIFY(f->dialogs.errors.isEmpty());
        Backups::checkStudyFile(f->dialogs.nextRecordFile);
        QCOMPARE(storedUserData(f->dialogs.nextRecordFile), storedUserData(f->dbPath()));

        const QList<QVariantList> before = storedUserData(f->dbPath());
        f->dialogs.nextRecordFile = f->dbPath();
        trigger("actExportRecord");
        QCOMPARE(f->dialogs.errors.size(), 1);
        QCOMPARE(storedUserData(f->dbPath()), before);
        QVERIFY(QDir(f->folder()).entryList({"*.part"}, QDir::Files).isEmpty());
    }
};

QTEST_MAIN(TestRecords)
#include "tst_records.moc"
