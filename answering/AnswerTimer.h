#pragma once

#include <QObject>
#include <QTimer>

class Clock;
class QLineEdit;

// Times the current question: edtTimer shows the time since the last start as "hh:mm:ss", green,
// and orange from 1 minute 30 seconds until the next start.
class AnswerTimer : public QObject {
    Q_OBJECT
public:
    AnswerTimer(QLineEdit *display, const Clock &clock, QObject *parent = nullptr);

    void start();
    void stop();
    bool isTicking() const { return Timer1.isActive(); }

public slots:
    void Timer1Timer();  // every 100 milliseconds while the timer runs

private:
    void setColor(const QColor &color);

    QLineEdit *m_display;
    const Clock &m_clock;
    QTimer Timer1;
    qint64 m_startedMs = 0;
};
