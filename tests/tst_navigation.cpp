// Moving through the current set, the answer timer, and the list tab.

#include "answering/AnswerTimer.h"
#include "app/MainWindow.h"
#include "core/AppError.h"
#include "db/CurrentSet.h"
#include "db/QuerySet.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

class TestNavigation : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

    QLineEdit *edit(const char *name) { return child<QLineEdit>(f->window(), name); }
    QPushButton *button(const char *name) { return child<QPushButton>(f->window(), name); }
    CurrentSet &set() { return *child<CurrentSet>(f->window(), "currentSet"); }
    AnswerTimer &timer() { return *child<AnswerTimer>(f->window(), "answerTimer"); }
    QColor timerColor() { return edit("edtTimer")->palette().color(QPalette::Text); }

    void tick(qint64 ms)
    {
        f->clock.advance(ms);
        timer().Timer1Timer();
    }

    void run(const QString &op)
    {
        if (op == "next")
            button("Button2")->click();
        else if (op == "prev")
            button("Button3")->click();
        else if (op == "first")
            button("Button4")->click();
        else if (op == "last")
            button("Button5")->click();
        else if (op == "answer") {
            child<QComboBox>(f->window(), "cbxAns")->setCurrentIndex(0);
            button("Button1")->click();
        } else if (op == "move") {
            QWidget *viewport = child<QTableView>(f->window(), "dbgQuestSelect")->viewport();
            QMouseEvent move(QEvent::MouseMove, QPointF(50, 40), viewport->mapToGlobal(QPointF(50, 40)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &move);
        } else if (op == "tab")
            child<QTabWidget>(f->window(), "PageControl1")->setCurrentIndex(3);
        else if (op.startsWith("id:"))
            set().ShowQuestionById(op.mid(3));
        else
            QFAIL(qPrintable("unknown step " + op));
    }

    // "2/3 B1 B2 T id": position over count, "解答" and "次問題" enabled (upper case) or not, timer
    // ticking (T) or stopped (t), then the current question's id.
    QString state()
    {
        return QStringLiteral("%1/%2 %3 %4 %5 %6")
            .arg(edit("edtSnow")->text(), edit("edtSall")->text(), button("Button1")->isEnabled() ? "B1" : "b1",
                 button("Button2")->isEnabled() ? "B2" : "b2", timer().isTicking() ? "T" : "t", edit("dbeID")->text())
            .trimmed();
    }

private slots:
    void init()
    {
        f = std::make_unique<Fixture>();
        f->openWindow();
    }
    void cleanup() { f.reset(); }

    void sequences_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("steps");
        const QString all = "select * from Qorvex";
        const QString one = "select * from Qorvex where id=102";
        const QString none = "select * from Qorvex where id<0";
        QTest::newRow("three: next to the end")
            << all
            << QStringList{"start => 1/3 B1 B2 t 101", "next => 2/3 B1 B2 T 102", "next => 3/3 B1 B2 T 201",
                           "next => 3/3 b1 b2 t 201", "prev => 2/3 B1 B2 T 102"};
        QTest::newRow("three: previous on the first row")
            << all << QStringList{"prev => 1/3 B1 B2 T 101", "prev => 1/3 B1 B2 T 101"};
        QTest::newRow("three: last then previous")
            << all << QStringList{"last => 3/3 B1 b2 T 201", "prev => 2/3 B1 B2 T 102", "first => 1/3 B1 B2 T 101"};
        QTest::newRow("three: answer, then the list grid reopens it")
            << all
            << QStringList{"next => 2/3 B1 B2 T 102", "answer => 2/3 b1 B2 t 102", "move => 2/3 B1 B2 t 102",
                           "tab => 2/3 B1 B2 T 102"};
        QTest::newRow("three: answer at the end") << all
                                                  << QStringList{"last => 3/3 B1 b2 T 201", "answer => 3/3 b1 b2 t 201",
                                                                 "tab => 3/3 b1 b2 t 201", "move => 3/3 B1 B2 t 201"};
        QTest::newRow("one question") << one
                                      << QStringList{"start => 1/1 B1 B2 t 102", "next => 1/1 b1 b2 t 102",
                                                     "first => 1/1 B1 B2 T 102"};
        // Nothing to answer, time or move through: every press does nothing.
        QTest::newRow("empty set") << none
                                   << QStringList{"start => 1/0 b1 b2 t", "next => 1/0 b1 b2 t",  "prev => 1/0 b1 b2 t",
                                                  "last => 1/0 b1 b2 t",  "first => 1/0 b1 b2 t", "tab => 1/0 b1 b2 t"};
        QTest::newRow("one question by id")
            << all << QStringList{"next => 2/3 B1 B2 T 102", "id:201 => 1/1 B1 b2 T 201", "prev => 1/1 B1 B2 T 201"};
        QTest::newRow("an id no row has")
            << all << QStringList{"id:999 => 1/0 b1 b2 t", "next => 1/0 b1 b2 t", "prev => 1/0 b1 b2 t"};
        QTest::newRow("empty, then a set again")
            << none << QStringList{"start => 1/0 b1 b2 t", "id:102 => 1/1 B1 b2 T 102", "prev => 1/1 B1 B2 T 102"};
    }
    void sequences()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, steps);
        set().select(statement);
        for (const QString &step : steps) {
            const QStringList parts = step.split(" => ");
            if (parts[0] != "start")
                run(parts[0]);
            QCOMPARE(state(), parts[1]);
        }
        QVERIFY(f->dialogs.errors.isEmpty());
    }

    void startUpShowsTheWholeBankAtPositionOne()
    {
        QCOMPARE(state(), QStringLiteral("1/3 B1 B2 t 101"));
        QCOMPARE(edit("edtTimer")->text(), QStringLiteral("00:00:00"));
        QCOMPARE(timerColor(), QColor(0, 128, 0));
        QCOMPARE(child<QLineEdit>(f->window(), "edtRC")->text(), QString());
        set().select("select * from Qorvex where id>101");
        QCOMPARE(child<QLineEdit>(f->window(), "edtRC")->text(), QStringLiteral("2"));
    }

    void timerDisplayAndColour_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("orange");
        QTest::newRow("1.9 s") << 1900LL << "00:00:01" << false;
        QTest::newRow("89 s") << 89000LL << "00:01:29" << false;
        QTest::newRow("90 s") << 90000LL << "00:01:30" << true;
        QTest::newRow("one hour and 45 s") << 3645000LL << "01:00:45" << false;
        QTest::newRow("a day and 5 s") << 86405000LL << "00:00:05" << false;
    }
    void timerDisplayAndColour()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, text);
        QFETCH(bool, orange);
        run("tab");
        tick(elapsedMs);
        QCOMPARE(edit("edtTimer")->text(), text);
        QCOMPARE(timerColor(), orange ? QColor(247, 80, 0) : QColor(0, 128, 0));
    }

    void orangeStaysUntilTheNextStart()
    {
        run("tab");
        tick(90000);
        tick(60000);
        QCOMPARE(edit("edtTimer")->text(), QStringLiteral("00:02:30"));
        QCOMPARE(timerColor(), QColor(247, 80, 0));
        run("next");
        QCOMPARE(edit("edtTimer")->text(), QStringLiteral("00:02:30"));  // the next tick replaces it
        QCOMPARE(timerColor(), QColor(0, 128, 0));
        tick(300);
        QCOMPARE(edit("edtTimer")->text(), QStringLiteral("00:00:00"));
    }

    void answerRecordsTheTimeShownAndStopsTheTimer()
    {
        run("tab");
        tick(65400);
        run("answer");
        f->clock.advance(5000);
        QCOMPARE(edit("edtTimer")->text(), QStringLiteral("00:01:05"));
        QVERIFY(!timer().isTicking());
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT ans_time FROM \"qorvex:qvrecord\"")).toString(),
                 QStringLiteral("00:01:05"));
        run("tab");
        QVERIFY(!timer().isTicking());
    }

    // Durations come from a clock that only runs forwards: setting the wall clock during a question
    // changes neither the display nor the stored answer time.
    void wallClockJumpsDoNotChangeTheAnswerTime_data()
    {
        QTest::addColumn<qint64>("jumpMs");
        QTest::newRow("an hour back") << -3600000LL;
        QTest::newRow("an hour on") << 3600000LL;
        QTest::newRow("25 hours back") << -90000000LL;
        QTest::newRow("25 hours on") << 90000000LL;
    }
    void wallClockJumpsDoNotChangeTheAnswerTime()
    {
        QFETCH(qint64, jumpMs);
        run("tab");
        tick(3000);
        f->clock.set(f->clock.now().addMSecs(jumpMs));
        tick(3000);
        QCOMPARE(edit("edtTimer")->text(), QStringLiteral("00:00:06"));
        run("answer");
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT ans_time FROM \"qorvex:qvrecord\"")).toString(),
                 QStringLiteral("00:00:06"));
    }

    void listGridShowsTheSet()
    {
        auto *grid = child<QTableView>(f->window(), "dbgQuestSelect");
        const QStringList titles{"ID", "試験", "問題", "中分類", "キーワード", "判定", "チェック", "解答日"};
        QCOMPARE(grid->model()->columnCount(), titles.size());
        for (int i = 0; i < titles.size(); ++i)
            QCOMPARE(grid->model()->headerData(i, Qt::Horizontal).toString(), titles[i]);
        QCOMPARE(grid->columnWidth(1), 175);
        QCOMPARE(grid->columnWidth(7), 149);
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->index(0, 6).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        QCOMPARE(grid->model()->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter,
                 int(Qt::AlignHCenter));

        run("answer");
        child<QPushButton>(f->window(), "Button11")->click();
        QCOMPARE(grid->model()->index(0, 5).data().toString(), QString());  // a snapshot until the next selection
        set().select("select * from Qorvex");
        QCOMPARE(grid->model()->index(0, 5).data().toString(), QStringLiteral("○"));
        QCOMPARE(grid->model()->index(0, 6).data().toString(), QStringLiteral("◆"));
        QCOMPARE(grid->model()->index(0, 7).data().toString(), QStringLiteral("2026/12/13"));
    }

    void rowPickedInTheGridIsTheCurrentQuestion()
    {
        auto *grid = child<QTableView>(f->window(), "dbgQuestSelect");
        run("next");
        grid->selectRow(2);
        QCOMPARE(edit("dbeID")->text(), QStringLiteral("201"));
        QCOMPARE(edit("edtSnow")->text(), QStringLiteral("2"));
        run("first");
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    void showingAnEmptyIdFailsAndLeavesTheSetClosed()
    {
        set().select("select * from Qorvex where id>101");
        QVERIFY_THROWS_EXCEPTION(AppError, set().ShowQuestionById(QString()));
        QVERIFY(!set().questions().isOpen());
        QCOMPARE(edit("dbeID")->text(), QString());
        QCOMPARE(child<QLineEdit>(f->window(), "edtRC")->text(), QStringLiteral("2"));
        QCOMPARE(edit("edtSall")->text(), QStringLiteral("2"));
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
