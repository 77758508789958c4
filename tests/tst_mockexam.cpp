// The mock 科目A exam: the draw, answering against the clock, scoring and recording, resuming after
// a close or a kill, and abandoning.
//
// The program doubles as a worker: "--mock <folder>" starts an exam in a real window and reports
// every choice it has stored, until it is killed.

#include "app/MainWindow.h"
#include "core/AppError.h"
#include "db/AnswerRecorder.h"
#include "db/TableSet.h"
#include "db/MockExam.h"
#include "db/StudyDatabase.h"
#include "db/SubjectBStore.h"
#include "mockexam/MockExamWindow.h"
#include "widgets/ProgramView.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Worker.h"
#include "widgets/FormStyle.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>
#include <QTableWidget>
#include <QtTest>
#include <cstdio>

namespace {

void say(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Questions enough for an exam: ids from 1000 up, by field; the right answer is ア for even ids.
void addExamBank(const QString &dbPath, int technology = 45, int management = 9, int strategy = 14)
{
    StudyDatabase db;
    db.open(dbPath);
    StudyDatabase::Transaction transaction(db);
    int id = 1000;
    const struct {
        int count, firstCategory, categories;
    } fields[] = {{technology, 1, 13}, {management, 14, 3}, {strategy, 17, 7}};
    for (const auto &field : fields)
        for (int i = 0; i < field.count; ++i, ++id)
            db.execute(QStringLiteral("INSERT INTO Qorvex (ID, EXAM_NAME, NUMBER, category_main, CATEGORY, category_number, "
                                      "KEYWORD, QUEST_STATE, ANSWER, CORRECT) VALUES (:id, '2018年秋期基本情報', :id, '大分類', "
                                      "'中分類' || :c, :c, 'キーワード', '問題文', '選択肢', :correct)"),
                       {{QStringLiteral("id"), id},
                        {QStringLiteral("c"), field.firstCategory + i % field.categories},
                        {QStringLiteral("correct"), id % 2 ? QStringLiteral("イ") : QStringLiteral("ア")}});
    // The fixture's own three questions are 基礎理論 and データベース: out of the way of counting.
    db.execute(QStringLiteral("DELETE FROM Qorvex WHERE ID < 1000"));
    transaction.commit();
}

// 科目B questions enough for an exam, ids from 500 up: algorithm questions over the first three
// topics with a program and five choices (key イ), security ones with six (key カ).
void addSubjectBBank(StudyDatabase &db, int algorithms = 18, int security = 5)
{
    QList<SubjectBStore::Question> questions;
    for (int i = 0; i < algorithms + security; ++i) {
        const bool program = i < algorithms;
        SubjectBStore::Question q;
        q.id = 500 + i;
        q.topic = SubjectBStore::topics()[program ? i % 3 : 3];
        q.keyword = QStringLiteral("キーワード%1").arg(i);
        q.question = QStringLiteral("問題文%1").arg(i);
        q.program = program ? QStringLiteral("○f()\n  return %1").arg(i) : QString();
        q.choices = program ? QStringList{"1", "2", "3", "4", "5"} : QStringList{"a", "b", "c", "d", "e", "f"};
        q.correct = program ? 1 : 5;
        questions << q;
    }
    SubjectBStore::write(db, questions);
}

// "--mock <folder>": a real window that starts an exam and keeps choosing, reporting each choice
// once it is stored.
int mockLoop(const QString &folder)
{
    applyApplicationLook();
    SystemClock clock;
    ScriptedDialogs dialogs;
    MainWindow window(folder, clock, &dialogs);
    window.show();
    child<QAction>(window, "actMockExam")->trigger();
    auto &mock = *child<MockExamWindow>(window, "MockExamWindow");
    child<QPushButton>(mock, "btnMockStart")->click();
    say(QStringLiteral("ready"));
    for (int round = 0;; ++round) {
        const int position = child<QLabel>(mock, "lblMockNumber")->text().split(QLatin1Char(' '))[1].toInt();
        child<QRadioButton>(mock, qPrintable(QStringLiteral("rbMockChoice%1").arg(1 + round % 4)))->click();
        say(QStringLiteral("choice %1 %2").arg(position).arg(QStringList{"ア", "イ", "ウ", "エ"}[round % 4]));
        child<QPushButton>(mock, position < 60 ? "btnMockNext" : "btnMockPrev")->click();
        QCoreApplication::processEvents();
    }
}

}  // namespace

class TestMockExam : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

