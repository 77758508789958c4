#pragma once

#include <QString>

// Numbers read back from the texts of edits, as the handlers do with ids and question numbers.
// A text that is not a number (an empty set shows empty edits) throws AppError.
double floatFromText(const QString &text);
qint64 integerFromText(const QString &text);
