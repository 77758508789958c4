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
// A time taken as an answer time holds it, as the timer would have shown it (at most 23:59:59).
inline QString answerTime(qint64 ms)
{
    return timeOfDay(QTime(0, 0).addMSecs(int(qBound(qint64(0), ms, qint64(86'399'999)))));
}
}  // namespace StoredTime
