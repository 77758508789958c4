#pragma once

#include <QList>

class ChartView;
class QValueAxis;

// A horizontal axis of dates placed by their day numbers, so that days without a point leave a
// gap; the view writes each point's date under it, turned by 90 degrees; no line, grid or ticks.
namespace DateAxis {

QValueAxis *create();
// days: Julian day numbers, ascending. The axis spans them with a day to spare at either end.
void setDays(ChartView &view, QValueAxis *axis, const QList<qint64> &days);

}  // namespace DateAxis
