#include "db/SubjectBStore.h"

#include "core/AppError.h"
#include "db/Marks.h"
#include "db/StoredTime.h"
#include "db/StudyDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

namespace SubjectBStore {

namespace {

const QString questions = QStringLiteral("\"qorvex:subjectb\"");
const QString answers = QStringLiteral("\"qorvex:subjectb_answer\"");
const QString columns = QStringLiteral("ID, TOPIC, KEYWORD, QUESTION, PROGRAM, CHOICES, CORRECT, TRACE_PROGRAM, "
                                       "TRACE_CALL, EXPLANATION, POINT");

QString upsert(const QString &rows)
{
    QStringList updates;
    for (const QString &column : columns.split(QStringLiteral(", ")).mid(1))
        updates << QStringLiteral("%1=excluded.%1").arg(column);
    return QStringLiteral("INSERT INTO main.%1 (%2) %3 ON CONFLICT(ID) DO UPDATE SET %4")
        .arg(questions, columns, rows, updates.join(QStringLiteral(", ")));
}

// The latest answer of each question, by its moment, then as appended.
const QString lastJudgement = QStringLiteral(
    "(SELECT a.HANTEI FROM %1 a WHERE a.ID = q.ID ORDER BY a.DATE_TIME DESC, a.rowid DESC LIMIT 1)");

}  // namespace

void createTables(StudyDatabase &db)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ID INTEGER PRIMARY KEY, TOPIC TEXT NOT NULL, "
                              "KEYWORD TEXT, QUESTION TEXT NOT NULL, PROGRAM TEXT, CHOICES TEXT NOT NULL, "
                              "CORRECT INTEGER NOT NULL, TRACE_PROGRAM TEXT, TRACE_CALL TEXT, EXPLANATION TEXT, "
                              "POINT TEXT)")
                   .arg(questions));
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ID INTEGER NOT NULL, CHOICE INTEGER NOT NULL, "
                              "HANTEI TEXT NOT NULL, ANS_TIME TEXT NOT NULL, DATE_TIME TEXT NOT NULL, "
                              "STUDY_DATE TEXT NOT NULL)")
                   .arg(answers));
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS \"qorvex:subjectb_answer:id\" ON %1 (ID, DATE_TIME)")
                   .arg(answers));
}

void write(StudyDatabase &db, const QList<Question> &list)
{
    createTables(db);
    const QString statement = upsert(QStringLiteral(
        "VALUES (:id, :topic, :keyword, :question, :program, :choices, :correct, :traceProgram, :traceCall, "
        ":explanation, :point)"));
    for (const Question &q : list)
        db.execute(statement,
                   {{QStringLiteral("id"), q.id},
                    {QStringLiteral("topic"), q.topic},
                    {QStringLiteral("keyword"), q.keyword},
                    {QStringLiteral("question"), q.question},
                    {QStringLiteral("program"), q.program},
                    {QStringLiteral("choices"),
                     QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(q.choices)).toJson(QJsonDocument::Compact))},
                    {QStringLiteral("correct"), q.correct},
                    {QStringLiteral("traceProgram"), q.traceProgram},
                    {QStringLiteral("traceCall"), q.traceCall},
                    {QStringLiteral("explanation"), q.explanation},
                    {QStringLiteral("point"), q.point}});
}

void bringIn(StudyDatabase &record)
{
    createTables(record);
    QSqlQuery present =
        record.run(QStringLiteral("SELECT count(*) FROM bank.sqlite_schema WHERE name = 'qorvex:subjectb'"));
    const bool inBank = present.next() && present.value(0).toInt() == 1;
    present.finish();
    if (inBank)
        // "WHERE true" tells the parser that ON CONFLICT belongs to the insert, not to a join.
        record.execute(upsert(QStringLiteral("SELECT %1 FROM bank.%2 WHERE true ORDER BY ID").arg(columns, questions)));
}

QList<Listed> select(StudyDatabase &db, Filter filter, const QString &topic, int count)
{
    const QString condition = filter == Filter::Topic        ? QStringLiteral("WHERE q.TOPIC = :topic")
                              : filter == Filter::Unanswered ? QStringLiteral("WHERE last IS NULL")
                              : filter == Filter::WrongLast  ? QStringLiteral("WHERE last = :wrong")
                                                             : QString();
    const QString order = filter == Filter::Random ? QStringLiteral("ORDER BY random() LIMIT :count")
                                                   : QStringLiteral("ORDER BY q.ID");
    Bindings bindings;
    if (filter == Filter::Topic)
        bindings.append({QStringLiteral("topic"), topic});
    if (filter == Filter::WrongLast)
        bindings.append({QStringLiteral("wrong"), Marks::wrong});
    if (filter == Filter::Random)
        bindings.append({QStringLiteral("count"), count});
    QSqlQuery rows = db.run(QStringLiteral("SELECT ID, TOPIC, KEYWORD, last FROM (SELECT q.ID, q.TOPIC, q.KEYWORD, "
                                           "%1 AS last FROM %2 q) q %3 %4")
                                .arg(lastJudgement.arg(answers), questions, condition, order),
                            bindings);
    QList<Listed> listed;
    while (rows.next())
        listed.append({rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toString(),
                       rows.value(3).toString()});
    return listed;
}

Question question(StudyDatabase &db, qint64 id)
{
    QSqlQuery row = db.run(QStringLiteral("SELECT %1 FROM %2 WHERE ID = :id").arg(columns, questions),
                           {{QStringLiteral("id"), id}});
    if (!row.next())
        throw AppError(QStringLiteral("科目Bの問題 %1 はありません").arg(id));
    Question q;
    q.id = row.value(0).toLongLong();
    q.topic = row.value(1).toString();
    q.keyword = row.value(2).toString();
    q.question = row.value(3).toString();
    q.program = row.value(4).toString();
    for (const QJsonValue &choice : QJsonDocument::fromJson(row.value(5).toString().toUtf8()).array())
        q.choices << choice.toString();
    q.correct = row.value(6).toInt();
    q.traceProgram = row.value(7).toString();
    q.traceCall = row.value(8).toString();
    q.explanation = row.value(9).toString();
    q.point = row.value(10).toString();
    return q;
}

void recordAnswer(StudyDatabase &db, qint64 id, int choice, bool right, qint64 answerMs, const QDateTime &at)
{
    StudyDatabase::Transaction transaction(db);
    db.execute(QStringLiteral("INSERT INTO %1 (ID, CHOICE, HANTEI, ANS_TIME, DATE_TIME, STUDY_DATE) "
                              "VALUES (:id, :choice, :hantei, :time, :at, :day)")
                   .arg(answers),
               {{QStringLiteral("id"), id},
                {QStringLiteral("choice"), choice},
                {QStringLiteral("hantei"), right ? Marks::right : Marks::wrong},
                {QStringLiteral("time"), StoredTime::timeOfDay(QTime(0, 0).addMSecs(int(qMin<qint64>(answerMs, 86'399'000))))},
                {QStringLiteral("at"), StoredTime::dateTime(at)},
                {QStringLiteral("day"), StoredTime::date(at.date())}});
    transaction.commit();
}

}  // namespace SubjectBStore
