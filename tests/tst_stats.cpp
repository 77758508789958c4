// Progress statistics: the menu's category table and the correct-rate tabs.

#include "app/MainWindow.h"
#include "db/CurrentSet.h"
#include "db/QuerySet.h"
#include "db/Statements.h"
#include "db/StudyDatabase.h"
#include "stats/RateBands.h"
#include "tests/support/TestSupport.h"
#include "widgets/ChartView.h"

#include <QAbstractAxis>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTableView>
#include <QValueAxis>
#include <QXYSeries>
#include <QtTest>

namespace {

const QColor pink(255, 155, 255), yellow(255, 255, 128), blue(132, 198, 251);

// Adds questions of one middle category with `right` and `wrong` latest judgements and `open` unanswered.
void addQuestions(StudyDatabase &db, const QString &category, int right, int wrong, int open)
{
    static qint64 nextId = 10000;
    StudyDatabase::Transaction t(db);
    for (int i = 0; i < right + wrong + open; ++i)
        db.execute(QStringLiteral("insert into Qorvex (ID, EXAM_NAME, NUMBER, CATEGORY, HANTEI) "
                                  "values (:id, '2010年春期基本情報', :id, :c, :h)"),
                   {{"id", nextId++},
                    {"c", category},
                    {"h", i < right           ? QVariant("○")
                          : i < right + wrong ? QVariant("×")
                                              : QVariant()}});
    t.commit();
}

// One answer in the history, as the answer handler stores it.
void addAnswer(StudyDatabase &db, qint64 id, int mis, const QString &date, const QString &keyword = QString())
{
    db.execute(QStringLiteral("insert into \"qorvex:qvrecord\" (EXAM_NAME, NUMBER, CATEGORY, category_number, "
                              "category_main, KEYWORD, HANTEI, ID, MIS, STUDY_DATE) "
                              "select EXAM_NAME, NUMBER, CATEGORY, category_number, category_main, "
                              "coalesce(:k, KEYWORD), :h, ID, :mis, :d from Qorvex where ID=:id"),
               {{"k", keyword.isEmpty() ? QVariant() : QVariant(keyword)},
                {"h", mis ? "×" : "○"},
                {"mis", mis},
                {"d", date},
                {"id", id}});
}

QXYSeries *series(MainWindow &window, const char *chart, const char *name)
{
    for (QAbstractSeries *s : child<ChartView>(window, chart)->chart()->series())
        if (s->objectName() == QLatin1String(name))
            return static_cast<QXYSeries *>(s);
    qFatal("no series %s", name);
}

}  // namespace

class TestStats : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

    QLineEdit *edit(const QString &name) { return child<QLineEdit>(f->window(), qPrintable(name)); }
    QString row(int n)
    {
        return QStringList{
            edit(QStringLiteral("edt%1all").arg(n))->text(), edit(QStringLiteral("edt%1ans").arg(n))->text(),
            edit(QStringLiteral("edt%1ok").arg(n))->text(), edit(QStringLiteral("edtok%1rate").arg(n))->text()}
            .join('/');
    }
    QColor rateColour(int n) { return edit(QStringLiteral("edtok%1rate").arg(n))->palette().color(QPalette::Base); }
    QColor windowColour() { return edit(QStringLiteral("edt1all"))->palette().color(QPalette::Base); }

