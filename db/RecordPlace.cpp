#include "db/RecordPlace.h"

#include "core/AppError.h"
#include "core/Progress.h"
#include "db/BankUpdate.h"
#include "db/Backups.h"
#include "db/Schema.h"
#include "db/StudyDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace RecordPlace {

namespace {

// Whether this process may write there, as the user it acts as.
bool writable(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

QString installedBank(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("../share/tessaly/") + StudyDatabase::fileName());
}

Place find(const QString &programFolder, const QString &userFolder)
{
    const QString beside = QDir(programFolder).filePath(StudyDatabase::fileName());
    const QString bank = QDir::cleanPath(installedBank(programFolder));
    // Without an installed bank there is nowhere else to go: the file beside the program, as ever.
    if (!QFileInfo::exists(bank) || (QFileInfo(beside).isFile() && writable(beside) && writable(programFolder)))
        return {Mode::Portable, programFolder, QString()};
    return {Mode::Installed, userFolder, bank};
}

QString prepare(const Place &place, const QDateTime &now)
{
    if (place.mode != Mode::Installed)
        return {};
    const QString recordPath = QDir(place.folder).filePath(StudyDatabase::fileName());
    StudyDatabase bank;
    bank.open(place.bankPath, StudyDatabase::OpenMode::ReadOnly);
    if (!QFileInfo::exists(recordPath)) {
        if (!QDir().mkpath(place.folder))
            throw AppError(QStringLiteral("%1 を作れません").arg(QDir::toNativeSeparators(place.folder)));
        bank.copyTo(recordPath);
        return {};
    }
    const BankUpdate::Stamp installed = BankUpdate::stampOf(bank);
    StudyDatabase record;
    record.open(recordPath);
    if (!BankUpdate::isNewer(installed, BankUpdate::stampOf(record)))
        return {};
    Schema::upgrade(record);
    SilentProgress quietly;
    const QString backup = Backups::makeNow(record, now, quietly);
    BankUpdate::bringIn(record, place.bankPath);
    return backup;
}

QString describe(Mode mode)
{
    return mode == Mode::Portable ? QStringLiteral("ポータブル（プログラムと同じフォルダー）")
                                  : QStringLiteral("インストール（ユーザーのデータフォルダー）");
}

}  // namespace RecordPlace
