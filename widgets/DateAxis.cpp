#include "widgets/DateAxis.h"

#include "widgets/ChartView.h"

#include <QValueAxis>

namespace DateAxis {

QValueAxis *create()
{
    auto *axis = new QValueAxis;
    axis->setLineVisible(false);
    axis->setGridLineVisible(false);
    axis->setLabelsVisible(false);
    return axis;
}

void setDays(ChartView &view, QValueAxis *axis, const QList<qint64> &days)
{
    const double first = days.isEmpty() ? 0 : double(days.first());
    const double last = days.isEmpty() ? 1 : double(days.last());
    axis->setRange(first - 1, last + 1);
    QFont font;
    font.setPixelSize(10);
    view.labelDays(axis, days, font);
}

}  // namespace DateAxis
