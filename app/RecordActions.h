#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Clock;
class Dialogs;
class StudyDatabase;
namespace Backups {
class InSteps;
}

// The record's safety and travels, behind the ファイル menu: the day's backup at start-up, a backup
// now, a restore from a backup, another PC's record merged in, a copy written for carrying away.
// The window says how to follow a change of the record through the hooks.
class RecordActions : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> beforeReplace;  // the record is about to be replaced: end this run in it
        std::function<void()> afterReplace;   // the record was replaced: show it, and start a run in it
        std::function<void()> afterMerge;     // answers arrived: show them
    };

    RecordActions(StudyDatabase &db, Dialogs &dialogs, const Clock &clock, Hooks hooks, QObject *parent = nullptr);
    ~RecordActions() override;

    // Once a day, from the event loop, a step at a time: the window is usable meanwhile.
    void startDailyBackup();
    // The day's backup, when it is still being made, done at once.
    void finishDailyBackup();

    void backUpNow();
    void restore();
    void importRecord();
    void exportRecord();

private:
    StudyDatabase &m_db;
    Dialogs &m_dialogs;
    const Clock &m_clock;
    Hooks m_hooks;
    Backups::InSteps *m_daily = nullptr;
};
