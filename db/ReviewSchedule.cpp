#include "db/ReviewSchedule.h"

#include "db/Marks.h"
#include "db/StudyDatabase.h"

#include <QSqlQuery>

namespace ReviewSchedule {

namespace {

const QString table = QStringLiteral("\"qorvex:review\"");
const QString history = QStringLiteral("\"qorvex:qvrecord\"");

QString right()
{
    return QStringLiteral("'%1'").arg(Marks::right);
}

// The interval after the latest answer, as the modifier that SQLite's date() adds.
QString dueDate()
{
    return QStringLiteral("date(LAST_DATE, '+' || (CASE WHEN LAST_HANTEI IS NOT %1 THEN 1 "
                          "ELSE CASE min(STREAK, 7) WHEN 1 THEN 1 WHEN 2 THEN 3 WHEN 3 THEN 7 WHEN 4 THEN 14 "
                          "WHEN 5 THEN 30 WHEN 6 THEN 60 ELSE 120 END END) || ' days')")
        .arg(right());
}

// Answers are taken in the order they were given: by their moment, then as appended.
const QString answerOrder = QStringLiteral("coalesce(DATE_TIME, ''), rowid");

// The rows of the questions that the condition names ("true": every question), computed from their
// history: two statements. The streak counts the right answers after the last wrong one, one for
// each that does not follow a right answer of the same day, exactly as the insert trigger counts
// them one by one.
QStringList fromHistory(const QString &which)
{
    // One pass over each question's answers in order: an answer follows the question's last wrong
    // one when the wrong answers up to it are all the question's wrong answers.
    return {QStringLiteral("INSERT INTO %1 (ID, CNT, MIS, LAST_AT, LAST_DATE, LAST_HANTEI, STREAK) "
                           "SELECT ID, count(*), coalesce(sum(MIS), 0), max(CASE WHEN seq = answers THEN at END), "
                           "max(CASE WHEN seq = answers THEN STUDY_DATE END), "
                           "max(CASE WHEN seq = answers THEN HANTEI END), "
                           "sum(CASE WHEN HANTEI IS %3 AND wrongsSoFar = wrongs "
                           "AND (prevHantei IS NOT %3 OR prevDate IS NOT STUDY_DATE) THEN 1 ELSE 0 END) "
                           "FROM (SELECT ID, HANTEI, STUDY_DATE, MIS, coalesce(DATE_TIME, '') AS at, "
                           "row_number() OVER byAnswer AS seq, count(*) OVER byQuestion AS answers, "
                           "sum(HANTEI IS NOT %3) OVER byAnswer AS wrongsSoFar, "
                           "sum(HANTEI IS NOT %3) OVER byQuestion AS wrongs, "
                           "lag(HANTEI) OVER byAnswer AS prevHantei, lag(STUDY_DATE) OVER byAnswer AS prevDate "
                           "FROM %2 WHERE ID IS NOT NULL AND %4 "
                           "WINDOW byQuestion AS (PARTITION BY ID), byAnswer AS (PARTITION BY ID ORDER BY %5)) "
                           "GROUP BY ID")
                .arg(table, history, right(), which, answerOrder),
            QStringLiteral("UPDATE %1 SET DUE_DATE = %2 WHERE %3").arg(table, dueDate(), which)};
}

// The row of one question again from its history: after one of its answers was changed or removed,
// or when an answer arrives that was given before its latest one (an import, a clock set back).
QString recompute(const QString &row)
{
    const QString which = QStringLiteral("ID = %1.ID").arg(row);
    return QStringLiteral("DELETE FROM %1 WHERE %2; %3; ")
        .arg(table, which, fromHistory(which).join(QStringLiteral("; ")));
}

// The latest answer's moment so far, and whether a new answer comes after it.
QString comesLast()
{
    return QStringLiteral("coalesce(new.DATE_TIME, '') >= coalesce((SELECT LAST_AT FROM %1 WHERE ID = new.ID), '')")
        .arg(table);
}

void createInsertTriggers(StudyDatabase &db)
{
    db.execute(
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"qorvex:review_insert\" AFTER INSERT ON %1 "
                       "WHEN new.ID IS NOT NULL AND %5 BEGIN "
                       "INSERT INTO %2 (ID, CNT, MIS, STREAK) VALUES (new.ID, 0, 0, 0) ON CONFLICT (ID) DO NOTHING; "
                       "UPDATE %2 SET CNT = CNT + 1, MIS = MIS + coalesce(new.MIS, 0), "
                       "STREAK = CASE WHEN new.HANTEI IS NOT %3 THEN 0 "
                       "WHEN LAST_HANTEI IS %3 AND LAST_DATE IS new.STUDY_DATE THEN STREAK "
                       "WHEN LAST_HANTEI IS %3 THEN STREAK + 1 ELSE 1 END, "
                       "LAST_AT = coalesce(new.DATE_TIME, ''), LAST_DATE = new.STUDY_DATE, LAST_HANTEI = new.HANTEI "
                       "WHERE ID = new.ID; "
                       "UPDATE %2 SET DUE_DATE = %4 WHERE ID = new.ID; "
                       "END")
            .arg(history, table, right(), dueDate(), comesLast()));
    db.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"qorvex:review_insert_earlier\" AFTER INSERT ON %1 "
                              "WHEN new.ID IS NOT NULL AND NOT (%2) BEGIN %3END")
                   .arg(history, comesLast(), recompute(QStringLiteral("new"))));
}

}  // namespace

