#pragma once

#include "core/LocaleText.h"

#include <QString>
#include <QVector>

class Progress;
class RowSet;
class TableSet;

// The history and points exports: a header and one CSV line per row, each value as the grids
// show it.
namespace CsvExport {

struct Column {
    QString field;
    LocaleText::Kind kind = LocaleText::Kind::Plain;
};

// Writes the header and one line per row of the set; nothing is written when it fails.
void exportRows(const RowSet &set, const QString &header, const QVector<Column> &columns, const QString &path);
// The same for every row of a table, read straight from the engine: a history of any length is
// written without holding it. False when the progress was cancelled: then no file was written.
bool exportTable(TableSet &table, const QString &header, const QVector<Column> &columns, const QString &path,
                 Progress &progress);

}  // namespace CsvExport