    MockExamWindow &open()
    {
        child<QAction>(f->window(), "actMockExam")->trigger();
        return *child<MockExamWindow>(f->window(), "MockExamWindow");
    }
    MockExam::Store store(StudyDatabase &db, AnswerRecorder &recorder, TableSet &history)
    {
        return MockExam::Store(db, recorder, history, f->clock);
    }
    void tick(MockExamWindow &mock, qint64 ms)
    {
        f->clock.advance(ms);
        QMetaObject::invokeMethod(&mock, "tick");
    }
    int position(MockExamWindow &mock)
    {
        return child<QLabel>(mock, "lblMockNumber")->text().split(QLatin1Char(' '))[1].toInt();
    }

private slots:
    void init()
    {
        f = std::make_unique<Fixture>();
        addExamBank(f->dbPath());
        f->openWindow();
        QVERIFY(f->dialogs.errors.isEmpty());
    }
    void cleanup() { f.reset(); }

    // 41 / 7 / 12 by field, no question twice; a preferred pool first, the rest after it.
    void draw_data()
    {
        QTest::addColumn<int>("pool");
        QTest::addColumn<int>("preferredFirst");
        QTest::newRow("all") << int(MockExam::Pool::All) << 0;
        // Of the 45 technology questions, 9 were answered: 36 unanswered, 5 wrong; the other fields
        // have no answers at all.
        QTest::newRow("unanswered first") << int(MockExam::Pool::UnansweredFirst) << 36;
        QTest::newRow("wrong first, too few of them") << int(MockExam::Pool::WrongFirst) << 5;
    }
    void draw()
    {
        QFETCH(int, pool);
        QFETCH(int, preferredFirst);
        {
            StudyDatabase db;
            db.open(f->dbPath());
            // Five technology questions wrong at their last answer; four answered right.
            db.execute(QStringLiteral("UPDATE Qorvex SET HANTEI = '×' WHERE ID BETWEEN 1000 AND 1004"));
            db.execute(QStringLiteral("UPDATE Qorvex SET HANTEI = '○' WHERE ID BETWEEN 1005 AND 1008"));
        }
        for (int round = 0; round < 5; ++round) {
            StudyDatabase db;
            db.open(f->dbPath());
            const QList<QVariantList> bank =
                storedRows(f->dbPath(), QStringLiteral("SELECT ID, category_number, HANTEI FROM Qorvex"));
            QHash<qint64, QPair<int, QString>> byId;
            for (const QVariantList &row : bank)
                byId.insert(row[0].toLongLong(), {row[1].toInt(), row[2].toString()});
            TableSet history(db, QStringLiteral("history"), QStringLiteral("qorvex:qvrecord"));
            AnswerRecorder recorder(db, history, f->clock);
            MockExam::Store s = store(db, recorder, history);
            const QList<qint64> drawn = s.draw(MockExam::Pool(pool));
            QCOMPARE(drawn.size(), 60);
            QCOMPARE(QSet<qint64>(drawn.begin(), drawn.end()).size(), 60);
            const auto fieldOf = [&](qint64 id) {
                const int c = byId[id].first;
                return c <= 13 ? 0 : c <= 16 ? 1 : 2;
            };
            for (int i = 0; i < 60; ++i)
                QCOMPARE(fieldOf(drawn[i]), i < 41 ? 0 : i < 48 ? 1 : 2);
            const auto preferred = [&](qint64 id) {
                const QString mark = byId[id].second;
                return pool == int(MockExam::Pool::UnansweredFirst) ? mark.isEmpty() : mark == QStringLiteral("×");
            };
            if (preferredFirst > 0) {
                // The preferred ones first, then filled from the rest.
                for (int i = 0; i < preferredFirst; ++i)
                    QVERIFY2(preferred(drawn[i]), qPrintable(QString::number(drawn[i])));
                QVERIFY(!preferred(drawn[preferredFirst]));
            }
            if (pool == int(MockExam::Pool::UnansweredFirst))
                for (int i = 41; i < 60; ++i)
                    QVERIFY(preferred(drawn[i]));
        }
    }

