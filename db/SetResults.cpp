#include "db/SetResults.h"

#include "db/Marks.h"
#include "db/StudyDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QTime>

namespace SetResults {

QString idList(const QList<qint64> &ids)
{
    QJsonArray array;
    for (qint64 id : ids)
        array.append(id);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<Answer> latestAnswers(StudyDatabase &db, const QList<qint64> &ids, qint64 sinceHistoryRow)
{
    QSqlQuery rows = db.run(QStringLiteral("SELECT h.ID, h.HANTEI, h.ans_time, h.KEYWORD FROM json_each(:ids) j "
                                           "JOIN \"qorvex:qvrecord\" h ON h.rowid = (SELECT max(rowid) FROM "
                                           "\"qorvex:qvrecord\" x WHERE x.ID = j.value AND x.rowid > :since) "
                                           "ORDER BY j.key"),
                            {{QStringLiteral("ids"), idList(ids)}, {QStringLiteral("since"), sinceHistoryRow}});
    QList<Answer> answers;
    while (rows.next()) {
        const QTime time = QTime::fromString(rows.value(2).toString(), Qt::ISODate);
        answers.append({rows.value(0).toLongLong(), rows.value(1).toString() == Marks::right,
                        time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0, rows.value(3).toString()});
    }
    return answers;
}

BoundStatement questionsInOrder(const QList<qint64> &ids)
{
    return {QStringLiteral("SELECT q.* FROM json_each(:ids) j JOIN \"qorvex:question\" q ON q.ID = j.value "
                           "ORDER BY j.key"),
            {{QStringLiteral("ids"), idList(ids)}}};
}

}  // namespace SetResults
