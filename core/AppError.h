#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the program: what the engine, a conversion or a file operation reported,
// in its own words. Handlers let it reach their guard, which shows it in the error box.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
