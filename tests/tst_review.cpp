// Studying around the tabs: the menu bar, the tab keys, redoing a set's misses, the summary at the
// end of a set, and the daily review of what is due.

#include "app/MainWindow.h"
#include "core/AppError.h"
#include "db/CurrentSet.h"
#include "db/ReviewSchedule.h"
#include "db/Schema.h"
#include "db/StudyDatabase.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

// The fixture bank's questions are 101 (ア), 102 (ウ) and 201 (エ); these add two more.
void addQuestions(const QString &dbPath)
{
    StudyDatabase db;
    db.open(dbPath);
    db.execute(QStringLiteral(
        "INSERT INTO Qorvex (ID, EXAM_NAME, NUMBER, category_main, CATEGORY, category_number, KEYWORD, QUEST_STATE, "
        "ANSWER, CORRECT) VALUES (301, '2018年秋期基本情報', 1, '技術要素', 'ネットワーク', 10, 'TCP', '問題文', "
        "'選択肢', 'イ'), (302, '2018年秋期基本情報', 2, '技術要素', 'セキュリティ', 11, 'TLS', '問題文', '選択肢', "
        "'ア')"));
}

}  // namespace

class TestReview : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

    MainWindow &w() { return f->window(); }
    QTabWidget *tabs() { return child<QTabWidget>(w(), "PageControl1"); }
    QLineEdit *edit(const char *name) { return child<QLineEdit>(w(), name); }
    QAction *action(const char *name) { return child<QAction>(w(), name); }
    CurrentSet &set() { return *child<CurrentSet>(w(), "currentSet"); }

    // Answers the current question with the choice after the clock ran this many seconds.
    void answer(const QString &choice, int seconds = 10)
    {
        tabs()->setCurrentIndex(1);
        f->clock.advance(seconds * 1000);
        QMetaObject::invokeMethod(child<QObject>(w(), "answerTimer"), "Timer1Timer");
        child<QComboBox>(w(), "cbxAns")->setCurrentText(choice);
        child<QPushButton>(w(), "Button1")->click();
    }
    void next() { child<QPushButton>(w(), "Button2")->click(); }
    QList<qint64> setIds() { return set().ids(); }

