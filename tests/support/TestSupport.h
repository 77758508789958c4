#pragma once

#include "app/Clock.h"
#include "app/Dialogs.h"
#include "bank/BankSource.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class MainWindow;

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

// Dialogs that record what they were asked to show and answer the save dialog from a script. A
// progress records every step it is told of and asks to stop after cancelAfter steps (-1: never).
class ScriptedDialogs : public Dialogs {
public:
    void message(const QString &text) override { messages << text; }
    void error(const QString &text) override { errors << text; }
    QString saveFileName() override { return nextSaveFile; }
    std::unique_ptr<Progress> progress(const QString &label, bool cancellable) override;

    QStringList messages;
    QStringList errors;
    QString nextSaveFile;
    QStringList progressLabels;
    QList<QPair<qint64, qint64>> progressSteps;
    int cancelAfter = -1;
};

// A small bank: three questions over two exams and two middle categories; the first has both figures.
QVector<BankQuestion> fixtureBank(const QString &figureDir);

// A folder holding a database built from the fixture bank, and a main window opened on it.
class Fixture {
public:
    Fixture();
    ~Fixture();
    QString folder() const { return m_dir.path(); }
    QString dbPath() const;
    MainWindow &openWindow();
    MainWindow &window() { return *m_window; }

    TestClock clock;
    ScriptedDialogs dialogs;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
};

// A second connection to a database file, for checking what was stored.
QVariant storedValue(const QString &dbPath, const QString &statement);
QList<QVariantList> storedRows(const QString &dbPath, const QString &statement);

// Every question carries the judgement and study date of its latest answer, none without answers,
// and every answer belongs to a question. Empty when so; otherwise what differs.
class StudyDatabase;
QString latestAnswerMismatch(StudyDatabase &db);

// A child widget of the window found by its object name; fails the test when missing.
template <typename T>
T *child(QObject &root, const char *name)
{
    T *found = root.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}
