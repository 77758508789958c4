#include "answering/AnswerTimer.h"

#include "core/Clock.h"

#include <QLineEdit>

namespace {
const QColor green(0, 128, 0);
const QColor orange(247, 80, 0);
}  // namespace

AnswerTimer::AnswerTimer(QLineEdit *display, const Clock &clock, QObject *parent)
    : QObject(parent), m_display(display), m_clock(clock)
{
    setObjectName(QStringLiteral("answerTimer"));
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &AnswerTimer::Timer1Timer);
}

void AnswerTimer::setColor(const QColor &color)
{
    QPalette p = m_display->palette();
    p.setColor(QPalette::Text, color);
    m_display->setPalette(p);
}

// The display keeps its text until the next tick shows the new time.
void AnswerTimer::start()
{
    setColor(green);
    m_startedMs = m_clock.steadyMs();
    Timer1.start();
}

void AnswerTimer::stop()
{
    Timer1.stop();
}

void AnswerTimer::Timer1Timer()
{
    // Whole days drop out, so the display wraps after 24 hours; fractions of a second are cut off.
    const qint64 elapsedMs = m_clock.steadyMs() - m_startedMs;
    const QTime elapsed = QTime(0, 0).addMSecs(int(((elapsedMs % 86400000) + 86400000) % 86400000));
    m_display->setText(elapsed.toString(QStringLiteral("HH:mm:ss")));
    // As the usage tab says: orange from 00:01:30; it stays orange until the next start.
    if (elapsed.minute() >= 1 && elapsed.second() >= 30)
        setColor(orange);
}
