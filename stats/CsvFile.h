#pragma once

#include "app/LocaleText.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class Progress;
class RowSet;
class TableSet;

// The CSV files of the history and points exports: Japanese spreadsheets read them as CP932 with
// CRLF line ends.
namespace CsvFile {

struct Column {
    QString field;
    LocaleText::Kind kind = LocaleText::Kind::Plain;
};

// A value quoted when it holds a double quote, a comma or a character U+0001–U+0020.
QString field(const QString &value);
// CP932 as Windows writes it, "?" for a character the code page cannot hold.
QByteArray toCp932(const QString &text);
QByteArray utf8ToCp932(QByteArray utf8);
// Writes the header and one line per row of the set. The file appears only when complete: a
// failure leaves any earlier file of that name as it was, and throws AppError with the I/O error.
void exportRows(const RowSet &set, const QString &header, const QVector<Column> &columns, const QString &path);
// The same for every row of a table, read straight from the engine: a history of any length is
// written without holding it. False when the progress was cancelled: then no file was written.
bool exportTable(TableSet &table, const QString &header, const QVector<Column> &columns, const QString &path,
                 Progress &progress);

}  // namespace CsvFile
