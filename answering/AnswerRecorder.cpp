#include "answering/AnswerRecorder.h"

#include "app/Clock.h"
#include "db/AppError.h"
#include "db/Marks.h"
#include "db/NumberText.h"
#include "db/Statements.h"
#include "db/StoredTime.h"
#include "db/StudyDatabase.h"
#include "db/TableSet.h"

AnswerRecorder::AnswerRecorder(StudyDatabase &db, TableSet &history, const Clock &clock)
    : m_db(db), m_history(history), m_clock(clock)
{
}

void AnswerRecorder::recordAnswer(const AnswerShown &answer)
{
    // Every conversion before the first write: a bad text stops the answer with nothing stored.
    const double nowId = floatFromText(answer.id);
    const qint64 id = integerFromText(answer.id);
    const qint64 number = integerFromText(answer.number);
    const qint64 categoryNumber = integerFromText(answer.categoryNumber);
    const QTime answerTime = QTime::fromString(answer.timer, QStringLiteral("HH:mm:ss"));
    if (!answerTime.isValid())
        throw AppError(QStringLiteral("'%1' は有効な時刻ではありません").arg(answer.timer));
    const QDateTime now = m_clock.now();
    const QString today = StoredTime::date(now.date());

    StudyDatabase::Transaction transaction(m_db);
    m_db.execute(Statements::recordJudgement,
                 {{QStringLiteral("nowhantei"), answer.judgement}, {QStringLiteral("nowid"), nowId}});
    m_db.execute(Statements::recordStudyDate,
                 {{QStringLiteral("nowstudy_date"), today}, {QStringLiteral("nowid"), nowId}});
    m_history.insert({
        {QStringLiteral("EXAM_NAME"), answer.examName},
        {QStringLiteral("NUMBER"), number},
        {QStringLiteral("CATEGORY"), answer.category},
        {QStringLiteral("category_number"), categoryNumber},
        {QStringLiteral("category_main"), answer.categoryMain},
        {QStringLiteral("KEYWORD"), answer.keyword},
        {QStringLiteral("ANS"), answer.choice},
        {QStringLiteral("HANTEI"), answer.judgement},
        {QStringLiteral("DATE_TIME"), StoredTime::dateTime(now)},
        {QStringLiteral("ID"), id},
        {QStringLiteral("MIS"), answer.judgement == Marks::right ? 0 : 1},
        {QStringLiteral("STUDY_DATE"), today},
        {QStringLiteral("ans_time"), StoredTime::timeOfDay(answerTime)},
    });
    transaction.commit();
    m_history.fetchAppended();
}

void AnswerRecorder::recordCheckMark(const QString &idText, const QString &mark)
{
    m_db.execute(Statements::recordCheckMark,
                 {{QStringLiteral("nowckmark"), mark}, {QStringLiteral("nowid"), floatFromText(idText)}});
}
