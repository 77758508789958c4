#pragma once

#include <QList>

class QCategoryAxis;

// A horizontal axis of dates placed by their day numbers, so that days without a point leave a
// gap; each point's date text stands under it, turned by 90 degrees; no line, grid or ticks.
namespace DateAxis {

QCategoryAxis *create(int labelPixels);
// days: Julian day numbers, ascending.
void setDays(QCategoryAxis *axis, const QList<qint64> &days);

}  // namespace DateAxis