private slots:
    void init()
    {
        f = std::make_unique<Fixture>();
        addQuestions(f->dbPath());
        f->openWindow();
        QVERIFY(f->dialogs.errors.isEmpty());
    }
    void cleanup() { f.reset(); }

    void menuBarAboveTheTabs()
    {
        auto *bar = child<QMenuBar>(w(), "MainMenu");
        QStringList menus;
        for (QAction *a : bar->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{"ファイル(&F)", "学習(&S)", "ヘルプ(&H)"}));
        QCOMPARE(action("actQuit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        QCOMPARE(action("actKeyboardHelp")->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(action("actRedoMisses")->text(), QStringLiteral("この問題セットの間違いをやり直す"));
        w().show();
        QCOMPARE(tabs()->size(), QSize(1016, 714));
    }

    void helpAndAbout()
    {
        action("actKeyboardHelp")->trigger();
        action("actAbout")->trigger();
        QCOMPARE(f->dialogs.informations.size(), 2);
        for (const char *key : {"Enter", "Home", "Ctrl+1", "a i u e", "C</td>"})
            QVERIFY2(f->dialogs.informations[0].contains(QString::fromLatin1(key)), key);
        const QString about = f->dialogs.informations[1];
        QVERIFY(about.contains(QStringLiteral("Tessaly 1.0")));
        QVERIFY(about.contains(f->dbPath()));
        QVERIFY(about.contains(QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion()))));
        QVERIFY(about.contains(QStringLiteral("SQLite %1").arg(StudyDatabase::engineVersion())));
    }

    void quitCompletesTheRun()
    {
        f->clock.advance(61000);
        action("actQuit")->trigger();
        QVERIFY(!w().isVisible());
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT STUDY_SEC FROM \"qorvex:gcount\"")).toInt(), 61);
    }

    void tabKeysFromAnyTabAndTheSearchEditKeepsItsText()
    {
        w().show();
        QApplication::setActiveWindow(&w());
        QVERIFY(QTest::qWaitForWindowActive(&w()));
        auto *search = edit("edtQuestChar");
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("1a"));
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(search->text(), QStringLiteral("1a"));
        QCOMPARE(child<QComboBox>(w(), "cbxAns")->currentIndex(), -1);
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(i < 9 ? Qt::Key_1 + i : Qt::Key_0), Qt::ControlModifier);
            QCOMPARE(tabs()->currentIndex(), i);
        }
    }

    // The misses of the set: questions whose latest answer since the set started is wrong.
    void redoTheMissesOfTheSet()
    {
        answer(QStringLiteral("イ"));  // 101 wrong, before the set below starts: not its miss
        set().select(QStringLiteral("SELECT * FROM \"qorvex:question\" ORDER BY id DESC"));
        QCOMPARE(setIds(), (QList<qint64>{302, 301, 201, 102, 101}));
        answer(QStringLiteral("イ"));  // 302 wrong
        next();
        answer(QStringLiteral("イ"));  // 301 right
        next();
        answer(QStringLiteral("ア"));  // 201 wrong …
        next();
        child<QPushButton>(w(), "Button3")->click();
        answer(QStringLiteral("エ"));  // … and right again
        next();
        next();
        answer(QStringLiteral("ウ"));  // 101 wrong
        tabs()->setCurrentIndex(0);
        action("actRedoMisses")->trigger();
        QCOMPARE(setIds(), (QList<qint64>{302, 101}));
        QCOMPARE(tabs()->currentIndex(), 1);
        QCOMPARE(edit("edtRC")->text(), QStringLiteral("2"));
        QCOMPARE(edit("edtSnow")->text(), QStringLiteral("1"));
        QVERIFY(f->dialogs.messages.isEmpty());

        // The redo set is a set of its own: right answers now, nothing to redo.
        answer(QStringLiteral("ア"));
        next();
        answer(QStringLiteral("ア"));
        action("actRedoMisses")->trigger();
        QCOMPARE(f->dialogs.messages, QStringList{QStringLiteral("この問題セットで間違えた問題はありません。")});
        QCOMPARE(setIds(), (QList<qint64>{302, 101}));
    }

    void redoNeedsAnOpenSet()
    {
        QVERIFY(action("actRedoMisses")->isEnabled());
        QVERIFY_THROWS_EXCEPTION(AppError, set().ShowQuestionById(QString()));
        QVERIFY(!action("actRedoMisses")->isEnabled());
    }

    void summaryAtTheEndOfASet()
    {
        set().select(QStringLiteral("SELECT * FROM \"qorvex:question\" ORDER BY id"));
        const struct {
            const char *choice;
            int seconds;
        } answers[] = {{"ア", 40}, {"ア", 100}, {"エ", 70}, {"イ", 50}, {"エ", 90}};  // 102 and 302 wrong
        for (const auto &a : answers) {
            QVERIFY(!w().findChild<QDialog *>(QStringLiteral("dlgSetSummary")));
            answer(QString::fromUtf8(a.choice), a.seconds);
            next();
        }
        auto *summary = w().findChild<QDialog *>(QStringLiteral("dlgSetSummary"));
        QVERIFY(summary);
        const auto text = [&](const char *name) { return child<QLabel>(*summary, name)->text(); };
        QCOMPARE(text("lblSummaryAnswered"), QStringLiteral("解答した問題: 5問（5問中）"));
        QCOMPARE(text("lblSummaryRight"), QStringLiteral("正解: 3問　不正解: 2問　正解率: 60%"));
        QCOMPARE(text("lblSummaryTime"), QStringLiteral("平均解答時間: 70秒（目安 90秒以内）"));
        auto *misses = child<QTableWidget>(*summary, "tblSummaryMisses");
        QCOMPARE(misses->rowCount(), 2);
        QCOMPARE(misses->item(0, 0)->text() + misses->item(0, 1)->text(), QStringLiteral("102SQL"));
        QCOMPARE(misses->item(1, 0)->text() + misses->item(1, 1)->text(), QStringLiteral("302TLS"));
        child<QPushButton>(*summary, "btnSummaryRedo")->click();
        QCOMPARE(setIds(), (QList<qint64>{102, 302}));
    }

    void noSummaryWithoutAQuestion()
    {
        set().select(QStringLiteral("SELECT * FROM \"qorvex:question\" WHERE id < 0"));
        child<QPushButton>(w(), "Button1")->click();
        QVERIFY(!w().findChild<QDialog *>(QStringLiteral("dlgSetSummary")));
    }

    // Answers "offset judgement" (days after 2026-12-01) to question 101, then today's offset:
    // whether it is due, and its streak.
    void dueSchedule_data()
    {
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<int>("today");
        QTest::addColumn<bool>("due");
        QTest::addColumn<int>("streak");
        const QStringList once{"0 ○"};
        QTest::newRow("right once: due the next day") << once << 1 << true << 1;
        QTest::newRow("right once: not on its day") << once << 0 << false << 1;
        QTest::newRow("wrong: due the next day") << QStringList{"0 ×"} << 1 << true << 0;
        const QStringList three{"0 ○", "1 ○", "4 ○"};
        QTest::newRow("three days right: 7 days on") << three << 11 << true << 3;
        QTest::newRow("three days right: a day before") << three << 10 << false << 3;
        const QStringList broken{"0 ○", "1 ○", "4 ×", "5 ○"};
        QTest::newRow("broken streak rebuilt") << broken << 6 << true << 1;
        QTest::newRow("broken streak: not the day before") << broken << 5 << false << 1;
        QTest::newRow("two right on one day count once") << QStringList{"0 ○", "0 ○"} << 1 << true << 1;
        QTest::newRow("right after wrong the same day") << QStringList{"0 ○", "0 ×", "0 ○"} << 1 << true << 1;
        QStringList week;
        for (int day = 0; day < 8; ++day)
            week << QStringLiteral("%1 ○").arg(day);
        QTest::newRow("eight days right: 120 days") << week << 127 << true << 8;
        QTest::newRow("eight days right: day 126") << week << 126 << false << 8;
        QTest::newRow("clock before the latest answer") << QStringList{"5 ○"} << 0 << false << 1;
        QTest::newRow("an answer dated back counts as another day") << QStringList{"5 ○", "2 ○"} << 5 << true << 2;
        // With their moments, answers count in the order given, whatever the order they arrive in.
        const QStringList late{"3 ○ 10:00", "5 × 10:00", "4 ○ 10:00"};
        QTest::newRow("an earlier answer arriving later: wrong last") << late << 6 << true << 0;
        QTest::newRow("an earlier answer arriving later: not before") << late << 5 << false << 0;
    }
    void dueSchedule()
    {
        QFETCH(QStringList, history);
        QFETCH(int, today);
        QFETCH(bool, due);
        QFETCH(int, streak);
        const QDate start(2026, 12, 1);
        StudyDatabase db;
        db.open(f->dbPath());
        for (const QString &answer : history) {
            const QStringList parts = answer.split(QLatin1Char(' '));
            const QString date = start.addDays(parts[0].toInt()).toString(Qt::ISODate);
            db.execute(QStringLiteral("INSERT INTO \"qorvex:qvrecord\" (ID, HANTEI, MIS, STUDY_DATE, DATE_TIME) "
                                      "VALUES (101, :h, :m, :d, :at)"),
                       {{QStringLiteral("h"), parts[1]},
                        {QStringLiteral("m"), parts[1] == QStringLiteral("×") ? 1 : 0},
                        {QStringLiteral("d"), date},
                        {QStringLiteral("at"), parts.size() > 2 ? QVariant(date + QStringLiteral(" ") + parts[2] + QStringLiteral(":00"))
                                                                : QVariant()}});
        }
        const auto check = [&] {
            QCOMPARE(ReviewSchedule::dueCount(db, start.addDays(today)), due ? 1 : 0);
            QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT STREAK FROM \"qorvex:review\" WHERE ID = 101")).toInt(),
                     streak);
        };
        check();
        // Rebuilt from the whole history, the schedule is the same.
        db.execute(QStringLiteral("DELETE FROM \"qorvex:review\""));
        Schema::upgrade(db);
        check();
    }

    void reviewStartsTheDueSetOrSaysWhenNext()
    {
        action("actReviewDue")->trigger();
        QCOMPARE(f->dialogs.messages.constLast(),
                 QStringLiteral("今日復習する問題はありません。問題に解答すると、復習の予定が立ちます。"));
        answer(QStringLiteral("イ"));  // 101 wrong: due tomorrow
        next();
        answer(QStringLiteral("ウ"));  // 102 right: due tomorrow too, but a better rate
        QCOMPARE(action("actReviewDue")->text(), QStringLiteral("今日の復習 (0問)"));
        action("actReviewDue")->trigger();
        QCOMPARE(f->dialogs.messages.constLast(),
                 QStringLiteral("今日復習する問題はありません。次の復習は 2026年12月14日(月曜日) です。"));

        f->clock.advance(24 * 3600 * 1000);
        next();
        answer(QStringLiteral("エ"));  // 201 right today: due tomorrow, counts refresh
        QCOMPARE(action("actReviewDue")->text(), QStringLiteral("今日の復習 (2問)"));
        QCOMPARE(child<QLabel>(w(), "lblReviewDue")->text(), QStringLiteral("今日の復習 2問"));
        tabs()->setCurrentIndex(0);
        action("actReviewDue")->trigger();
        QCOMPARE(setIds(), (QList<qint64>{101, 102}));
        QCOMPARE(tabs()->currentIndex(), 1);
    }
};

QTEST_MAIN(TestReview)
#include "tst_review.moc"
