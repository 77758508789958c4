#include "core/LocaleText.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <cmath>

namespace LocaleText {

QString dateSentence(const QDate &date)
{
    return QLocale::system().toString(date, QStringLiteral("yyyy年M月d日(dddd)"));
}

QString shortDate(const QDate &date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

namespace {

// The locale's long format names the time zone; the short one with seconds is what users expect.
const QString &longTimeFormat()
{
    static const QString format = [] {
        QString f = QLocale::system().timeFormat(QLocale::ShortFormat);
        if (!f.contains(QLatin1String("ss")))
            f.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
        return f;
    }();
    return format;
}

}  // namespace

QString longTime(const QTime &time)
{
    // The common 24-hour formats are written directly: a history holds a hundred thousand times.
    const QString &format = longTimeFormat();
    if (time.isValid() && (format == QLatin1String("H:mm:ss") || format == QLatin1String("HH:mm:ss"))) {
        const int h = time.hour(), m = time.minute(), s = time.second();
        QString text;
        text.reserve(8);
        if (h >= 10 || format.startsWith(QLatin1String("HH")))
            text += QLatin1Char(char('0' + h / 10));
        text += QLatin1Char(char('0' + h % 10));
        text += QLatin1Char(':');
        text += QLatin1Char(char('0' + m / 10));
        text += QLatin1Char(char('0' + m % 10));
        text += QLatin1Char(':');
        text += QLatin1Char(char('0' + s / 10));
        text += QLatin1Char(char('0' + s % 10));
        return text;
    }
    return QLocale::system().toString(time, format);
}

namespace {

// Dates and times repeat over thousands of rows (a history, its export): each stored text is
// formatted once.
QString cached(QHash<QString, QString> &texts, const QString &stored, QString (*format)(const QString &))
{
    if (const auto it = texts.constFind(stored); it != texts.constEnd())
        return *it;
    if (texts.size() > 100000)
        texts.clear();
    return *texts.insert(stored, format(stored));
}

QString dateText(const QString &stored)
{
    static QHash<QString, QString> texts;
    return cached(texts, stored, [](const QString &s) { return shortDate(QDate::fromString(s, Qt::ISODate)); });
}

QString timeText(const QString &stored)
{
    // "HH:mm:ss" read by position; anything else through the full parser.
    if (stored.size() == 8 && stored.at(2) == QLatin1Char(':') && stored.at(5) == QLatin1Char(':')) {
        const QTime time(stored.mid(0, 2).toInt(), stored.mid(3, 2).toInt(), stored.mid(6, 2).toInt());
        if (time.isValid())
            return longTime(time);
    }
    return longTime(QTime::fromString(stored, Qt::ISODate));
}

}  // namespace

QString valueText(const QVariant &value, Kind kind)
{
    if (value.isNull())
        return {};
    const QString text = value.toString();
    switch (kind) {
    case Kind::Plain:
        return text;
    case Kind::Date:
        return dateText(text);
    case Kind::Time:
        return timeText(text);
    case Kind::OneDecimal: {
        const double tenths = std::round(value.toDouble() * 10);
        return QString::number(tenths / 10, 'f', std::fmod(tenths, 10) == 0 ? 0 : 1);
    }
    case Kind::DateTime: {
        // "yyyy-MM-dd HH:mm:ss": the date, and the time unless it is exactly midnight.
        const QString date = dateText(text.left(10));
        const QString time = text.mid(11);
        if (time.isEmpty() || time == QLatin1String("00:00:00"))
            return date;
        return date + QLatin1Char(' ') + timeText(time);
    }
    }
    return text;
}

}  // namespace LocaleText
