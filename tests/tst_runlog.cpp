// The run log: one row per run, completed at the end, and the study minutes per date.

#include "app/MainWindow.h"
#include "db/StudyDatabase.h"
#include "db/TableSet.h"
#include "tests/support/TestSupport.h"
#include "widgets/ChartView.h"

#include <QAreaSeries>
#include <QGraphicsItem>
#include <QTabWidget>
#include <QValueAxis>
#include <cmath>
#include <QLineEdit>
#include <QLineSeries>
#include <QProcess>
#include <QTableView>
#include <QtTest>

class TestRunLog : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

    QString text(const char *edit) { return child<QLineEdit>(f->window(), edit)->text(); }
    QList<QVariantList> runs()
    {
        return storedRows(f->dbPath(), "select START_DATE_TIME, END_DATE_TIME, STUDY_TIME, STUDY_DATE, STUDY_SEC "
                                       "from \"qorvex:gcount\" order by rowid");
    }
    QList<QPointF> barTops()
    {
        auto *chart = child<ChartView>(f->window(), "DBChart3")->chart();
        auto *bars = static_cast<QAreaSeries *>(chart->series().constFirst());
        QList<QPointF> tops;
        const QList<QPointF> outline = bars->upperSeries()->points();
        for (int i = 1; i + 1 < outline.size(); i += 4)
            tops << QPointF((outline[i].x() + outline[i + 1].x()) / 2, outline[i].y());
        return tops;
    }
    void addRun(StudyDatabase &db, const char *start, const QVariant &end, const QVariant &date,
                const QVariant &seconds)
    {
        db.execute("insert into \"qorvex:gcount\" values (:s, :e, null, :d, :sec)",
                   {{"s", start}, {"e", end}, {"d", date}, {"sec", seconds}});
    }

