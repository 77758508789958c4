#include "bank/SourceFields.h"

#include "core/AppError.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>

namespace SourceFields {

void fail(const QString &file, const QString &where, const QString &problem)
{
    throw AppError(QStringLiteral("%1: %2: %3").arg(QDir::toNativeSeparators(file), where, problem));
}

QJsonObject readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, QStringLiteral("file"), file.errorString());
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        fail(path, QStringLiteral("offset %1").arg(parseError.offset), parseError.errorString());
    return doc.object();
}

namespace {

void refuseNul(const QString &text, const char *key, const QString &file, const QString &where)
{
    if (text.contains(QChar(0)))
        fail(file, where, QStringLiteral("'%1' holds a NUL character").arg(QLatin1String(key)));
}

}  // namespace

QString optionalText(const QJsonObject &o, const char *key, const QString &file, const QString &where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString())
        fail(file, where, QStringLiteral("'%1' must be a text").arg(QLatin1String(key)));
    refuseNul(v.toString(), key, file, where);
    return v.toString();
}

QString requiredText(const QJsonObject &o, const char *key, const QString &file, const QString &where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString() || v.toString().trimmed().isEmpty())
        fail(file, where, QStringLiteral("'%1' is missing or empty").arg(QLatin1String(key)));
    refuseNul(v.toString(), key, file, where);
    return v.toString();
}

qint64 positiveInteger(const QJsonObject &o, const char *key, const QString &file, const QString &where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble() || v.toDouble() != double(qint64(v.toDouble())) || v.toDouble() <= 0)
        fail(file, where, QStringLiteral("'%1' must be a positive whole number").arg(QLatin1String(key)));
    return qint64(v.toDouble());
}

}  // namespace SourceFields
