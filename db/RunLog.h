#pragma once

#include <QtGlobal>

class Clock;
class TableSet;

// Every run of the program as one row of the run log: appended with its start at start-up and
// completed with its end, duration, end date and seconds when the program ends.
class RunLog {
public:
    RunLog(TableSet &runs, const Clock &clock);

    void start();
    // Completes this run's own row, whatever row the grid shows; once, and only after start().
    void complete();

private:
    TableSet &tblProgSCount;
    const Clock &m_clock;
    qint64 m_startMs = 0;
    qint64 m_rowId = -1;
};
