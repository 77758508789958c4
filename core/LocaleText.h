#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// Texts of stored values in the user's locale: what grids show and CSV files hold.
namespace LocaleText {

enum class Kind { Plain, Date, DateTime, Time, OneDecimal };

// "2026年12月13日(日曜日)": the date label of the menu tab.
QString dateSentence(const QDate &date);
QString shortDate(const QDate &date);
QString longTime(const QTime &time);  // the short time format with seconds ("H:mm:ss" in ja_JP)
// A stored value as text: dates, date-times and times from their ISO text, a number with at most
// one decimal; null as empty.
QString valueText(const QVariant &value, Kind kind);

}  // namespace LocaleText
