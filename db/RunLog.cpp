#include "db/RunLog.h"

#include "core/Clock.h"
#include "db/Columns.h"
#include "db/StoredTime.h"
#include "db/TableSet.h"

RunLog::RunLog(TableSet &runs, const Clock &clock) : tblProgSCount(runs), m_clock(clock) {}

void RunLog::start()
{
    m_startMs = m_clock.steadyMs();
    m_rowId = tblProgSCount.insert({{Columns::runStart, StoredTime::dateTime(m_clock.now())}});
    tblProgSCount.fetchAppended();
    tblProgSCount.last();
}

void RunLog::complete()
{
    if (m_rowId < 0)
        return;
    const qint64 rowId = m_rowId;
    m_rowId = -1;
    const QDateTime end = m_clock.now();
    // The whole duration in seconds, also past 24 hours, so the chart counts what was studied.
    const qint64 seconds = (m_clock.steadyMs() - m_startMs) / 1000;
    tblProgSCount.update(rowId, {{Columns::runEnd, StoredTime::dateTime(end)},
                                 {Columns::runTime, StoredTime::timeOfDay(QTime(0, 0).addSecs(int(seconds % 86400)))},
                                 {Columns::studyDate, StoredTime::date(end.date())},
                                 {Columns::runSeconds, seconds}});
    tblProgSCount.last();
}
