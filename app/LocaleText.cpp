#include "app/LocaleText.h"

#include <cmath>

#include <QDateTime>
#include <QLocale>

namespace LocaleText {

QString dateSentence(const QDate &date)
{
    return QLocale::system().toString(date, QStringLiteral("yyyy年M月d日(dddd)"));
}

QString shortDate(const QDate &date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

QString longTime(const QTime &time)
{
    // The locale's long format names the time zone; the short one with seconds is what users expect.
    QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("ss")))
        format.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    return QLocale::system().toString(time, format);
}

QString valueText(const QVariant &value, Kind kind)
{
    if (value.isNull())
        return {};
    const QString text = value.toString();
    switch (kind) {
    case Kind::Plain:
        return text;
    case Kind::Date:
        return shortDate(QDate::fromString(text, Qt::ISODate));
    case Kind::Time:
        return longTime(QTime::fromString(text, Qt::ISODate));
    case Kind::OneDecimal: {
        const double tenths = std::round(value.toDouble() * 10);
        return QString::number(tenths / 10, 'f', std::fmod(tenths, 10) == 0 ? 0 : 1);
    }
    case Kind::DateTime: {
        const QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (t.time() == QTime(0, 0))
            return shortDate(t.date());
        return shortDate(t.date()) + QLatin1Char(' ') + longTime(t.time());
    }
    }
    return text;
}

}  // namespace LocaleText
