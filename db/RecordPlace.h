#pragma once

#include <QDateTime>
#include <QString>

// Where the learner's record lives. Portable: a writable Qorvex.nx1 beside the executable (the
// build folder, a copied folder, a USB stick). Installed: the user's data folder, made at the first
// start from the bank installed with the program and brought up to date when a newer bank is
// installed.
namespace RecordPlace {

enum class Mode { Portable, Installed };

struct Place {
    Mode mode = Mode::Portable;
    QString folder;     // where Qorvex.nx1 is (or is to be)
    QString bankPath;   // the installed bank; empty in portable mode
};

// The bank an installed program brings along: share/tessaly/Qorvex.nx1 beside its bin/.
QString installedBank(const QString &programFolder);
// userFolder: the user's data folder (QStandardPaths::AppDataLocation).
Place find(const QString &programFolder, const QString &userFolder);

// Installed mode: makes the record from the bank when there is none; otherwise, when the installed
// bank is newer than the record's, backs the record up and brings the bank's questions in (one
// transaction; answers, marks, dates, history and run log untouched). Returns the path of the
// backup made first, if any. Throws AppError, leaving the record as it was.
QString prepare(const Place &place, const QDateTime &now);

// What the about box says of the place.
QString describe(Mode mode);

}  // namespace RecordPlace
