#include "db/AnswerRecorder.h"

#include "core/AppError.h"
#include "core/Clock.h"
#include "core/NumberText.h"
#include "db/Columns.h"
#include "db/Marks.h"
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
    StudyDatabase::Transaction transaction(m_db);
    writeAnswer(answer, m_clock.now());
    transaction.commit();
    m_history.fetchAppended();
}

void AnswerRecorder::writeAnswer(const AnswerShown &answer, const QDateTime &at)
{
    // Every conversion before the first write: a bad text stops the answer with nothing stored.
    const double nowId = floatFromText(answer.id);
    const qint64 id = integerFromText(answer.id);
    const qint64 number = integerFromText(answer.number);
    const qint64 categoryNumber = integerFromText(answer.categoryNumber);
    const QTime answerTime = QTime::fromString(answer.timer, QStringLiteral("HH:mm:ss"));
    if (!answerTime.isValid())
        throw AppError(QStringLiteral("'%1' は有効な時刻ではありません").arg(answer.timer));
    const QString today = StoredTime::date(at.date());

    m_db.execute(Statements::recordJudgement,
                 {{QStringLiteral("nowhantei"), answer.judgement}, {QStringLiteral("nowid"), nowId}});
    m_db.execute(Statements::recordStudyDate,
                 {{QStringLiteral("nowstudy_date"), today}, {QStringLiteral("nowid"), nowId}});
    m_history.insert({
        {Columns::examName, answer.examName},
        {Columns::number, number},
        {Columns::category, answer.category},
        {Columns::categoryNumber, categoryNumber},
        {Columns::categoryMain, answer.categoryMain},
        {Columns::keyword, answer.keyword},
        {Columns::givenChoice, answer.choice},
        {Columns::judgement, answer.judgement},
        {Columns::answeredAt, StoredTime::dateTime(at)},
        {Columns::id, id},
        {Columns::wrong, answer.judgement == Marks::right ? 0 : 1},
        {Columns::studyDate, today},
        {Columns::answerTime, StoredTime::timeOfDay(answerTime)},
    });
}

void AnswerRecorder::recordCheckMark(const QString &idText, const QString &mark)
{
    m_db.execute(Statements::recordCheckMark,
                 {{QStringLiteral("nowckmark"), mark}, {QStringLiteral("nowid"), floatFromText(idText)}});
}
