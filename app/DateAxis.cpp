#include "app/DateAxis.h"

#include "app/LocaleText.h"

#include <QCategoryAxis>
#include <QDate>

namespace DateAxis {

QCategoryAxis *create(int labelPixels)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setLabelsAngle(-90);
    axis->setLineVisible(false);
    axis->setGridLineVisible(false);
    QFont font = axis->labelsFont();
    font.setPixelSize(labelPixels);
    axis->setLabelsFont(font);
    return axis;
}

void setDays(QCategoryAxis *axis, const QList<qint64> &days)
{
    for (const QString &label : axis->categoriesLabels())
        axis->remove(label);
    for (qint64 day : days)
        axis->append(LocaleText::shortDate(QDate::fromJulianDay(day)), double(day));
    const double first = days.isEmpty() ? 0 : double(days.first());
    const double last = days.isEmpty() ? 1 : double(days.last());
    axis->setStartValue(first - 1);
    axis->setRange(first - 1, last + 1);
}

}  // namespace DateAxis
