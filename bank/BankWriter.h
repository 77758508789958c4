#pragma once

#include "bank/BankSource.h"
#include "bank/SubjectBSource.h"
#include "db/BankUpdate.h"

#include <QByteArray>

// Renders an SVG figure to PNG at its natural size. Throws AppError when the file is not usable.
QByteArray renderFigure(const QString &svgPath);

// Writes the bank into the database file: creates the file and its tables when there is none,
// inserts new questions and updates the bank's columns of existing ones by id. The user's
// judgements, check marks, study dates, history and run log are never touched. Every figure is
// rendered before the file is opened, so a bad source leaves the database as it was. The stamp
// records which bank the file now holds (none is recorded when it is empty). The 科目B questions go
// into their own table, each with its program completed by its key for the trace.
void writeBank(const QVector<BankQuestion> &bank, const QString &dbPath, const BankUpdate::Stamp &stamp = {},
               const QVector<SubjectBQuestion> &subjectB = {});
