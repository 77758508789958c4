#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

// A copy of this program in one of its worker modes; complete lines of its output, as they come.
class Worker {
public:
    explicit Worker(const QStringList &arguments)
    {
        m_process.start(QCoreApplication::applicationFilePath(), arguments);
        m_process.waitForStarted();
    }
    ~Worker()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QProcess &process() { return m_process; }
    // Waits up to ms for output; returns the complete lines that arrived.
    QStringList lines(int ms)
    {
        if (!m_process.canReadLine() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(ms);
        QStringList got;
        while (m_process.canReadLine())
            got << QString::fromUtf8(m_process.readLine()).chopped(1);
        return got;
    }
    // Waits for a line starting with prefix; false when the worker ended or the time ran out.
    bool waitFor(const QString &prefix, QStringList &seen, int ms = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            const QStringList got = lines(50);
            seen << got;
            for (const QString &line : got)
                if (line.startsWith(prefix))
                    return true;
            if (got.isEmpty() && m_process.state() != QProcess::Running)
                return false;
        }
        return false;
    }

private:
    QProcess m_process;
};
