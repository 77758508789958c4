#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT into a normal close of the windows, so that a log-out or a stop
// from a terminal still completes the run log. Only the byte that the handler writes crosses the
// signal boundary; the closing happens in the event loop.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);

private:
    static void handle(int signal);
    void closeWindows();

    QSocketNotifier *m_notifier = nullptr;
};
