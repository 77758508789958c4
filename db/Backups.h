#pragma once

#include "db/StudyDatabase.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

class Progress;

// Copies of the record in backups/ beside the database file, made with the engine's online backup
// (never a plain copy of a file in use), checked before they count, the newest 30 kept.
namespace Backups {

constexpr int kept = 30;

struct File {
    QString path;
    QDateTime madeAt;
    qint64 bytes = 0;
    qint64 answers = -1;  // -1: the file could not be read
};

QString folder(const QString &dbPath);
// backups/Qorvex-20261214-093000.nx1; a second that already has its backup takes the next one.
QString pathFor(const QString &dbPath, const QDateTime &at);
// Newest first, each with its number of answers.
QList<File> list(const QString &dbPath);
bool madeOn(const QString &dbPath, const QDate &day);
// Deletes all but the newest `count`.
void keepNewest(const QString &dbPath, int count = kept);
// A consistent copy of the open database into backups/, at once; returns its path.
QString makeNow(StudyDatabase &db, const QDateTime &at, Progress &progress);

// Refuses, with a message that says why, a file that is not a sound study database: read-only, it
// must pass the engine's integrity check and hold the program's tables.
void checkStudyFile(const QString &path);

// The start-up backup: a step at a time from the event loop, so that the window answers at once
// and no answer waits for more than one step; a failure is reported, never thrown.
class InSteps : public QObject {
    Q_OBJECT
public:
    InSteps(StudyDatabase &db, const QDateTime &at, QObject *parent = nullptr);
    ~InSteps() override;
    void start();
    // The rest of the copy at once: before other work on the database that must not be interleaved
    // with it. A failure is reported as in steps.
    void finishNow();
    bool isRunning() const { return m_copy != nullptr; }

signals:
    void finished(const QString &path);
    void failed(const QString &message);

private:
    // False once every page is copied, or the copy failed.
    bool step();
    void stepLater();
    void completed();

    StudyDatabase &m_db;
    QString m_target;
    QString m_dbPath;
    std::unique_ptr<StudyDatabase::Copy> m_copy;
    std::unique_ptr<QThread> m_completing;
    QString m_failure;
};

}  // namespace Backups
