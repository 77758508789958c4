#include "stats/CategoryRateTab.h"

#include "db/Columns.h"
#include "db/QuerySet.h"
#include "stats/RateBands.h"
#include "ui_CategoryRateTab.h"
#include "widgets/FormStyle.h"
#include "widgets/GridView.h"
#include "widgets/RowBackgroundDelegate.h"

#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

namespace {

const QColor orange(255, 128, 0);
const QColor passBlue(0, 0, 255);

// Grid lines at first, first + step, … last, on an axis that runs a little beyond them.
QValueAxis *fixedAxis(qreal min, qreal max, int first, int step)
{
    auto *axis = new QValueAxis;
    axis->setRange(min, max);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(first);
    axis->setTickInterval(step);
    QPen grid(Qt::gray);
    grid.setStyle(Qt::DashLine);
    axis->setGridLinePen(grid);
    return axis;
}

QList<int> steps(int first, int last, int step)
{
    QList<int> values;
    for (int value = first; value <= last; value += step)
        values.append(value);
    return values;
}

QFont boldPixels(int pixels)
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

CategoryRateTab::CategoryRateTab(QuerySet &rates, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CategoryRateTab>()), m_rates(rates)
{
    ui->setupUi(this);
    applyFormStyle(this);
    const Qt::Alignment centre = Qt::AlignCenter;
    showGrid(ui->dbgMcatCRate, rates,
             {
                 {Columns::categoryNumber, QStringLiteral("No."), 53, centre},
                 {Columns::categoryMain, QStringLiteral("大分類"), 151, Qt::AlignLeft},
                 {Columns::category, QStringLiteral("中分類"), 166, Qt::AlignLeft},
                 {Columns::answers, QStringLiteral("解答"), 55, centre},
                 {Columns::rights, QStringLiteral("正解"), 52, centre},
                 {Columns::wrongs, QStringLiteral("間違い"), 54, centre},
                 {Columns::correctRate, QStringLiteral("正解率(%)"), 90, centre},
             });
    ui->dbgMcatCRate->setSelectionBehavior(QAbstractItemView::SelectItems);
    ui->dbgMcatCRate->setItemDelegate(
        new RowBackgroundDelegate(RateBands::rowBand(rates, Columns::correctRate), false, ui->dbgMcatCRate));
    buildChart();
    connect(&rates, &QAbstractItemModel::modelReset, this, &CategoryRateTab::showRates);
    showRates();
}

CategoryRateTab::~CategoryRateTab() = default;

void CategoryRateTab::buildChart()
{
    auto *chart = new QChart;
    chart->legend()->hide();
    QLinearGradient shade(0, 0, 1, 1);
    shade.setCoordinateMode(QGradient::ObjectBoundingMode);
    shade.setColorAt(0, QColor(192, 192, 192));
    shade.setColorAt(1, Qt::white);
    chart->setBackgroundBrush(shade);

    // A little room beyond 0–100 and 1–23, so that no diamond sits on the frame.
    QValueAxis *rate = fixedAxis(-3, 103, 0, 10);
    QValueAxis *category = fixedAxis(0.1, 23.9, 1, 1);
    category->setReverse(true);
    chart->addAxis(rate, Qt::AlignBottom);
    chart->addAxis(category, Qt::AlignLeft);

    auto *pass = new QLineSeries;
    pass->setObjectName(QStringLiteral("Series1"));
    pass->setPen(QPen(passBlue, 3));
    for (int y = 0; y <= 24; ++y)
        pass->append(70, y);
    Series3 = new QScatterSeries;
    Series3->setObjectName(QStringLiteral("Series3"));
    Series3->setMarkerShape(QScatterSeries::MarkerShapeRotatedRectangle);
    Series3->setMarkerSize(12);
    Series3->setColor(orange);
    Series3->setBorderColor(orange.darker(130));
    for (QXYSeries *series : {static_cast<QXYSeries *>(pass), static_cast<QXYSeries *>(Series3)}) {
        chart->addSeries(series);
        series->attachAxis(rate);
        series->attachAxis(category);
    }
    chart->setMargins(QMargins(22, 18, 8, 34));
    ui->DBChart1->setChart(chart);
    ui->DBChart1->labelAxis(rate, steps(0, 100, 10), boldPixels(12));
    ui->DBChart1->labelAxis(category, steps(1, 23, 1), boldPixels(15));
    ui->DBChart1->setGestures(false, false);
    ui->DBChart1->rememberHome();
    connect(chart, &QChart::plotAreaChanged, this, &CategoryRateTab::placePassLabel);
    ui->Label114->raise();
    ui->Label86->raise();
    ui->Label113->raise();
}

void CategoryRateTab::showRates()
{
    QList<QPointF> points;
    for (int row = 0; row < m_rates.recordCount(); ++row)
        points.append({m_rates.value(row, Columns::correctRate).toDouble(),
                       m_rates.value(row, Columns::categoryNumber).toDouble()});
    Series3->replace(points);
}

// The caption of the pass line stands over it, wherever the plot area ends up.
void CategoryRateTab::placePassLabel()
{
    QChart *chart = ui->DBChart1->chart();
    const QPointF onLine = chart->mapToPosition(QPointF(70, 0.1), Series3);
    const QPoint inView = ui->DBChart1->mapFromScene(chart->mapToScene(onLine));
    const QPoint inTab = ui->DBChart1->mapTo(this, inView);
    ui->Label114->move(inTab.x() - ui->Label114->width() / 2,
                       qMax(ui->DBChart1->y() + 2, inTab.y() - ui->Label114->height() - 2));
}
