#pragma once

#include <QString>
#include <QStringList>

// The marks stored in the question and history tables.
namespace Marks {
inline const QString right = QStringLiteral("○");      // U+25CB
inline const QString wrong = QStringLiteral("×");      // U+00D7
inline const QString checked = QStringLiteral("◆");    // U+25C6
inline const QString unchecked = QStringLiteral(" ");  // a removed check mark is one blank, never null
inline const QStringList choices = {QStringLiteral("ア"), QStringLiteral("イ"), QStringLiteral("ウ"),
                                    QStringLiteral("エ")};
// 科目B: two to ten choices, ア … コ.
inline const QStringList subjectBChoices = {
    QStringLiteral("ア"), QStringLiteral("イ"), QStringLiteral("ウ"), QStringLiteral("エ"), QStringLiteral("オ"),
    QStringLiteral("カ"), QStringLiteral("キ"), QStringLiteral("ク"), QStringLiteral("ケ"), QStringLiteral("コ")};
}  // namespace Marks
