#pragma once

#include "tests/support/StudyFiles.h"
#include "widgets/Dialogs.h"

#include <memory>

class MainWindow;

// Dialogs that record what they were asked to show and answer the save dialog from a script. A
// progress records every step it is told of and asks to stop after cancelAfter steps (-1: never).
class ScriptedDialogs : public Dialogs {
public:
    void message(const QString &text) override { messages << text; }
    void error(const QString &text) override { errors << text; }
    QString saveFileName() override { return nextSaveFile; }
    void information(const QString &title, const QString &richText) override { informations << title + '\n' + richText; }
    // Answers はい unless told otherwise.
    bool ask(const QString &text) override
    {
        questions << text;
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    std::unique_ptr<Progress> progress(const QString &label, bool cancellable) override;
    QString recordFileName(RecordFile, const QString &suggested) override
    {
        suggestedRecordFiles << suggested;
        return nextRecordFile;
    }
    int chooseRow(const QString &, const QString &, const QStringList &, const QList<QStringList> &rows) override
    {
        shownRows = rows;
        return nextRow;
    }

    QStringList messages;
    QStringList errors;
    QStringList informations;
    QStringList questions;
    QList<bool> answers;
    QString nextSaveFile;
    QStringList progressLabels;
    QList<QPair<qint64, qint64>> progressSteps;
    int cancelAfter = -1;
    QString nextRecordFile;
    QStringList suggestedRecordFiles;
    int nextRow = -1;
    QList<QStringList> shownRows;
};

// A folder holding a database built from the fixture bank, and a main window opened on it.
class Fixture : public FixtureFolder {
public:
    Fixture();
    ~Fixture() override;
    MainWindow &openWindow();
    MainWindow &window() { return *m_window; }

    TestClock clock;
    ScriptedDialogs dialogs;

private:
    std::unique_ptr<MainWindow> m_window;
};

// A child widget of the window found by its object name; fails the test when missing.
template <typename T>
T *child(QObject &root, const char *name)
{
    T *found = root.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}
