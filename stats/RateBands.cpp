#include "stats/RateBands.h"

#include "db/RowSet.h"

#include <cmath>

namespace RateBands {

int roundHalfEven(double value)
{
    // The default rounding mode of the floating-point unit is to nearest, ties to even.
    return static_cast<int>(std::nearbyint(value));
}

QColor bandColour(int rate)
{
    if (rate >= 0 && rate <= 59)
        return QColor(255, 155, 255);
    if (rate >= 60 && rate <= 69)
        return QColor(255, 255, 128);
    if (rate >= 70 && rate <= 100)
        return QColor(132, 198, 251);
    return {};
}

std::function<QColor(int row)> rowBand(const RowSet &set, const QString &rateField)
{
    return [&set, rateField](int row) {
        const QVariant rate = set.value(row, rateField);
        return rate.isNull() ? QColor() : bandColour(roundHalfEven(rate.toDouble()));
    };
}

}  // namespace RateBands
