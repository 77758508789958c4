#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The CSV conventions of the program's exports: Japanese spreadsheets read them as CP932 with CRLF
// line ends.
namespace CsvFile {

// A value quoted when it holds a double quote, a comma or a character U+0001–U+0020.
QString field(const QString &value);
// The same test on UTF-8 bytes, where every byte of a multi-byte character is 0x80 or above.
bool needsQuotes(QByteArrayView utf8);
// CP932 as Windows writes it, "?" for a character the code page cannot hold.
QByteArray toCp932(const QString &text);
QByteArray utf8ToCp932(QByteArray utf8);
// The file appears only when complete: a failure leaves any earlier file of that name as it was,
// and throws AppError with the I/O error.
void writeFile(const QString &path, QByteArrayView bytes);

}  // namespace CsvFile
