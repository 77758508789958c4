#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace pseudo {

// The one failure a program or a call can report: where it happened and what went wrong, in
// words for a learner. Line 0 stands for the call text rather than the program.
class Error : public std::exception {
public:
    Error(int line, const QString &message) : m_line(line), m_message(message), m_utf8(text().toUtf8()) {}

    int line() const { return m_line; }
    const QString &message() const { return m_message; }
    QString text() const
    {
        return m_line > 0 ? QStringLiteral("%1行目: %2").arg(m_line).arg(m_message)
                          : QStringLiteral("呼び出し式: %1").arg(m_message);
    }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    int m_line;
    QString m_message;
    QByteArray m_utf8;
};

}  // namespace pseudo
