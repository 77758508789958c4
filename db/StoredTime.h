#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Dates and times are stored as ISO-8601 text: SQLite's date functions read it and it sorts.
namespace StoredTime {
inline QString date(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
inline QString dateTime(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
inline QString timeOfDay(const QTime &t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}
}  // namespace StoredTime
