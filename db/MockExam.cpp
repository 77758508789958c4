#include "db/MockExam.h"

#include "core/AppError.h"
#include "core/Clock.h"
#include "db/AnswerRecorder.h"
#include "db/Marks.h"
#include "db/StoredTime.h"
#include "db/StudyDatabase.h"
#include "db/SubjectBStore.h"
#include "db/TableSet.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

namespace MockExam {

namespace {

const QString exams = QStringLiteral("\"qorvex:mock_exam\"");
const QString questions = QStringLiteral("\"qorvex:mock_question\"");
const QString fieldScores = QStringLiteral("\"qorvex:mock_field\"");

const char *poolKey(Pool pool)
{
    switch (pool) {
    case Pool::UnansweredFirst:
        return "unanswered";
    case Pool::WrongFirst:
        return "wrong";
    case Pool::All:
        break;
    }
    return "all";
}

Pool poolFromKey(const QString &key)
{
    for (Pool pool : {Pool::All, Pool::UnansweredFirst, Pool::WrongFirst})
        if (key == QLatin1String(poolKey(pool)))
            return pool;
    return Pool::All;
}

}  // namespace

const Kind &kind(Subject subject)
{
    static const Kind a{Subject::A,
                        QStringLiteral("科目A"),
                        {{QStringLiteral("テクノロジ系"), 1, 13, 41},
                         {QStringLiteral("マネジメント系"), 14, 16, 7},
                         {QStringLiteral("ストラテジ系"), 17, 23, 12}},
                        60,
                        90 * 60};
    static const Kind b{
        Subject::B,
        QStringLiteral("科目B"),
        {{QStringLiteral("アルゴリズムとプログラミング"), 1, 3, 16}, {QStringLiteral("情報セキュリティ"), 4, 4, 4}},
        20,
        100 * 60};
    return subject == Subject::A ? a : b;
}

QString poolName(Pool pool)
{
    switch (pool) {
    case Pool::UnansweredFirst:
        return QStringLiteral("未解答を優先");
    case Pool::WrongFirst:
        return QStringLiteral("間違えた問題を優先");
    case Pool::All:
        break;
    }
    return QStringLiteral("全ての問題");
}

void createTables(StudyDatabase &db)
{
    db.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ID INTEGER PRIMARY KEY, KIND TEXT, POOL TEXT, STATE TEXT, "
                       "STARTED_AT TEXT, ENDED_AT TEXT, LIMIT_SEC INTEGER, ELAPSED_MS INTEGER, SCORE INTEGER, "
                       "TOTAL INTEGER)")
            .arg(exams));
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (EXAM_ID INTEGER, POSITION INTEGER, QUESTION_ID INTEGER, "
                              "FIELD TEXT, CHOICE TEXT, FLAGGED INTEGER, TIME_MS INTEGER, JUDGEMENT TEXT, "
                              "PRIMARY KEY (EXAM_ID, POSITION))")
                   .arg(questions));
    db.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (EXAM_ID INTEGER, FIELD TEXT, RIGHTS INTEGER, TOTAL INTEGER)")
            .arg(fieldScores));
}

Store::Store(StudyDatabase &db, AnswerRecorder &recorder, TableSet &history, const Clock &clock, Subject subject)
    : m_db(db), m_recorder(recorder), m_history(history), m_clock(clock), m_subject(subject)
{
}