    void aBankTooSmallSaysWhatIsMissing()
    {
        f = std::make_unique<Fixture>();
        addExamBank(f->dbPath(), 45, 3, 14);
        f->openWindow();
        MockExamWindow &mock = open();
        child<QPushButton>(mock, "btnMockStart")->click();
        QCOMPARE(f->dialogs.errors,
                 QStringList{QStringLiteral("模擬試験には テクノロジ系 41問、マネジメント系 7問、ストラテジ系 12問 が必要ですが、"
                                            "問題集には マネジメント系は3問 しかありません。")});
        QVERIFY(storedValue(f->dbPath(), QStringLiteral("SELECT count(*) FROM \"qorvex:mock_exam\"")).toInt() == 0);
    }

    // Answered, unanswered, flagged and changed answers: the score, the fields, the history rows,
    // the question rows, the result row, and the main window's views after it.
    void scoringAndRecording()
    {
        MockExamWindow &mock = open();
        child<QPushButton>(mock, "btnMockStart")->click();
        QCOMPARE(child<QLabel>(mock, "lblMockRemain")->text(), QStringLiteral("残り 90:00"));
        const QList<QVariantList> drawn = storedRows(
            f->dbPath(), QStringLiteral("SELECT m.POSITION, m.QUESTION_ID, q.CORRECT FROM \"qorvex:mock_question\" m JOIN "
                                        "Qorvex q ON q.ID = m.QUESTION_ID ORDER BY m.POSITION"));
        QCOMPARE(drawn.size(), 60);
        // Questions 1–30 right, 31–45 wrong, 46–60 left unanswered; question 2 first answered wrong.
        int expectedRights = 0;
        for (int p = 1; p <= 45; ++p) {
            QCOMPARE(position(mock), p);
            const QString correct = drawn[p - 1][2].toString();
            const QString wrongChoice = correct == QStringLiteral("ア") ? QStringLiteral("ウ") : QStringLiteral("ア");
            const auto pick = [&](const QString &letter) {
                child<QRadioButton>(mock, qPrintable(QStringLiteral("rbMockChoice%1")
                                                         .arg(QStringList{"ア", "イ", "ウ", "エ"}.indexOf(letter) + 1)))
                    ->click();
            };
            if (p == 2)
                pick(wrongChoice);
            pick(p <= 30 ? correct : wrongChoice);
            expectedRights += p <= 30 ? 1 : 0;
            if (p == 7)
                child<QCheckBox>(mock, "chkMockFlag")->click();
            tick(mock, 20000);
            child<QPushButton>(mock, "btnMockNext")->click();
        }
        QCOMPARE(child<QToolButton>(mock, "btnMockNo7")->toolTip(), QStringLiteral("後で見直す"));
        QCOMPARE(child<QToolButton>(mock, "btnMockNo50")->toolTip(), QStringLiteral("未解答"));
        QCOMPARE(child<QLabel>(mock, "lblMockRemain")->text(), QStringLiteral("残り 75:00"));
        f->clock.set(QDateTime(QDate(2026, 12, 13), QTime(11, 30, 0)));
        child<QPushButton>(mock, "btnMockSubmit")->click();
        QCOMPARE(f->dialogs.questions.constLast(),
                 QStringLiteral("採点しますか？ 未解答の問題が 15問あります（不正解として数えます）。"));

        QCOMPARE(child<QLabel>(mock, "lblMockScore")->text(), QStringLiteral("30 / 60 問正解 (50%) — 合格ライン 60%"));
        QCOMPARE(child<QLabel>(mock, "lblMockVerdict")->text(), QStringLiteral("合格圏に届きませんでした"));
        QCOMPARE(child<QTableWidget>(mock, "tblMockFields")->item(0, 1)->text(), QStringLiteral("30"));
        // Answered ones only, at the submit, with the time each was shown.
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT count(*) FROM \"qorvex:qvrecord\"")).toInt(), 45);
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT count(DISTINCT DATE_TIME) || ' ' || min(DATE_TIME) || ' ' || "
                                                         "min(ans_time) || ' ' || max(ans_time) FROM \"qorvex:qvrecord\""))
                     .toString(),
                 QStringLiteral("1 2026-12-13 11:30:00 00:00:20 00:00:20"));
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT sum(MIS) FROM \"qorvex:qvrecord\"")).toInt(), 15);
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT count(*) FROM Qorvex WHERE HANTEI IS NOT NULL AND "
                                                         "STUDY_DATE = '2026-12-13'"))
                     .toInt(),
                 45);
        QCOMPARE(storedRows(f->dbPath(), QStringLiteral("SELECT STATE, SCORE, TOTAL, ELAPSED_MS FROM \"qorvex:mock_exam\""))[0],
                 (QVariantList{QStringLiteral("submitted"), 30, 60, 900000}));
        QCOMPARE(storedRows(f->dbPath(), QStringLiteral("SELECT FIELD, RIGHTS, TOTAL FROM \"qorvex:mock_field\" ORDER BY rowid")),
                 (QList<QVariantList>{{QStringLiteral("テクノロジ系"), 30, 41},
                                      {QStringLiteral("マネジメント系"), 0, 7},
                                      {QStringLiteral("ストラテジ系"), 0, 12}}));
        // The main window counted them as answers.
        QCOMPARE(child<QLineEdit>(f->window(), "edtAnsRC")->text(), QStringLiteral("45"));
        QCOMPARE(child<QLineEdit>(f->window(), "edt24ans")->text(), QStringLiteral("45"));

        // The misses become a set on 「問題と解答」.
        child<QPushButton>(mock, "btnMockRedo")->click();
        QCOMPARE(child<QLineEdit>(f->window(), "edtRC")->text(), QStringLiteral("30"));
        QVERIFY(!mock.isVisible());
    }

    void theClockRunsOutAndSubmits()
    {
        MockExamWindow &mock = open();
        child<QPushButton>(mock, "btnMockStart")->click();
        child<QRadioButton>(mock, "rbMockChoice2")->click();
        tick(mock, 1000);
        QCOMPARE(child<QLabel>(mock, "lblMockRemain")->text(), QStringLiteral("残り 89:59"));
        tick(mock, 90 * 60000 - 2000);
        QCOMPARE(child<QLabel>(mock, "lblMockRemain")->text(), QStringLiteral("残り 0:01"));
        QVERIFY(f->dialogs.messages.isEmpty());
        tick(mock, 1000);
        QCOMPARE(f->dialogs.messages, QStringList{QStringLiteral("時間になりました。採点します。")});
        QVERIFY(child<QLabel>(mock, "lblMockScore")->isVisible() || !child<QLabel>(mock, "lblMockScore")->text().isEmpty());
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT ELAPSED_MS FROM \"qorvex:mock_exam\"")).toLongLong(), 5400000LL);
        // The one answer took the whole exam.
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT ans_time FROM \"qorvex:qvrecord\"")).toString(),
                 QStringLiteral("01:30:00"));
    }

    // Closed mid-exam: suspended with its choices, flags and remaining time; resumed where it was.
    void suspendAndResume()
    {
        MockExamWindow &mock = open();
        child<QPushButton>(mock, "btnMockStart")->click();
        child<QRadioButton>(mock, "rbMockChoice3")->click();
        child<QCheckBox>(mock, "chkMockFlag")->click();
        tick(mock, 125000);
        mock.close();
        QCOMPARE(f->dialogs.questions.constLast(),
                 QStringLiteral("模擬試験を中断しますか？ 次に開いたときに、残り時間から再開できます。"));
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT STATE FROM \"qorvex:mock_exam\"")).toString(),
                 QStringLiteral("suspended"));
        f->clock.advance(3600000);  // away for an hour: the exam's clock stood still

        MockExamWindow &again = open();
        QVERIFY(child<QFrame>(again, "frmMockResume")->isVisibleTo(&again));
        QVERIFY(child<QLabel>(again, "lblMockResume")->text().contains(QStringLiteral("残り 87:55、解答済み 1問")));
        child<QPushButton>(again, "btnMockResume")->click();
        QCOMPARE(child<QLabel>(again, "lblMockRemain")->text(), QStringLiteral("残り 87:55"));
        QVERIFY(child<QRadioButton>(again, "rbMockChoice3")->isChecked());
        QVERIFY(child<QCheckBox>(again, "chkMockFlag")->isChecked());
        // Declining to suspend keeps the exam open.
        f->dialogs.answers = {false};
        again.close();
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT STATE FROM \"qorvex:mock_exam\"")).toString(),
                 QStringLiteral("suspended"));
        QVERIFY(child<QLabel>(again, "lblMockRemain")->isVisibleTo(&again));
    }

    void abandonRecordsNothing()
    {
        MockExamWindow &mock = open();
        child<QPushButton>(mock, "btnMockStart")->click();
        child<QRadioButton>(mock, "rbMockChoice1")->click();
        mock.close();
        open();
        child<QPushButton>(mock, "btnMockAbandon")->click();
        QVERIFY(!child<QFrame>(mock, "frmMockResume")->isVisibleTo(&mock));
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT STATE FROM \"qorvex:mock_exam\"")).toString(),
                 QStringLiteral("abandoned"));
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT count(*) FROM \"qorvex:qvrecord\"")).toInt(), 0);
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT count(*) FROM Qorvex WHERE HANTEI IS NOT NULL")).toInt(), 0);
    }

    // Killed in the middle of choosing: every choice it reported is there when the exam resumes.
    // 科目B: 16 algorithm and 4 security questions in 100 minutes, the program beside each, as many
    // choices as the question has, recorded as 科目B answers; 科目A's history is not touched.
    void subjectBExam()
    {
        {
            StudyDatabase db;
            db.open(f->dbPath());
            addSubjectBBank(db);
        }
        const QVariant historyBefore = storedValue(f->dbPath(), QStringLiteral("SELECT count(*) FROM \"qorvex:qvrecord\""));
        child<QAction>(f->window(), "actMockExamB")->trigger();
        auto &mock = *child<MockExamWindow>(f->window(), "MockExamWindowB");
        child<QPushButton>(mock, "btnMockStart")->click();
        QCOMPARE(child<QLabel>(mock, "lblMockRemain")->text(), QStringLiteral("残り 100:00"));
        QVERIFY(child<QToolButton>(mock, "btnMockNo20")->isVisibleTo(&mock));
        QVERIFY(!mock.findChild<QToolButton *>(QStringLiteral("btnMockNo21")));
        QSet<qint64> algorithm, security;
        const QList<QVariantList> drawn = storedRows(
            f->dbPath(), QStringLiteral("SELECT QUESTION_ID, FIELD FROM \"qorvex:mock_question\" ORDER BY POSITION"));
        for (const QVariantList &row : drawn)
            (row[1].toString() == QStringLiteral("情報セキュリティ") ? security : algorithm) << row[0].toLongLong();
        QCOMPARE(algorithm.size(), 16);
        QCOMPARE(security.size(), 4);
        QVERIFY(*std::max_element(algorithm.begin(), algorithm.end()) < 518);
        QVERIFY(*std::min_element(security.begin(), security.end()) >= 518);

        // The first question is an algorithm one: its program is shown, five choices, 5 chooses オ.
        QVERIFY(!child<ProgramView>(mock, "pgmMockProgram")->toPlainText().isEmpty());
        QVERIFY(child<QRadioButton>(mock, "rbMockChoice5")->isVisibleTo(&mock));
        QVERIFY(!child<QRadioButton>(mock, "rbMockChoice6")->isVisibleTo(&mock));
        QTest::keyClick(child<QWidget>(mock, "txtMockQuestion"), Qt::Key_2);
        QVERIFY(child<QRadioButton>(mock, "rbMockChoice2")->isChecked());
        for (int i = 1; i < 20; ++i) {
            child<QPushButton>(mock, "btnMockNext")->click();
            // The last four are security questions: the tenth key stays unused, ア is wrong.
            child<QRadioButton>(mock, i < 16 ? "rbMockChoice2" : "rbMockChoice1")->click();
        }
        f->dialogs.answers = {true};
        child<QPushButton>(mock, "btnMockSubmit")->click();
        QVERIFY(child<QLabel>(mock, "lblMockScore")->text().startsWith(QStringLiteral("16 / 20 問正解 (80")));
        QCOMPARE(storedRows(f->dbPath(), QStringLiteral("SELECT HANTEI, count(*) FROM \"qorvex:subjectb_answer\" "
                                                        "GROUP BY HANTEI ORDER BY HANTEI")),
                 (QList<QVariantList>{{QStringLiteral("×"), 4}, {QStringLiteral("○"), 16}}));
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT count(*) FROM \"qorvex:qvrecord\"")), historyBefore);
        auto *fields = child<QTableWidget>(mock, "tblMockFields");
        QCOMPARE(fields->item(0, 0)->text(), QStringLiteral("アルゴリズムとプログラミング"));
        QCOMPARE(fields->item(1, 1)->text(), QStringLiteral("0"));
        // Each kind keeps its own exams.
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT KIND FROM \"qorvex:mock_exam\"")), QVariant(QStringLiteral("B")));
    }

    // Every choice is stored as it is made: an exam whose program went away resumes with it, and only
    // in its own kind.
    void subjectBResumesAfterAKill()
    {
        StudyDatabase db;
        db.open(f->dbPath());
        addSubjectBBank(db);
        TableSet history(db, QStringLiteral("history"), QStringLiteral("qorvex:qvrecord"));
        AnswerRecorder recorder(db, history, f->clock);
        MockExam::Store b(db, recorder, history, f->clock, MockExam::Subject::B);
        const MockExam::Attempt started = b.start(MockExam::Pool::All);
        b.saveChoice(started.id, 3, QStringLiteral("オ"));
        b.saveTimes(started.id, 3, 4000, 65000);
        MockExam::Store again(db, recorder, history, f->clock, MockExam::Subject::B);
        const std::optional<MockExam::Attempt> resumed = again.unfinished();
        QVERIFY(resumed);
        QCOMPARE(resumed->id, started.id);
        QCOMPARE(resumed->items[2].choice, QStringLiteral("オ"));
        QCOMPARE(resumed->elapsedMs, 65000);
        QVERIFY(!store(db, recorder, history).unfinished());
    }

    void subjectBBankTooSmallSaysWhatIsMissing()
    {
        StudyDatabase db;
        db.open(f->dbPath());
        addSubjectBBank(db, 18, 3);
        TableSet history(db, QStringLiteral("history"), QStringLiteral("qorvex:qvrecord"));
        AnswerRecorder recorder(db, history, f->clock);
        MockExam::Store s(db, recorder, history, f->clock, MockExam::Subject::B);
        try {
            s.draw(MockExam::Pool::All);
            QFAIL("drawn from too few questions");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), QStringLiteral("科目Bの模擬試験には アルゴリズムとプログラミング 16問、情報セキュリティ 4問 が必要ですが、"
                                                 "問題集には 情報セキュリティは3問 しかありません。"));
        }
    }

    void resumeAfterAKill()
    {
        f.reset();
        f = std::make_unique<Fixture>();
        addExamBank(f->dbPath());
        QHash<int, QString> reported;
        {
            Worker worker({QStringLiteral("--mock"), f->folder()});
            QStringList seen;
            QVERIFY2(worker.waitFor(QStringLiteral("ready"), seen), qPrintable(seen.join('\n')));
            while (reported.size() < 25) {
                for (const QString &line : worker.lines(1000))
                    if (line.startsWith(QStringLiteral("choice "))) {
                        const QStringList parts = line.split(QLatin1Char(' '));
                        reported.insert(parts[1].toInt(), parts[2]);
                    }
                QVERIFY(worker.process().state() == QProcess::Running);
            }
            worker.process().kill();
            worker.process().waitForFinished();
        }
        f->openWindow();
        MockExamWindow &mock = open();
        QVERIFY(child<QFrame>(mock, "frmMockResume")->isVisibleTo(&mock));
        child<QPushButton>(mock, "btnMockResume")->click();
        const QList<QVariantList> stored = storedRows(
            f->dbPath(), QStringLiteral("SELECT POSITION, CHOICE FROM \"qorvex:mock_question\" WHERE CHOICE <> ''"));
        QHash<int, QString> kept;
        for (const QVariantList &row : stored)
            kept.insert(row[0].toInt(), row[1].toString());
        for (auto it = reported.begin(); it != reported.end(); ++it)
            QCOMPARE(kept.value(it.key()), it.value());
        QVERIFY(child<QRadioButton>(mock, qPrintable(QStringLiteral("rbMockChoice%1").arg(
                                              QStringList{"ア", "イ", "ウ", "エ"}.indexOf(kept.value(1)) + 1)))
                    ->isChecked());
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QStringLiteral("--mock"))
        return mockLoop(args.value(2));
    TestMockExam test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mockexam.moc"
