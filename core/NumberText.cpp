#include "core/NumberText.h"

#include "core/AppError.h"

double floatFromText(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw AppError(QStringLiteral("'%1' は有効な浮動小数点数ではありません").arg(text));
    return value;
}

qint64 integerFromText(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw AppError(QStringLiteral("'%1' は有効な整数値ではありません").arg(text));
    return value;
}