QList<qint64> Store::draw(Pool pool)
{
    const bool a = m_subject == Subject::A;
    const QString judgement = a ? QStringLiteral("hantei") : SubjectBStore::lastJudgementOf(QStringLiteral("q"));
    const QString preferred = pool == Pool::UnansweredFirst ? QStringLiteral("%1 IS NULL").arg(judgement)
                              : pool == Pool::WrongFirst    ? QStringLiteral("%1 = :wrong").arg(judgement)
                                                            : QStringLiteral("0");
    const QString table = a ? QStringLiteral("Qorvex") : QStringLiteral("\"qorvex:subjectb\"");
    const QString number = a ? QStringLiteral("category_number") : SubjectBStore::topicNumber();
    QList<qint64> ids;
    QStringList missing;
    for (const Field &field : kind().fields) {
        QSqlQuery drawn = m_db.run(QStringLiteral("SELECT ID FROM %1 q WHERE %2 BETWEEN :first AND :last "
                                                  "ORDER BY CASE WHEN %3 THEN 0 ELSE 1 END, random() LIMIT :count")
                                       .arg(table, number, preferred),
                                   {{QStringLiteral("first"), field.firstCategory},
                                    {QStringLiteral("last"), field.lastCategory},
                                    {QStringLiteral("count"), field.count},
                                    {QStringLiteral("wrong"), Marks::wrong}});
        int found = 0;
        while (drawn.next()) {
            ids << drawn.value(0).toLongLong();
            ++found;
        }
        if (found < field.count)
            missing << QStringLiteral("%1は%2問").arg(field.name).arg(found);
    }
    if (!missing.isEmpty()) {
        QStringList needed;
        for (const Field &field : kind().fields)
            needed << QStringLiteral("%1 %2問").arg(field.name).arg(field.count);
        throw AppError(QStringLiteral("%1模擬試験には %2 が必要ですが、問題集には %3 しかありません。")
                           .arg(m_subject == Subject::B ? QStringLiteral("科目Bの") : QString(),
                                needed.join(QStringLiteral("、")), missing.join(QStringLiteral("、"))));
    }
    return ids;
}

QString Store::kindKey() const
{
    return m_subject == Subject::A ? QStringLiteral("A") : QStringLiteral("B");
}

Attempt Store::start(Pool pool)
{
    const QList<qint64> ids = draw(pool);
    Attempt attempt;
    attempt.pool = pool;
    attempt.startedAt = m_clock.now();
    StudyDatabase::Transaction transaction(m_db);
    QSqlQuery made =
        m_db.run(QStringLiteral("INSERT INTO %1 (KIND, POOL, STATE, STARTED_AT, LIMIT_SEC, ELAPSED_MS, TOTAL) "
                                "VALUES (:kind, :pool, 'running', :start, :limit, 0, :total) RETURNING ID")
                     .arg(exams),
                 {{QStringLiteral("kind"), kindKey()},
                  {QStringLiteral("pool"), QString::fromLatin1(poolKey(pool))},
                  {QStringLiteral("start"), StoredTime::dateTime(attempt.startedAt)},
                  {QStringLiteral("limit"), kind().limitSeconds},
                  {QStringLiteral("total"), kind().questionCount}});
    made.next();
    attempt.id = made.value(0).toLongLong();
    made.finish();
    int position = 0;
    for (const Field &field : kind().fields)
        for (int i = 0; i < field.count; ++i) {
            ++position;
            const qint64 id = ids[position - 1];
            m_db.execute(
                QStringLiteral("INSERT INTO %1 (EXAM_ID, POSITION, QUESTION_ID, FIELD, CHOICE, FLAGGED, TIME_MS) "
                               "VALUES (:exam, :position, :id, :field, '', 0, 0)")
                    .arg(questions),
                {{QStringLiteral("exam"), attempt.id},
                 {QStringLiteral("position"), position},
                 {QStringLiteral("id"), id},
                 {QStringLiteral("field"), field.name}});
            attempt.items.append({position, id, field.name, QString(), false, 0});
        }
    transaction.commit();
    return attempt;
}

std::optional<Attempt> Store::unfinished()
{
    QSqlQuery exam = m_db.run(QStringLiteral("SELECT ID, POOL, STARTED_AT, ELAPSED_MS FROM %1 WHERE KIND = :kind "
                                             "AND STATE IN ('running', 'suspended') ORDER BY ID DESC LIMIT 1")
                                  .arg(exams),
                              {{QStringLiteral("kind"), kindKey()}});
    if (!exam.next())
        return std::nullopt;
    Attempt attempt;
    attempt.id = exam.value(0).toLongLong();
    attempt.pool = poolFromKey(exam.value(1).toString());
    attempt.startedAt = QDateTime::fromString(exam.value(2).toString(), Qt::ISODate);
    attempt.elapsedMs = exam.value(3).toLongLong();
    exam.finish();
    QSqlQuery items = m_db.run(QStringLiteral("SELECT POSITION, QUESTION_ID, FIELD, CHOICE, FLAGGED, TIME_MS FROM %1 "
                                              "WHERE EXAM_ID = :exam ORDER BY POSITION")
                                   .arg(questions),
                               {{QStringLiteral("exam"), attempt.id}});
    while (items.next())
        attempt.items.append({items.value(0).toInt(), items.value(1).toLongLong(), items.value(2).toString(),
                              items.value(3).toString(), items.value(4).toBool(), items.value(5).toLongLong()});
    return attempt;
}