private slots:
    void init() { f = std::make_unique<Fixture>(); }

    void roundingAndBands_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("62.5") << 62.5 << 62 << yellow;
        QTest::newRow("69.5") << 69.5 << 70 << blue;
        QTest::newRow("12.5") << 12.5 << 12 << pink;
        QTest::newRow("37.5") << 37.5 << 38 << pink;
        QTest::newRow("59.4") << 59.4 << 59 << pink;
        QTest::newRow("0") << 0.0 << 0 << pink;
        QTest::newRow("100") << 100.0 << 100 << blue;
    }
    void roundingAndBands()
    {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QFETCH(QColor, colour);
        QCOMPARE(RateBands::roundHalfEven(value), rounded);
        QCOMPARE(RateBands::bandColour(rounded), colour);
        QVERIFY(!RateBands::bandColour(101).isValid());
    }

    // Fixture bank: 基礎理論 101 and 201, データベース 102; none answered.
    void categoryTable_data()
    {
        QTest::addColumn<QStringList>("questions");  // category:right:wrong:unanswered
        QTest::addColumn<QStringList>("rows");       // row=all/answered/correct/rate
        QTest::addColumn<QList<QColor>>("colours");  // of those rows' rate edits; invalid: window colour
        QTest::newRow("no answers") << QStringList{} << QStringList{"1=2/0/0/0", "9=1/0/0/0", "24=3/0/0/0"}
                                    << QList<QColor>{{}, {}, {}};
        QTest::newRow("answered, none correct")
            << QStringList{"基礎理論:0:2:0"} << QStringList{"1=4/2/0/0", "24=5/2/0/0"} << QList<QColor>{pink, pink};
        QTest::newRow("all correct") << QStringList{"データベース:3:0:1"} << QStringList{"9=5/3/3/100", "24=7/3/3/100"}
                                     << QList<QColor>{blue, blue};
        QTest::newRow("5 of 8") << QStringList{"ネットワーク:5:3:0"} << QStringList{"10=8/8/5/62"}
                                << QList<QColor>{yellow};
        QTest::newRow("139 of 200") << QStringList{"セキュリティ:139:61:0"} << QStringList{"11=200/200/139/70"}
                                    << QList<QColor>{blue};
        QTest::newRow("1 of 8 and 3 of 8")
            << QStringList{"法務:1:7:0", "企業活動:3:5:2"}
            << QStringList{"23=8/8/1/12", "22=10/8/3/38", "24=21/16/4/25"} << QList<QColor>{pink, pink, pink};
        QTest::newRow("unknown category counts in the total only")
            << QStringList{"その他:1:0:0"} << QStringList{"1=2/0/0/0", "24=4/1/1/100"} << QList<QColor>{{}, blue};
    }
    void categoryTable()
    {
        QFETCH(QStringList, questions);
        QFETCH(QStringList, rows);
        QFETCH(QList<QColor>, colours);
        {
            StudyDatabase db;
            db.open(f->dbPath());
            for (const QString &q : questions) {
                const QStringList p = q.split(':');
                addQuestions(db, p[0], p[1].toInt(), p[2].toInt(), p[3].toInt());
            }
        }
        f->openWindow();
        QVERIFY(f->dialogs.errors.isEmpty());
        for (int i = 0; i < rows.size(); ++i) {
            const int n = rows[i].section('=', 0, 0).toInt();
            QCOMPARE(row(n), rows[i].section('=', 1));
            QCOMPARE(rateColour(n), colours[i].isValid() ? colours[i] : windowColour());
        }
    }

    // 101: right, wrong → 50; 102: right, right, wrong → 66.7; 201: wrong, wrong, right → 33.3.
    // 101 and 201 share category and counts once 201 has one more right answer; their keywords
    // ("b" for 101, "a" for 201) order them at start-up, their ids after an answer.
    void openWithHistory()
    {
        StudyDatabase db;
        db.open(f->dbPath());
        addAnswer(db, 102, 0, "2026-12-10");
        addAnswer(db, 101, 0, "2026-12-01", "b");
        addAnswer(db, 201, 1, "2026-12-10", "a");
        addAnswer(db, 102, 0, "2026-11-28");
        addAnswer(db, 101, 1, "2026-12-01", "b");
        addAnswer(db, 201, 1, "2026-11-28", "a");
        addAnswer(db, 102, 1, "2026-12-10");
        addAnswer(db, 201, 0, "2026-12-10", "a");
        f->openWindow();
        QVERIFY(f->dialogs.errors.isEmpty());
    }
    QuerySet &rates(const char *name) { return *child<QuerySet>(f->window(), name); }
    QStringList rows(const char *set, const QStringList &columns)
    {
        QStringList out;
        for (int row = 0; row < rates(set).recordCount(); ++row) {
            QStringList values;
            for (const QString &c : columns) {
                const QVariant v = rates(set).value(row, c);
                values << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString());
            }
            out << values.join('/');
        }
        return out;
    }

    void rateStatements()
    {
        openWithHistory();
        const QStringList question{"id", "ansa", "coa", "misa", "corate"};
        QCOMPARE(rows("qryQuestCRate", question),
                 (QStringList{"201/3/1/2/33.33", "101/2/1/1/50.00", "102/3/2/1/66.67"}));
        QCOMPARE(rows("qryMcatCRate", {"category_number", "category", "ansa", "coa", "misa", "corate"}),
                 (QStringList{"1/基礎理論/5/2/3/40", "9/データベース/3/2/1/67"}));
        QCOMPARE(rows("qryExamCRate", {"exam_name", "ansa", "coa", "misa", "corate"}),
                 (QStringList{"2019年春期基本情報/3/1/2/33", "2019年秋期基本情報/5/3/2/60"}));
        QCOMPARE(rows("qryAnsDateCRate", {"study_date", "ansc", "correctc", "misc", "crate", "pass"}),
                 (QStringList{"2026-11-28/2/1/1/50/70", "2026-12-01/2/1/1/50/70", "2026-12-10/4/2/2/50/70"}));
        QCOMPARE(rates("qryQuestCRate").currentRow(), 0);
        QCOMPARE(rates("qryAnsDateCRate").currentRow(), 2);
    }

    void tiesOrderByKeywordAtStartUpAndByIdAfterAnAnswer()
    {
        {
            StudyDatabase db;
            db.open(f->dbPath());
            addAnswer(db, 101, 0, "2026-12-11", "b");
            addAnswer(db, 201, 0, "2026-12-11", "a");
        }
        f->openWindow();
        QCOMPARE(rows("qryQuestCRate", {"id"}), (QStringList{"201", "101"}));
        child<CurrentSet>(f->window(), "currentSet")->ShowQuestionById(QStringLiteral("102"));
        child<QComboBox>(f->window(), "cbxAns")->setCurrentIndex(0);  // wrong: 102 comes first at rate 0
        child<QPushButton>(f->window(), "Button1")->click();
        QCOMPARE(rows("qryQuestCRate", {"id"}), (QStringList{"102", "101", "201"}));
        QCOMPARE(rates("qryAnsDateCRate").currentRow(), rates("qryAnsDateCRate").recordCount() - 1);
        QCOMPARE(rates("qryMcatCRate").currentRow(), 0);
    }

    void gridsPaintBands()
    {
        openWithHistory();
        f->window().show();
        auto *tabs = child<QTabWidget>(f->window(), "PageControl1");
        const auto pixel = [](QTableView *view, int row, int column) {
            const QImage image = view->viewport()->grab().toImage();
            const QRect cell = view->visualRect(view->model()->index(row, column));
            return image.pixelColor(cell.left() + 2, cell.top() + 2);
        };
        tabs->setCurrentIndex(4);
        QTableView *questions = child<QTableView>(f->window(), "dbgQuestCRate");
        // Row 0 is selected and keeps the selection look; 33.3 pink, 50 pink, 66.7 yellow.
        QVERIFY(pixel(questions, 0, 1) != pink);
        QCOMPARE(pixel(questions, 1, 1), pink);
        QCOMPARE(pixel(questions, 2, 1), yellow);
        questions->selectRow(2);
        QCOMPARE(pixel(questions, 0, 1), pink);
        QCOMPARE(child<QLineEdit>(f->window(), "dbeMisID")->text(), QStringLiteral("102"));
        QCOMPARE(questions->model()->index(2, 8).data().toString(), QStringLiteral("66.7"));

        tabs->setCurrentIndex(5);
        QTableView *categories = child<QTableView>(f->window(), "dbgMcatCRate");
        QCOMPARE(pixel(categories, 0, 0), pink);  // selected, painted all the same
        QCOMPARE(pixel(categories, 1, 3), yellow);
        tabs->setCurrentIndex(6);
        QCOMPARE(pixel(child<QTableView>(f->window(), "dbgExamCRate"), 1, 2), yellow);
        QCOMPARE(pixel(child<QTableView>(f->window(), "dbgAnsDateCRate"), 2, 0), pink);
    }

    void button17ShowsTheSelectedQuestion()
    {
        f->openWindow();
        child<QPushButton>(f->window(), "Button17")->click();  // no answers yet: no id to show
        QCOMPARE(f->dialogs.errors.size(), 1);
        f->dialogs.errors.clear();
        openWithHistory();
        child<QTableView>(f->window(), "dbgQuestCRate")->selectRow(1);
        child<QPushButton>(f->window(), "Button17")->click();
        QuerySet &set = child<CurrentSet>(f->window(), "currentSet")->questions();
        QCOMPARE(set.recordCount(), 1);
        QCOMPARE(set.value(0, "id").toInt(), 101);
        QCOMPARE(child<QTabWidget>(f->window(), "PageControl1")->currentIndex(), 1);
    }

    // Each chart as it is seen on its tab.
    void chartsFollowTheirStatements()
    {
        f->openWindow();
        f->window().show();
        auto *tabs = child<QTabWidget>(f->window(), "PageControl1");
        tabs->setCurrentIndex(6);
        QVERIFY(series(f->window(), "DBChart1", "Series3")->points().isEmpty());
        QVERIFY(series(f->window(), "DBChart2", "Series2")->points().isEmpty());
        const QList<QPointF> pass = series(f->window(), "DBChart1", "Series1")->points();
        QCOMPARE(pass.size(), 25);
        QCOMPARE(pass.first(), QPointF(70, 0));
        QCOMPARE(pass.last(), QPointF(70, 24));
        // The 70 line runs across the chart even without a day of history, drawn over the points.
        const QList<QPointF> empty = series(f->window(), "DBChart2", "Series4")->points();
        QCOMPARE(empty.size(), 2);
        QVERIFY(empty[0].x() < empty[1].x());
        QCOMPARE(empty[0].y(), 70.0);
        const QList<QAbstractSeries *> drawn = child<QChartView>(f->window(), "DBChart2")->chart()->series();
        QVERIFY(drawn.indexOf(series(f->window(), "DBChart2", "Series4")) >
                drawn.indexOf(series(f->window(), "DBChart2", "Series2")));

        openWithHistory();
        f->window().show();
        tabs = child<QTabWidget>(f->window(), "PageControl1");
        tabs->setCurrentIndex(6);
        QCOMPARE(series(f->window(), "DBChart1", "Series3")->points(), (QList<QPointF>{{40, 1}, {67, 9}}));
        // Inserted out of order, plotted by date, with the gap of the days between.
        const QList<QPointF> rates = series(f->window(), "DBChart2", "Series2")->points();
        const double day0 = QDate(2026, 11, 28).toJulianDay();
        QCOMPARE(rates, (QList<QPointF>{{day0, 50}, {day0 + 3, 50}, {day0 + 12, 50}}));
        QCOMPARE(series(f->window(), "DBChart2", "Series4")->points(),
                 (QList<QPointF>{{day0 - 1, 70}, {day0 + 13, 70}}));

        // Answered on its own tab today: the chart takes the new day when it is seen again.
        tabs->setCurrentIndex(1);
        child<QComboBox>(f->window(), "cbxAns")->setCurrentText(QStringLiteral("ア"));
        child<QPushButton>(f->window(), "Button1")->click();
        tabs->setCurrentIndex(6);
        QCOMPARE(series(f->window(), "DBChart2", "Series2")->points().last().x(),
                 double(f->clock.now().date().toJulianDay()));
    }

    void chartGestures()
    {
        openWithHistory();
        f->window().show();
        auto *tabs = child<QTabWidget>(f->window(), "PageControl1");
        tabs->setCurrentIndex(6);
        ChartView *view = child<ChartView>(f->window(), "DBChart2");
        QVERIFY(QTest::qWaitForWindowExposed(&f->window()));
        auto *dates = qobject_cast<QValueAxis *>(view->chart()->axes(Qt::Horizontal).first());
        const QPair<qreal, qreal> home{dates->min(), dates->max()};
        const int mid = view->height() / 2;
        const auto drag = [&](Qt::MouseButton button, int from, int to) {
            QTest::mousePress(view->viewport(), button, {}, QPoint(from, mid));
            QTest::mouseMove(view->viewport(), QPoint((from + to) / 2, mid));
            QTest::mouseMove(view->viewport(), QPoint(to, mid));
            QTest::mouseRelease(view->viewport(), button, {}, QPoint(to, mid));
        };
        drag(Qt::LeftButton, 300, 600);
        QVERIFY(dates->min() > home.first && dates->max() < home.second);
        const qreal zoomedWidth = dates->max() - dates->min();
        drag(Qt::RightButton, 600, 400);
        QVERIFY(dates->min() > home.first);
        QVERIFY(qAbs(dates->max() - dates->min() - zoomedWidth) < 1e-6);
        drag(Qt::LeftButton, 600, 300);
        QCOMPARE(qMakePair(dates->min(), dates->max()), home);

        tabs->setCurrentIndex(5);
        ChartView *categories = child<ChartView>(f->window(), "DBChart1");
        auto *rate = qobject_cast<QValueAxis *>(categories->chart()->axes(Qt::Horizontal).first());
        auto *number = qobject_cast<QValueAxis *>(categories->chart()->axes(Qt::Vertical).first());
        const qreal rateMin = rate->min(), numberMin = number->min();
        QTest::mousePress(categories->viewport(), Qt::RightButton, {}, QPoint(200, 300));
        QTest::mouseMove(categories->viewport(), QPoint(100, 200));
        QTest::mouseRelease(categories->viewport(), Qt::RightButton, {}, QPoint(100, 200));
        QCOMPARE(rate->min(), rateMin);  // no panning here
        QTest::mousePress(categories->viewport(), Qt::LeftButton, {}, QPoint(100, 150));
        QTest::mouseMove(categories->viewport(), QPoint(250, 450));
        QTest::mouseRelease(categories->viewport(), Qt::LeftButton, {}, QPoint(250, 450));
        QVERIFY(rate->min() > rateMin && number->min() > numberMin);  // zoomed both ways
    }

    // The running totals give exactly what grouping the whole history gives: the same rows,
    // values and order, after inserts, deletes and updates, and after a rebuild.
    void rateTotalsEqualTheWholeHistory()
    {
        const auto compareAll = [&] {
            const QString mismatch = rateTotalsMismatch(f->dbPath());
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        };
        StudyDatabase db;
        db.open(f->dbPath());
        QRandomGenerator random(20261213);
        const qint64 ids[] = {101, 102, 201};
        for (int i = 0; i < 300; ++i)
            addAnswer(db, ids[random.bounded(3)], random.bounded(100) < 35 ? 1 : 0,
                      QDate(2026, 11, 1).addDays(random.bounded(40)).toString(Qt::ISODate),
                      random.bounded(10) == 0 ? QStringLiteral("別名") : QString());
        compareAll();
        db.execute("delete from \"qorvex:qvrecord\" where rowid % 7 = 0");
        db.execute("update \"qorvex:qvrecord\" set MIS = 1 - MIS, STUDY_DATE = '2026-12-24' where rowid % 5 = 0");
        db.execute("delete from \"qorvex:qvrecord\" where ID = 201");
        compareAll();
        // Totals that do not add up (written without the triggers) are rebuilt at the next start.
        db.execute("drop trigger \"qorvex:rates_insert\"");
        addAnswer(db, 102, 1, "2026-12-25");
        f->openWindow();
        compareAll();
        // The rebuild said how far it was, for the dialog a long history needs.
        QCOMPARE(f->dialogs.progressLabels, QStringList{QStringLiteral("解答履歴から正解率の集計を作り直しています…")});
        QCOMPARE(f->dialogs.progressSteps.constLast(), qMakePair(qint64(4), qint64(5)));
        QCOMPARE(
            storedValue(f->dbPath(), "select count(*) from sqlite_master where name='qorvex:rates_insert'").toInt(), 1);
    }

    void aReplacedChartIsDeleted()
    {
        ChartView view;
        QPointer<QChart> first = view.chart();  // the view's own empty chart
        auto *second = new QChart;
        view.setChart(second);
        QVERIFY(first.isNull());
        QPointer<QChart> kept = second;
        view.setChart(second);
        QVERIFY(!kept.isNull());
    }

    void recountedOnlyAfterAnAnswer()
    {
        f->openWindow();
        {
            StudyDatabase db;
            db.open(f->dbPath());
            db.execute(QStringLiteral("update Qorvex set HANTEI='×' where ID=102"));
        }
        child<QPushButton>(f->window(), "Button8")->click();
        child<QPushButton>(f->window(), "Button2")->click();
        child<CurrentSet>(f->window(), "currentSet")->ShowQuestionById(QStringLiteral("101"));
        QCOMPARE(row(24), QStringLiteral("3/0/0/0"));
        child<QComboBox>(f->window(), "cbxAns")->setCurrentIndex(0);  // ア, right for 101
        child<QPushButton>(f->window(), "Button1")->click();
        QCOMPARE(row(1), QStringLiteral("2/1/1/100"));
        QCOMPARE(row(9), QStringLiteral("1/1/0/0"));
        QCOMPARE(row(24), QStringLiteral("3/2/1/50"));
        QCOMPARE(rateColour(24), pink);
    }
};

QTEST_MAIN(TestStats)
#include "tst_stats.moc"
