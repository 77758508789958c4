#include "db/Backups.h"

#include "core/AppError.h"
#include "core/Progress.h"
#include "db/Schema.h"
#include "db/StudyDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

namespace Backups {

namespace {

const QString stampFormat = QStringLiteral("yyyyMMdd-HHmmss");

QFileInfoList backupFiles(const QString &dbPath)
{
    const QFileInfo db(dbPath);
    // Any one character where the stamp has a digit.
    QString stamp = stampFormat;
    stamp.replace(QRegularExpression(QStringLiteral("[yMdHms]")), QStringLiteral("?"));
    // Oldest first: the stamp in the name sorts as the time does.
    return QDir(folder(dbPath))
        .entryInfoList({QStringLiteral("%1-%2.%3").arg(db.completeBaseName(), stamp, db.suffix())}, QDir::Files,
                       QDir::Name);
}

QDateTime stampOf(const QFileInfo &file)
{
    return QDateTime::fromString(file.completeBaseName().right(stampFormat.size()), stampFormat);
}

}  // namespace

QString folder(const QString &dbPath)
{
    return QFileInfo(dbPath).dir().filePath(QStringLiteral("backups"));
}

QString pathFor(const QString &dbPath, const QDateTime &at)
{
    const QFileInfo db(dbPath);
    QString path;
    for (QDateTime t = at; path.isEmpty() || QFileInfo::exists(path); t = t.addSecs(1))
        path = QDir(folder(dbPath)).filePath(
            QStringLiteral("%1-%2.%3").arg(db.completeBaseName(), t.toString(stampFormat), db.suffix()));
    return path;
}

QList<File> list(const QString &dbPath)
{
    QList<File> files;
    const QFileInfoList found = backupFiles(dbPath);
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        File file{it->absoluteFilePath(), stampOf(*it), it->size(), -1};
        try {
            StudyDatabase copy;
            copy.open(file.path, StudyDatabase::OpenMode::ReadOnly);
            QSqlQuery answers = copy.run(QStringLiteral("SELECT count(*) FROM \"qorvex:qvrecord\""));
            if (answers.next())
                file.answers = answers.value(0).toLongLong();
        } catch (const AppError &) {
            // Listed all the same: choosing it says what is wrong with it.
        }
        files << file;
    }
    return files;
}

bool madeOn(const QString &dbPath, const QDate &day)
{
    const QFileInfoList found = backupFiles(dbPath);
    return !found.isEmpty() && stampOf(found.constLast()).date() == day;
}

void keepNewest(const QString &dbPath, int count)
{
    const QFileInfoList found = backupFiles(dbPath);
    for (qsizetype i = 0; i + count < found.size(); ++i)
        QFile::remove(found[i].absoluteFilePath());
}

QString makeNow(StudyDatabase &db, const QDateTime &at, Progress &progress)
{
    QDir().mkpath(folder(db.filePath()));
    const QString target = pathFor(db.filePath(), at);
    db.copyTo(target, [&](qint64 done, qint64 total) { progress.advance(done, total); });
    keepNewest(db.filePath());
    return target;
}

void checkStudyFile(const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
    StudyDatabase file;
    try {
        file.open(path, StudyDatabase::OpenMode::ReadOnly);
        QSqlQuery check = file.run(QStringLiteral("PRAGMA integrity_check"));
        const QString verdict = check.next() ? check.value(0).toString() : QString();
        check.finish();
        if (verdict != QLatin1String("ok"))
            throw AppError(verdict);
        Schema::requireStudyTables(file);
    } catch (const AppError &e) {
        throw AppError(QStringLiteral("%1 は使えない学習記録です: %2").arg(name, e.message()));
    }
}

InSteps::InSteps(StudyDatabase &db, const QDateTime &at, QObject *parent)
    : QObject(parent), m_db(db), m_target(pathFor(db.filePath(), at)), m_dbPath(db.filePath())
{
}

// An unfinished copy goes with its part file; the next start-up makes the day's backup.
InSteps::~InSteps()
{
    if (m_completing)
        m_completing->wait();
}

void InSteps::start()
{
    try {
        if (!QDir().mkpath(folder(m_dbPath)))
            throw AppError(QStringLiteral("%1 を作れません").arg(QDir::toNativeSeparators(folder(m_dbPath))));
        m_copy = std::make_unique<StudyDatabase::Copy>(m_db, m_target);
    } catch (const AppError &e) {
        emit failed(e.message());
        return;
    }
    stepLater();
}

void InSteps::finishNow()
{
    while (step()) {
    }
    completed();
}

void InSteps::stepLater()
{
    QTimer::singleShot(0, this, [this] {
        if (step())
            stepLater();
    });
}

bool InSteps::step()
{
    if (!m_copy || m_completing)
        return false;
    try {
        if (!m_copy->step())
            return true;
    } catch (const AppError &e) {
        m_copy.reset();
        emit failed(e.message());
        return false;
    }
    // The check reads the whole copy: on a thread of its own, so that an answer meanwhile does not
    // wait for it. It touches only the copy.
    m_completing.reset(QThread::create([this] {
        try {
            m_copy->complete();
        } catch (const AppError &e) {
            m_failure = e.message();
        }
    }));
    connect(m_completing.get(), &QThread::finished, this, &InSteps::completed);
    m_completing->start();
    return false;
}

void InSteps::completed()
{
    if (!m_completing)
        return;
    m_completing->wait();
    m_completing.reset();
    m_copy.reset();
    if (!m_failure.isEmpty()) {
        emit failed(m_failure);
        return;
    }
    keepNewest(m_dbPath);
    emit finished(m_target);
}

}  // namespace Backups
