#include "stats/ExamDateRateTab.h"

#include "db/Columns.h"
#include "db/QuerySet.h"
#include "stats/RateBands.h"
#include "ui_ExamDateRateTab.h"
#include "widgets/DateAxis.h"
#include "widgets/FormStyle.h"
#include "widgets/GridView.h"
#include "widgets/RowBackgroundDelegate.h"

#include <QLineSeries>
#include <QValueAxis>
#include <map>

namespace {

QValueAxis *percentAxis()
{
    auto *axis = new QValueAxis;
    axis->setRange(-2, 102);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(20);
    return axis;
}

}  // namespace

ExamDateRateTab::ExamDateRateTab(QuerySet &examRates, QuerySet &dateRates, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ExamDateRateTab>()), m_dates(dateRates)
{
    ui->setupUi(this);
    applyFormStyle(this);
    const Qt::Alignment centre = Qt::AlignCenter;
    showGrid(ui->dbgExamCRate, examRates,
             {
                 {Columns::examName, QStringLiteral("試験"), -1, Qt::AlignLeft},
                 {Columns::answers, QStringLiteral("解答数"), 55, centre},
                 {Columns::rights, QStringLiteral("正解数"), 61, centre},
                 {Columns::wrongs, QStringLiteral("間違い数"), 71, centre},
                 {Columns::correctRate, QStringLiteral("正解率（％）"), 85, centre},
             });
    showGrid(ui->dbgAnsDateCRate, dateRates,
             {
                 {Columns::studyDate, QStringLiteral("解答日"), -1, centre, LocaleText::Kind::Date},
                 {Columns::dayAnswers, QStringLiteral("解答数"), 58, centre},
                 {Columns::dayRights, QStringLiteral("正解数"), 59, centre},
                 {Columns::dayWrongs, QStringLiteral("間違い数"), 72, centre},
                 {Columns::dayRate, QStringLiteral("正解率（％）"), 81, centre},
             });
    // The exam names need the room that the other columns leave.
    ui->dbgExamCRate->setColumnWidth(0, 220);
    for (auto [view, set, field] : {std::tuple{ui->dbgExamCRate, &examRates, Columns::correctRate},
                                    std::tuple{ui->dbgAnsDateCRate, &dateRates, Columns::dayRate}}) {
        view->setSelectionBehavior(QAbstractItemView::SelectItems);
        view->setItemDelegate(new RowBackgroundDelegate(RateBands::rowBand(*set, field), false, view));
    }
    buildChart();
    connect(&dateRates, &QAbstractItemModel::modelReset, this, &ExamDateRateTab::datesChanged);
}

ExamDateRateTab::~ExamDateRateTab() = default;

void ExamDateRateTab::buildChart()
{
    auto *chart = new QChart;
    chart->legend()->hide();
    setChartTitle(chart,
                  QStringLiteral("解答日別正解率の推移\u3000（ズーム：左ボタンで拡大したい範囲を左からドラッグ、"
                                 "元に戻す：左ボタンで右からドラッグ、スライド：右ボタンで左または右にドラッグ）"),
                  10, false);
    chart->setMargins(QMargins(26, 0, 26, 66));

    m_dateAxis = DateAxis::create();
    QValueAxis *left = percentAxis();
    QValueAxis *right = percentAxis();
    chart->addAxis(m_dateAxis, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    chart->addAxis(right, Qt::AlignRight);

    Series2 = new QLineSeries;
    Series2->setObjectName(QStringLiteral("Series2"));
    Series2->setPen(QPen(QColor(255, 128, 0), 2));
    Series2->setPointsVisible(true);
    Series2->setMarkerSize(5);
    Series4 = new QLineSeries;
    Series4->setObjectName(QStringLiteral("Series4"));
    Series4->setPen(QPen(QColor(0, 0, 255), 3));
    // The 70 line is drawn over the points, so many days of them do not hide it.
    chart->addSeries(Series2);
    chart->addSeries(Series4);
    for (QLineSeries *series : {Series2, Series4}) {
        series->attachAxis(m_dateAxis);
        series->attachAxis(left);
    }
    Series2->attachAxis(right);
    ui->DBChart2->setChart(chart);
    // Drawn by the view: in a band this low the chart elides its own labels.
    QFont percent;
    percent.setPixelSize(11);
    for (QValueAxis *axis : {left, right})
        ui->DBChart2->labelAxis(axis, {0, 20, 40, 60, 80, 100}, percent);
    ui->DBChart2->setGestures(true, true);
    for (QWidget *label : {static_cast<QWidget *>(ui->Label118), static_cast<QWidget *>(ui->Label120),
                           static_cast<QWidget *>(ui->Label121)})
        label->raise();
}

// Two years of days make a chart that costs more to lay out than an answer: it follows the set
// when it can be seen, not after every answer on another tab.
void ExamDateRateTab::datesChanged()
{
    m_datesStale = true;
    if (isVisible())
        showDates();
}

void ExamDateRateTab::showEvent(QShowEvent *event)
{
    if (m_datesStale)
        showDates();
    QWidget::showEvent(event);
}

// Points sorted by date, placed by their day number, so that days without answers leave gaps. The
// pass line runs across the whole chart, also for a single day or none.
void ExamDateRateTab::showDates()
{
    m_datesStale = false;
    std::map<qint64, double> byDay;
    double passLine = 70;
    for (int row = 0; row < m_dates.recordCount(); ++row) {
        const QDate date = QDate::fromString(m_dates.value(row, Columns::studyDate).toString(), Qt::ISODate);
        if (date.isValid())
            byDay[date.toJulianDay()] = m_dates.value(row, Columns::dayRate).toDouble();
        passLine = m_dates.value(row, Columns::passLine).toDouble();
    }
    QList<QPointF> rates;
    QList<qint64> days;
    for (const auto &[day, rate] : byDay) {
        rates.append({double(day), rate});
        days.append(day);
    }
    Series2->replace(rates);
    DateAxis::setDays(*ui->DBChart2, m_dateAxis, days);
    Series4->replace({QPointF(m_dateAxis->min(), passLine), QPointF(m_dateAxis->max(), passLine)});
    ui->DBChart2->rememberHome();
}