void Store::saveChoice(qint64 exam, int position, const QString &choice)
{
    m_db.execute(
        QStringLiteral("UPDATE %1 SET CHOICE = :choice WHERE EXAM_ID = :exam AND POSITION = :position").arg(questions),
        {{QStringLiteral("choice"), choice}, {QStringLiteral("exam"), exam}, {QStringLiteral("position"), position}});
}

void Store::saveFlag(qint64 exam, int position, bool flagged)
{
    m_db.execute(
        QStringLiteral("UPDATE %1 SET FLAGGED = :flag WHERE EXAM_ID = :exam AND POSITION = :position").arg(questions),
        {{QStringLiteral("flag"), flagged ? 1 : 0},
         {QStringLiteral("exam"), exam},
         {QStringLiteral("position"), position}});
}

void Store::saveTimes(qint64 exam, int position, qint64 questionMs, qint64 elapsedMs)
{
    StudyDatabase::Transaction transaction(m_db);
    m_db.execute(
        QStringLiteral("UPDATE %1 SET TIME_MS = :ms WHERE EXAM_ID = :exam AND POSITION = :position").arg(questions),
        {{QStringLiteral("ms"), questionMs}, {QStringLiteral("exam"), exam}, {QStringLiteral("position"), position}});
    m_db.execute(QStringLiteral("UPDATE %1 SET ELAPSED_MS = :ms WHERE ID = :exam").arg(exams),
                 {{QStringLiteral("ms"), elapsedMs}, {QStringLiteral("exam"), exam}});
    transaction.commit();
}

void Store::suspend(qint64 exam, qint64 elapsedMs)
{
    m_db.execute(QStringLiteral("UPDATE %1 SET STATE = 'suspended', ELAPSED_MS = :ms WHERE ID = :exam").arg(exams),
                 {{QStringLiteral("ms"), elapsedMs}, {QStringLiteral("exam"), exam}});
}

void Store::abandon(qint64 exam)
{
    m_db.execute(QStringLiteral("UPDATE %1 SET STATE = 'abandoned' WHERE ID = :exam").arg(exams),
                 {{QStringLiteral("exam"), exam}});
}

