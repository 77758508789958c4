#pragma once

#include <QDate>
#include <QString>

// Texts of dates in the user's locale.
namespace LocaleText {
// "2026年12月13日(日曜日)": the date label of the menu tab.
QString dateSentence(const QDate &date);
}
