#pragma once

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>

// Every "now" of the program comes from here, so that tests can set the time.
class Clock {
public:
    virtual ~Clock() = default;
    // The wall clock: what dates and times are stored as.
    virtual QDateTime now() const = 0;
    // Milliseconds on a clock that only runs forwards: every duration is measured on it, so that
    // setting the wall clock, a time-zone change or a daylight-saving hour never makes a question
    // take a day or a run end before it began.
    virtual qint64 steadyMs() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock : public Clock {
public:
    SystemClock() { m_steady.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 steadyMs() const override { return m_steady.elapsed(); }

private:
    QElapsedTimer m_steady;
};