void createTotals(StudyDatabase &db)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ID INTEGER PRIMARY KEY, CNT INTEGER, MIS INTEGER, "
                              "LAST_AT TEXT, LAST_DATE TEXT, LAST_HANTEI TEXT, STREAK INTEGER, DUE_DATE TEXT)")
                   .arg(table));
    // The history's rows of one question, for recomputing it and for finding an answer again.
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS \"qorvex:qvrecord:id\" ON %1 (ID)").arg(history));
    createInsertTriggers(db);
    db.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"qorvex:review_delete\" AFTER DELETE ON %1 "
                              "WHEN old.ID IS NOT NULL BEGIN %2END")
                   .arg(history, recompute(QStringLiteral("old"))));
    db.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"qorvex:review_update\" AFTER UPDATE ON %1 BEGIN %2%3END")
                   .arg(history, recompute(QStringLiteral("old")), recompute(QStringLiteral("new"))));
}

void appendInBulk(StudyDatabase &db, qint64 before, const std::function<void()> &append)
{
    db.execute(QStringLiteral("DROP TRIGGER IF EXISTS main.\"qorvex:review_insert\""));
    db.execute(QStringLiteral("DROP TRIGGER IF EXISTS main.\"qorvex:review_insert_earlier\""));
    append();
    const QString which = QStringLiteral("ID IN (SELECT ID FROM %1 WHERE rowid > %2)").arg(history).arg(before);
    db.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, which));
    for (const QString &statement : fromHistory(which)) {
        db.execute(statement);
    }
    createInsertTriggers(db);
}

bool totalsAddUp(StudyDatabase &db)
{
    // Both tables are small: a row per question.
    QSqlQuery totals = db.run(QStringLiteral("SELECT (SELECT total(CNT) FROM %1) = "
                                             "(SELECT total(CNT) FROM \"qorvex:rate_question\" WHERE ID IS NOT NULL)")
                                  .arg(table));
    return totals.next() && totals.value(0).toInt() == 1;
}

void rebuildTotals(StudyDatabase &db)
{
    db.execute(QStringLiteral("DELETE FROM %1").arg(table));
    for (const QString &statement : fromHistory(QStringLiteral("true")))
        db.execute(statement);
}

qint64 dueCount(StudyDatabase &db, const QDate &today)
{
    QSqlQuery count = db.run(QStringLiteral("SELECT count(*) FROM %1 r JOIN Qorvex q ON q.ID = r.ID "
                                            "WHERE r.DUE_DATE <= :today")
                                 .arg(table),
                             {{QStringLiteral("today"), today.toString(Qt::ISODate)}});
    return count.next() ? count.value(0).toLongLong() : 0;
}

std::optional<QDate> nextDueAfter(StudyDatabase &db, const QDate &today)
{
    QSqlQuery next = db.run(QStringLiteral("SELECT min(r.DUE_DATE) FROM %1 r JOIN Qorvex q ON q.ID = r.ID "
                                           "WHERE r.DUE_DATE > :today")
                                .arg(table),
                            {{QStringLiteral("today"), today.toString(Qt::ISODate)}});
    if (!next.next() || next.value(0).isNull())
        return std::nullopt;
    return QDate::fromString(next.value(0).toString(), Qt::ISODate);
}

BoundStatement dueQuestions(const QDate &today)
{
    return {QStringLiteral("SELECT q.* FROM \"qorvex:question\" q JOIN %1 r ON r.ID = q.ID WHERE r.DUE_DATE <= :today "
                           "ORDER BY r.DUE_DATE, (r.CNT - r.MIS) * 1.0 / r.CNT, q.ID")
                .arg(table),
            {{QStringLiteral("today"), today.toString(Qt::ISODate)}}};
}

}  // namespace ReviewSchedule
