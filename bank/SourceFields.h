#pragma once

#include <QJsonObject>
#include <QString>

// What every source file of the bank is checked with: each mistake names the file, the question
// and the problem.
namespace SourceFields {

[[noreturn]] void fail(const QString &file, const QString &where, const QString &problem);
// The parsed top-level object of a JSON file.
QJsonObject readFile(const QString &path);
// A text that must be there and not blank; a NUL in it is refused, since the engine's text search
// ends a text there.
QString requiredText(const QJsonObject &o, const char *key, const QString &file, const QString &where);
QString optionalText(const QJsonObject &o, const char *key, const QString &file, const QString &where);
// A positive whole number.
qint64 positiveInteger(const QJsonObject &o, const char *key, const QString &file, const QString &where);

}  // namespace SourceFields
