#pragma once

#include <QColor>
#include <functional>

class RowSet;

// Correct rates in whole per cent and the colours of their bands, for the category table and every
// rate grid.
namespace RateBands {

// The nearest integer, an exact half going to the even neighbour (62.5 → 62, 69.5 → 70).
int roundHalfEven(double value);

// Pink below 60, light yellow 60–69, light blue 70–100; invalid for anything else.
QColor bandColour(int rate);

// The band colour of a row of a rate set, its rate (taken as an integer) read from the named column.
std::function<QColor(int row)> rowBand(const RowSet &set, const QString &rateField);

}  // namespace RateBands
