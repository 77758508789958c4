#include "db/SubjectBStore.h"

#include "core/AppError.h"
#include "db/BankUpdate.h"
#include "db/Marks.h"
#include "db/SetResults.h"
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
    return BankUpdate::upsertInto(QStringLiteral("main.") + questions, columns, rows);
}

}  // namespace

const QStringList &topics()
{
    static const QStringList names{QStringLiteral("プログラムの基本要素"), QStringLiteral("データ構造及びアルゴリズム"),
                                   QStringLiteral("プログラミングの諸分野への適用"),
                                   QStringLiteral("情報セキュリティ")};
    return names;
}

QString topicNumber()
{
    QStringList cases;
    for (int i = 0; i < topics().size(); ++i)
        cases << QStringLiteral("WHEN '%1' THEN %2").arg(topics()[i]).arg(i + 1);
    return QStringLiteral("(CASE TOPIC %1 END)").arg(cases.join(QLatin1Char(' ')));
}

// The latest answer of a question, by its moment, then as appended.
QString lastJudgementOf(const QString &row)
{
    return QStringLiteral(
               "(SELECT a.HANTEI FROM %1 a WHERE a.ID = %2.ID ORDER BY a.DATE_TIME DESC, a.rowid DESC LIMIT 1)")
        .arg(answers, row);
}

BoundStatement mockRowsInOrder(const QList<qint64> &ids)
{
    return {QStringLiteral("SELECT q.ID, q.QUESTION AS QUEST_STATE, "
                           "(SELECT group_concat(substr(:labels, c.key + 1, 1) || '　' || c.value, char(10)) "
                           "FROM json_each(q.CHOICES) c) AS ANSWER, json_array_length(q.CHOICES) AS CHOICE_COUNT, "
                           "q.PROGRAM, q.TOPIC AS CATEGORY, %1 AS category_number, q.KEYWORD, "
                           "substr(:labels, q.CORRECT + 1, 1) AS CORRECT, q.EXPLANATION AS EXPLAIN_STATE, q.POINT, "
                           "NULL AS QUEST_FIG, NULL AS EXPLAIN_FIG "
                           "FROM json_each(:ids) j JOIN %2 q ON q.ID = j.value ORDER BY j.key")
                .arg(topicNumber(), questions),
            {{QStringLiteral("labels"), Marks::subjectBChoices.join(QString())},
             {QStringLiteral("ids"), SetResults::idList(ids)}}};
}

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
    db.execute(
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"qorvex:subjectb_answer:id\" ON %1 (ID, DATE_TIME)").arg(answers));
}

void write(StudyDatabase &db, const QList<Question> &list)
{
    createTables(db);
    const QString statement = upsert(QStringLiteral(
        "VALUES (:id, :topic, :keyword, :question, :program, :choices, :correct, :traceProgram, :traceCall, "
        ":explanation, :point)"));
    for (const Question &q : list)
        db.execute(
            statement,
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
    if (record.hasTable(QStringLiteral("qorvex:subjectb"), QStringLiteral("bank")))
        // "WHERE true" tells the parser that ON CONFLICT belongs to the insert, not to a join.
        record.execute(upsert(QStringLiteral("SELECT %1 FROM bank.%2 WHERE true ORDER BY ID").arg(columns, questions)));
}

Merged mergeAnswers(StudyDatabase &db)
{
    Merged merged;
    // A record made before 科目B has no answers to bring.
    if (!db.hasTable(QStringLiteral("qorvex:subjectb_answer"), QStringLiteral("other")))
        return merged;
    merged.unknown = db.valueOf(QStringLiteral("SELECT count(*) FROM other.%1 WHERE ID NOT IN (SELECT ID FROM main.%2)")
                                    .arg(answers, questions))
                         .toLongLong();
    const QString arriving = QStringLiteral("FROM other.%1 o WHERE o.ID IN (SELECT ID FROM main.%2) AND NOT EXISTS "
                                            "(SELECT 1 FROM main.%1 a WHERE a.ID = o.ID AND a.DATE_TIME = o.DATE_TIME "
                                            "AND a.CHOICE = o.CHOICE)")
                                 .arg(answers, questions);
    merged.added = db.valueOf(QStringLiteral("SELECT count(*) %1").arg(arriving)).toLongLong();
    db.execute(QStringLiteral("INSERT INTO main.%1 (ID, CHOICE, HANTEI, ANS_TIME, DATE_TIME, STUDY_DATE) "
                              "SELECT o.ID, o.CHOICE, o.HANTEI, o.ANS_TIME, o.DATE_TIME, o.STUDY_DATE %2 "
                              "ORDER BY o.DATE_TIME, o.rowid")
                   .arg(answers, arriving));
    return merged;
}

QList<Listed> select(StudyDatabase &db, Filter filter, const QString &topic, int count)
{
    const QString condition = filter == Filter::Topic        ? QStringLiteral("WHERE q.TOPIC = :topic")
                              : filter == Filter::Unanswered ? QStringLiteral("WHERE last IS NULL")
                              : filter == Filter::WrongLast  ? QStringLiteral("WHERE last = :wrong")
                                                             : QString();
    const QString order =
        filter == Filter::Random ? QStringLiteral("ORDER BY random() LIMIT :count") : QStringLiteral("ORDER BY q.ID");
    Bindings bindings;
    if (filter == Filter::Topic)
        bindings.append({QStringLiteral("topic"), topic});
    if (filter == Filter::WrongLast)
        bindings.append({QStringLiteral("wrong"), Marks::wrong});
    if (filter == Filter::Random)
        bindings.append({QStringLiteral("count"), count});
    QSqlQuery rows = db.run(QStringLiteral("SELECT ID, TOPIC, KEYWORD, last FROM (SELECT q.ID, q.TOPIC, q.KEYWORD, "
                                           "%1 AS last FROM %2 q) q %3 %4")
                                .arg(lastJudgementOf(QStringLiteral("q")), questions, condition, order),
                            bindings);
    QList<Listed> listed;
    while (rows.next())
        listed.append(
            {rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toString(), rows.value(3).toString()});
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
    writeAnswer(db, id, choice, right, answerMs, at);
    transaction.commit();
}

void writeAnswer(StudyDatabase &db, qint64 id, int choice, bool right, qint64 answerMs, const QDateTime &at)
{
    db.execute(QStringLiteral("INSERT INTO %1 (ID, CHOICE, HANTEI, ANS_TIME, DATE_TIME, STUDY_DATE) "
                              "VALUES (:id, :choice, :hantei, :time, :at, :day)")
                   .arg(answers),
               {{QStringLiteral("id"), id},
                {QStringLiteral("choice"), choice},
                {QStringLiteral("hantei"), right ? Marks::right : Marks::wrong},
                {QStringLiteral("time"), StoredTime::answerTime(answerMs)},
                {QStringLiteral("at"), StoredTime::dateTime(at)},
                {QStringLiteral("day"), StoredTime::date(at.date())}});
}

}  // namespace SubjectBStore