Result Store::submit(const Attempt &attempt)
{
    struct Question {
        AnswerShown shown;
        QString correct;
    };
    QHash<qint64, Question> bank;
    const QString lookup =
        m_subject == Subject::A
            ? QStringLiteral("SELECT q.ID, q.CORRECT, q.EXAM_NAME, q.NUMBER, q.CATEGORY, q.category_number, "
                             "q.category_main, q.KEYWORD FROM Qorvex q JOIN %1 m ON m.QUESTION_ID = q.ID "
                             "WHERE m.EXAM_ID = :exam")
            : QStringLiteral("SELECT q.ID, substr(:labels, q.CORRECT + 1, 1) FROM \"qorvex:subjectb\" q JOIN %1 m "
                             "ON m.QUESTION_ID = q.ID WHERE m.EXAM_ID = :exam");
    Bindings bindings{{QStringLiteral("exam"), attempt.id}};
    if (m_subject == Subject::B)
        bindings.append({QStringLiteral("labels"), Marks::subjectBChoices.join(QString())});
    QSqlQuery rows = m_db.run(lookup.arg(questions), bindings);
    while (rows.next()) {
        Question question;
        question.correct = rows.value(1).toString();
        if (m_subject == Subject::A) {
            question.shown.id = rows.value(0).toString();
            question.shown.examName = rows.value(2).toString();
            question.shown.number = rows.value(3).toString();
            question.shown.category = rows.value(4).toString();
            question.shown.categoryNumber = rows.value(5).toString();
            question.shown.categoryMain = rows.value(6).toString();
            question.shown.keyword = rows.value(7).toString();
        }
        bank.insert(rows.value(0).toLongLong(), question);
    }
    rows.finish();

    Result result;
    result.id = attempt.id;
    result.pool = attempt.pool;
    result.startedAt = attempt.startedAt;
    result.endedAt = m_clock.now();
    result.durationSec = attempt.elapsedMs / 1000;
    result.total = int(attempt.items.size());
    for (const Field &field : kind().fields)
        result.fields.append({field.name, 0, 0});

    StudyDatabase::Transaction transaction(m_db);
    for (const Item &item : attempt.items) {
        const auto question = bank.constFind(item.questionId);
        const bool right = question != bank.constEnd() && !item.choice.isEmpty() && item.choice == question->correct;
        for (FieldScore &score : result.fields)
            if (score.field == item.field) {
                ++score.total;
                score.rights += right ? 1 : 0;
            }
        result.rights += right ? 1 : 0;
        // Unanswered questions count as wrong and leave no answer behind.
        if (item.choice.isEmpty() || question == bank.constEnd())
            continue;
        if (m_subject == Subject::A) {
            AnswerShown shown = question->shown;
            shown.choice = item.choice;
            shown.judgement = right ? Marks::right : Marks::wrong;
            shown.timer = StoredTime::answerTime(item.timeMs);
            m_recorder.writeAnswer(shown, result.endedAt);
        } else {
            SubjectBStore::writeAnswer(m_db, item.questionId, int(Marks::subjectBChoices.indexOf(item.choice)), right,
                                       item.timeMs, result.endedAt);
        }
        m_db.execute(QStringLiteral("UPDATE %1 SET JUDGEMENT = :mark WHERE EXAM_ID = :exam AND POSITION = :position")
                         .arg(questions),
                     {{QStringLiteral("mark"), right ? Marks::right : Marks::wrong},
                      {QStringLiteral("exam"), attempt.id},
                      {QStringLiteral("position"), item.position}});
    }
    for (const FieldScore &score : std::as_const(result.fields))
        m_db.execute(
            QStringLiteral("INSERT INTO %1 (EXAM_ID, FIELD, RIGHTS, TOTAL) VALUES (:exam, :field, :rights, :total)")
                .arg(fieldScores),
            {{QStringLiteral("exam"), attempt.id},
             {QStringLiteral("field"), score.field},
             {QStringLiteral("rights"), score.rights},
             {QStringLiteral("total"), score.total}});
    m_db.execute(QStringLiteral("UPDATE %1 SET STATE = 'submitted', ENDED_AT = :end, ELAPSED_MS = :ms, SCORE = :score "
                                "WHERE ID = :exam")
                     .arg(exams),
                 {{QStringLiteral("end"), StoredTime::dateTime(result.endedAt)},
                  {QStringLiteral("ms"), attempt.elapsedMs},
                  {QStringLiteral("score"), result.rights},
                  {QStringLiteral("exam"), attempt.id}});
    transaction.commit();
    if (m_subject == Subject::A)
        m_history.fetchAppended();
    return result;
}

QList<Result> Store::results()
{
    QList<Result> list;
    QSqlQuery exam = m_db.run(QStringLiteral("SELECT ID, POOL, STARTED_AT, ENDED_AT, ELAPSED_MS, SCORE, TOTAL FROM %1 "
                                             "WHERE KIND = :kind AND STATE = 'submitted' ORDER BY ID")
                                  .arg(exams),
                              {{QStringLiteral("kind"), kindKey()}});
    QHash<qint64, int> at;
    while (exam.next()) {
        Result r;
        r.id = exam.value(0).toLongLong();
        r.pool = poolFromKey(exam.value(1).toString());
        r.startedAt = QDateTime::fromString(exam.value(2).toString(), Qt::ISODate);
        r.endedAt = QDateTime::fromString(exam.value(3).toString(), Qt::ISODate);
        r.durationSec = exam.value(4).toLongLong() / 1000;
        r.rights = exam.value(5).toInt();
        r.total = exam.value(6).toInt();
        at.insert(r.id, int(list.size()));
        list.append(r);
    }
    exam.finish();
    QSqlQuery scores =
        m_db.run(QStringLiteral("SELECT EXAM_ID, FIELD, RIGHTS, TOTAL FROM %1 ORDER BY rowid").arg(fieldScores));
    while (scores.next())
        if (const auto i = at.constFind(scores.value(0).toLongLong()); i != at.constEnd())
            list[*i].fields.append({scores.value(1).toString(), scores.value(2).toInt(), scores.value(3).toInt()});
    return list;
}

}  // namespace MockExam
