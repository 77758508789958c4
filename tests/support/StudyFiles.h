#pragma once

#include "bank/BankSource.h"
#include "core/Clock.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

// A clock that stands still until a test moves it. Time that passes moves both clocks; setting the
// wall clock moves only the wall clock, as a user or a time-zone change does.
class TestClock : public Clock {
public:
    explicit TestClock(QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0))) : m_now(now) {}
    QDateTime now() const override { return m_now; }
    qint64 steadyMs() const override { return m_steadyMs; }
    void set(const QDateTime &now) { m_now = now; }
    void advance(qint64 ms)
    {
        m_now = m_now.addMSecs(ms);
        m_steadyMs += ms;
    }

private:
    QDateTime m_now;
    qint64 m_steadyMs = 0;
};

// A small bank: three questions over two exams and two middle categories; the first has both figures.
QVector<BankQuestion> fixtureBank(const QString &figureDir);

// A temporary folder holding a database built from the fixture bank.
class FixtureFolder {
public:
    FixtureFolder();
    virtual ~FixtureFolder();
    QString folder() const { return m_dir.path(); }
    QString dbPath() const;

private:
    QTemporaryDir m_dir;
};

// A second connection to a database file, for checking what was stored.
QVariant storedValue(const QString &dbPath, const QString &statement);
QList<QVariantList> storedRows(const QString &dbPath, const QString &statement);

// What the user has stored: every row of the question state, the history and the run log.
QList<QVariantList> storedUserData(const QString &dbPath);

// The rate statements read from the running totals give exactly what grouping the whole history
// gives: the same rows, values and order. Empty when so; otherwise the first statement that differs.
QString rateTotalsMismatch(const QString &dbPath);

// Every question carries the judgement and study date of its latest answer (by its moment, then as
// appended), none without answers,
// and every answer belongs to a question. Empty when so; otherwise what differs.
class StudyDatabase;
QString latestAnswerMismatch(StudyDatabase &db);

// Permissions do not bind root: while this lives, the process acts as the user "nobody" (when it
// runs as root; otherwise it stays the user it is).
class Unprivileged {
public:
    Unprivileged();
    ~Unprivileged();
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
    bool m_dropped = false;
};
