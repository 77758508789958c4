#include "stats/RateViews.h"

#include "db/Statements.h"

RateViews::RateViews(StudyDatabase &db, QObject *parent)
    : QObject(parent), qryQuestCRate(db, QStringLiteral("qryQuestCRate"), Statements::questionRatesAtStart, this),
      qryMcatCRate(db, QStringLiteral("qryMcatCRate"), Statements::categoryRates, this),
      qryExamCRate(db, QStringLiteral("qryExamCRate"), Statements::examRates, this),
      qryAnsDateCRate(db, QStringLiteral("qryAnsDateCRate"), Statements::dateRates, this)
{
}

void RateViews::RefreshRateViews(Form form)
{
    qryQuestCRate.issue(form == Form::StartUp ? Statements::questionRatesAtStart
                                              : Statements::questionRatesAfterAnswer);
    qryMcatCRate.issue(Statements::categoryRates);
    qryExamCRate.issue(Statements::examRates);
    qryAnsDateCRate.issue(Statements::dateRates);
    qryAnsDateCRate.last();
}
