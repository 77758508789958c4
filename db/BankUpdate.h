#pragma once

#include <QString>

class StudyDatabase;

// The bank's part of the question table: how questions are written into a record, and which bank
// a record holds, so that an installed program can bring a newer bank into the learner's record.
// The learner's columns (judgement, check mark, study date) and every other table stay as they are.
namespace BankUpdate {

// Which bank a file holds: a digest of its sources and when it was built (UTC, ISO 8601).
struct Stamp {
    QString digest;
    QString builtAt;
    bool isEmpty() const { return digest.isEmpty(); }
};

// The statement that inserts the given rows (a VALUES list or a select of the bank's columns, in
// the order of `columns`) as new questions, or updates the bank's columns of those already there.
QString upsert(const QString &rows);
// The same for any table whose first column is its key ID, with all of its columns the bank's.
QString upsertInto(const QString &table, const QString &tableColumns, const QString &rows);
// The bank's columns of the question table, in the order upsert() takes them.
extern const QString columns;

// Of the main database, or of one attached under that name.
Stamp stampOf(StudyDatabase &db, const QString &schema = QStringLiteral("main"));
void writeStamp(StudyDatabase &db, const Stamp &stamp);
// A different bank built later than the record's (or a record that names none).
bool isNewer(const Stamp &bank, const Stamp &record);

// Brings every question of the bank file (科目A and 科目B) into the record as the bank tool writes
// them, and its stamp, in one transaction. The bank file is only read.
void bringIn(StudyDatabase &record, const QString &bankPath);

}  // namespace BankUpdate
