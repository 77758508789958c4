#pragma once

#include "db/QuerySet.h"

#include <QObject>

// The four correct-rate sets over the whole answer history, re-issued together.
class RateViews : public QObject {
    Q_OBJECT
public:
    enum class Form { StartUp, AfterAnswer };

    RateViews(StudyDatabase &db, QObject *parent = nullptr);

    QuerySet &questionRates() { return qryQuestCRate; }
    QuerySet &categoryRates() { return qryMcatCRate; }
    QuerySet &examRates() { return qryExamCRate; }
    QuerySet &dateRates() { return qryAnsDateCRate; }

    // Every set back on its first row, the per-date set on its last.
    void RefreshRateViews(Form form);

private:
    QuerySet qryQuestCRate;
    QuerySet qryMcatCRate;
    QuerySet qryExamCRate;
    QuerySet qryAnsDateCRate;
};