private slots:
    void init() { f = std::make_unique<Fixture>(); }

    void firstRun()
    {
        f->openWindow();
        QCOMPARE(text("edtStartRC"), QStringLiteral("1"));
        const QList<QVariantList> rows = runs();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("2026-12-13 10:00:00"));
        QVERIFY(rows[0][1].isNull() && rows[0][4].isNull());
        QVERIFY(barTops().isEmpty());
        QTableView *grid = child<QTableView>(f->window(), "dbgProgSDateTime");
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QString());
    }

    // Two years of runs: bars at least 2 pixels wide, marks only where they leave each other room,
    // and a minutes axis whose labels are whole and all different; more marks when zoomed in.
    void studyChartStaysReadable()
    {
        {
            StudyDatabase db;
            db.open(f->dbPath());
            StudyDatabase::Transaction transaction(db);
            for (int day = 0; day < 730; ++day) {
                const QString date = QDate(2024, 12, 13).addDays(day).toString(Qt::ISODate);
                addRun(db, qPrintable(date + " 20:00:00"), date + " 21:00:00", date, 600 + (day * 37) % 4000);
            }
            transaction.commit();
        }
        f->openWindow();
        f->window().show();
        child<QTabWidget>(f->window(), "PageControl1")->setCurrentIndex(8);
        QTest::qWait(50);
        auto *view = child<ChartView>(f->window(), "DBChart3");
        QChart *chart = view->chart();
        auto *bars = static_cast<QAreaSeries *>(chart->series().constFirst());
        const QList<QPointF> outline = bars->upperSeries()->points();
        const qreal barPixels = chart->mapToPosition(outline[2], bars).x() - chart->mapToPosition(outline[1], bars).x();
        QVERIFY2(barPixels >= 1.99, qPrintable(QString::number(barPixels)));
        const auto shownMarks = [&] {
            QList<QRectF> shown;
            for (QGraphicsItem *item : chart->childItems())
                if (item->isVisible() && item->zValue() == 10)
                    shown << item->sceneBoundingRect();
            return shown;
        };
        const QList<QRectF> whole = shownMarks();
        QVERIFY(!whole.isEmpty());
        QVERIFY(whole.size() < 730);
        for (int i = 1; i < whole.size(); ++i)
            QVERIFY(!whole[i].intersects(whole[i - 1]));
        auto *minutes = static_cast<QValueAxis *>(chart->axes(Qt::Vertical).constFirst());
        QCOMPARE(minutes->min(), 0.0);
        QVERIFY(minutes->tickInterval() >= 1);
        QCOMPARE(std::fmod(minutes->max(), minutes->tickInterval()), 0.0);
        // A month zoomed in shows more of its marks than the whole history had room for.
        auto *days = static_cast<QValueAxis *>(chart->axes(Qt::Horizontal).constFirst());
        days->setRange(days->min(), days->min() + 30);
        QVERIFY(shownMarks().size() >= 10);
    }

    void emptyChartScale()
    {
        f->openWindow();
        auto *chart = child<ChartView>(f->window(), "DBChart3")->chart();
        auto *minutes = static_cast<QValueAxis *>(chart->axes(Qt::Vertical).constFirst());
        QCOMPARE(minutes->min(), 0.0);
        QCOMPARE(minutes->max(), 10.0);
        QCOMPARE(minutes->tickInterval(), 2.0);
    }

    void completion_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("studyTime");
        QTest::addColumn<QString>("endDate");
        const QDateTime ten(QDate(2026, 12, 13), QTime(10, 0));
        QTest::newRow("1 h 2 min 3.9 s") << ten << qint64(3723900) << qint64(3723) << "01:02:03"
                                         << "2026-12-13";
        QTest::newRow("under a second") << ten << qint64(900) << qint64(0) << "00:00:00"
                                        << "2026-12-13";
        QTest::newRow("across midnight") << QDateTime(QDate(2026, 12, 13), QTime(23, 50)) << qint64(20 * 60000)
                                         << qint64(1200) << "00:20:00"
                                         << "2026-12-14";
        QTest::newRow("25 hours") << ten << qint64(25 * 3600000LL) << qint64(90000) << "01:00:00"
                                  << "2026-12-14";
    }
    void completion()
    {
        QFETCH(QDateTime, start);
        QFETCH(qint64, lengthMs);
        QFETCH(qint64, seconds);
        QFETCH(QString, studyTime);
        QFETCH(QString, endDate);
        f->clock.set(start);
        f->openWindow();
        f->clock.advance(lengthMs);
        f->window().close();
        const QVariantList row = runs().constLast();
        QCOMPARE(row[1].toString(), f->clock.now().toString("yyyy-MM-dd HH:mm:ss"));
        QCOMPARE(row[2].toString(), studyTime);
        QCOMPARE(row[3].toString(), endDate);
        QCOMPARE(row[4].toLongLong(), seconds);
        // Counted on its end date from the next start on.
        f->openWindow();
        QCOMPARE(text("edtStartRC"), QStringLiteral("2"));
        const QList<QPointF> tops = barTops();
        QCOMPARE(tops.size(), 1);
        QCOMPARE(tops[0], QPointF(QDate::fromString(endDate, Qt::ISODate).toJulianDay(), seconds / 60.0));
    }

    // The study time is how long the run lasted, whatever the wall clock did meanwhile; its end is
    // the wall clock's.
    void wallClockJumpsDoNotChangeTheStudyTime_data()
    {
        QTest::addColumn<qint64>("jumpMs");
        QTest::newRow("an hour back") << -3600000LL;
        QTest::newRow("an hour on") << 3600000LL;
        QTest::newRow("25 hours back") << -90000000LL;
        QTest::newRow("25 hours on") << 90000000LL;
    }
    void wallClockJumpsDoNotChangeTheStudyTime()
    {
        QFETCH(qint64, jumpMs);
        f->openWindow();
        f->clock.advance(10 * 60000);
        f->clock.set(f->clock.now().addMSecs(jumpMs));
        f->clock.advance(5 * 60000);
        f->window().close();
        const QVariantList row = runs().constLast();
        QCOMPARE(row[1].toString(), f->clock.now().toString("yyyy-MM-dd HH:mm:ss"));
        QCOMPARE(row[2].toString(), QStringLiteral("00:15:00"));
        QCOMPARE(row[4].toLongLong(), 900LL);
    }

    void unfinishedRunsStayInTheGridOnly()
    {
        {
            StudyDatabase db;
            db.open(f->dbPath());
            addRun(db, "2026-12-01 08:00:00", QVariant(), QVariant(), QVariant());
            addRun(db, "2026-12-03 08:00:00", "2026-12-03 08:30:00", "2026-12-03", 1800);
            addRun(db, "2026-12-01 20:00:00", "2026-12-01 20:06:00", "2026-12-01", 360);
        }
        f->openWindow();
        QCOMPARE(text("edtStartRC"), QStringLiteral("4"));
        QCOMPARE(child<QTableView>(f->window(), "dbgProgSDateTime")->model()->rowCount(), 4);
        // Sorted by date with the day between left empty.
        const double first = QDate(2026, 12, 1).toJulianDay();
        QCOMPARE(barTops(), (QList<QPointF>{{first, 6}, {first + 2, 30}}));
    }

    void theRunsOwnRowIsCompleted()
    {
        {
            StudyDatabase db;
            db.open(f->dbPath());
            addRun(db, "2026-12-01 08:00:00", QVariant(), QVariant(), QVariant());
        }
        f->openWindow();
        child<TableSet>(f->window(), "tblProgSCount")->first();
        f->clock.advance(60000);
        f->window().close();
        const QList<QVariantList> rows = runs();
        QVERIFY(rows[0][4].isNull());
        QCOMPARE(rows[1][4].toInt(), 60);
        QCOMPARE(child<QTableView>(f->window(), "dbgProgSDateTime")->model()->index(1, 2).data().toString(),
                 QStringLiteral("0:01:00"));
    }

    void theRealProgramCompletesItsRuns()
    {
        // The program opens the database beside itself: run a copy in the fixture's folder.
        const QString program = QDir(f->folder()).filePath("tessaly");
        QVERIFY(QFile::copy(QStringLiteral(TESSALY_EXE), program));
        for (int run = 1; run <= 2; ++run) {
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            process.setProcessEnvironment(env);
            process.start(program);
            QVERIFY(process.waitForStarted());
            QTRY_COMPARE_WITH_TIMEOUT(runs().size(), run, 15000);
            QTest::qWait(300);
            process.terminate();  // as a session end does
            QVERIFY(process.waitForFinished(15000));
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        }
        const QList<QVariantList> rows = runs();
        QCOMPARE(rows.size(), 2);
        for (const QVariantList &row : rows) {
            QVERIFY(!row[1].isNull());
            QVERIFY(!row[3].isNull());
            QVERIFY(row[4].toLongLong() >= 0);
        }
    }
};

QTEST_MAIN(TestRunLog)
#include "tst_runlog.moc"
