#include "studytime/StudyTimeTab.h"

#include "db/Columns.h"
#include "db/QuerySet.h"
#include "db/Statements.h"
#include "db/TableSet.h"
#include "ui_StudyTimeTab.h"
#include "widgets/DateAxis.h"
#include "widgets/FormStyle.h"
#include "widgets/GridView.h"

#include <QAreaSeries>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

const QColor teal(0, 128, 128);

QValueAxis *minutesAxis()
{
    auto *axis = new QValueAxis;
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    return axis;
}

// From 0 to a little above the longest day (10 minutes at least), in whole steps of 1, 2 or 5
// times a power of ten, so that no label repeats another.
void setMinutesRange(QValueAxis *axis, double most)
{
    const double top = std::max(most * 1.12, 10.0);
    double step = 1;
    for (double scale = 1; top / step > 6; scale *= 10)
        for (double factor : {1.0, 2.0, 5.0})
            if (top / step > 6)
                step = factor * scale;
    axis->setTickInterval(step);
    axis->setRange(0, std::ceil(top / step) * step);
}

}  // namespace

StudyTimeTab::StudyTimeTab(TableSet &runs, StudyDatabase &db, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::StudyTimeTab>()), tblProgSCount(runs),
      qryDateStudyTime(new QuerySet(db, QStringLiteral("qryDateStudyTime"), Statements::studyMinutes, this))
{
    ui->setupUi(this);
    applyFormStyle(this);
    using LocaleText::Kind;
    showGrid(ui->dbgProgSDateTime, runs,
             {
                 {Columns::runStart, QStringLiteral("プログラム起動日時"), 180, Qt::AlignCenter, Kind::DateTime},
                 {Columns::runEnd, QStringLiteral("プログラム終了時間"), 192, Qt::AlignCenter, Kind::DateTime},
                 {Columns::runTime, QStringLiteral("学習時間"), 129, Qt::AlignCenter, Kind::Time},
             });
    buildChart();
    connect(qryDateStudyTime, &QAbstractItemModel::modelReset, this, &StudyTimeTab::showMinutes);
}

StudyTimeTab::~StudyTimeTab() = default;

void StudyTimeTab::showRunCount()
{
    ui->edtStartRC->setText(QString::number(tblProgSCount.recordCount()));
}

void StudyTimeTab::issueStudyMinutes()
{
    qryDateStudyTime->issue(Statements::studyMinutes);
}

void StudyTimeTab::buildChart()
{
    auto *chart = new QChart;
    chart->legend()->hide();
    setChartTitle(
        chart,
        QStringLiteral("学習時間推移（ズーム：左ボタンで拡大したい範囲を左からドラッグ、戻す：左ボタンで右から"
                       "ドラッグ、スライド：右ボタンで左右にドラッグ）"),
        15, true);
    chart->setMargins(QMargins(30, 4, 30, 70));

    m_dateAxis = DateAxis::create();
    m_left = minutesAxis();
    m_right = minutesAxis();
    chart->addAxis(m_dateAxis, Qt::AlignBottom);
    chart->addAxis(m_left, Qt::AlignLeft);
    chart->addAxis(m_right, Qt::AlignRight);

    // All bars as one area: the outline rises and falls at each bar's edges, over a base at zero.
    m_barOutline = new QLineSeries(this);
    m_base = new QLineSeries(this);
    LineSeries2 = new QAreaSeries(m_barOutline, m_base);
    LineSeries2->setObjectName(QStringLiteral("LineSeries2"));
    LineSeries2->setBrush(teal);
    LineSeries2->setPen(QPen(teal.darker(150), 2));
    chart->addSeries(LineSeries2);
    LineSeries2->attachAxis(m_dateAxis);
    LineSeries2->attachAxis(m_left);
    ui->DBChart3->setChart(chart);
    ui->DBChart3->setGestures(true, true);
    // Bars keep a width that can be seen at every zoom.
    connect(m_dateAxis, &QValueAxis::rangeChanged, this, &StudyTimeTab::drawBars);
    connect(chart, &QChart::plotAreaChanged, this, &StudyTimeTab::drawBars);
    ui->Label156->raise();
    ui->Label157->raise();
    showMinutes();
}

// Bars sorted by date and placed by day.
void StudyTimeTab::showMinutes()
{
    m_minutesByDay.clear();
    for (int row = 0; row < qryDateStudyTime->recordCount(); ++row) {
        const QDate date = QDate::fromString(qryDateStudyTime->value(row, Columns::studyDate).toString(), Qt::ISODate);
        if (date.isValid())
            m_minutesByDay[date.toJulianDay()] += qryDateStudyTime->value(row, Columns::studyMinutes).toDouble();
    }
    QList<qint64> days;
    double most = 0;
    QList<QPointF> tops;
    QStringList texts;
    for (const auto &[day, minutes] : m_minutesByDay) {
        days.append(day);
        most = std::max(most, minutes);
        tops << QPointF(day, minutes);
        texts << LocaleText::valueText(minutes, LocaleText::Kind::OneDecimal);
    }
    DateAxis::setDays(*ui->DBChart3, m_dateAxis, days);
    for (QValueAxis *axis : {m_left, m_right})
        setMinutesRange(axis, most);
    drawBars();
    ui->DBChart3->setValueMarks(LineSeries2, tops, texts);
    ui->DBChart3->rememberHome();
}

// Each bar 15 % as wide as the room per bar, and never narrower than 2 pixels: over two years
// the bars then touch, and the chart shows the shape of the study time.
void StudyTimeTab::drawBars()
{
    const double span = m_dateAxis->max() - m_dateAxis->min();
    const double pixels = ui->DBChart3->chart()->plotArea().width();
    const double perPixel = pixels > 0 ? span / pixels : 0;
    const double share = m_minutesByDay.empty() ? 0 : 0.15 * span / double(m_minutesByDay.size()) / 2;
    const double half = std::max(share, perPixel);
    QList<QPointF> outline;
    for (const auto &[day, minutes] : m_minutesByDay)
        outline << QPointF(day - half, 0) << QPointF(day - half, minutes) << QPointF(day + half, minutes)
                << QPointF(day + half, 0);
    m_barOutline->replace(outline);
    m_base->replace({QPointF(m_dateAxis->min(), 0), QPointF(m_dateAxis->max(), 0)});
}
