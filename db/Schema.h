#pragma once

#include <QtGlobal>
#include <functional>

class Progress;
class StudyDatabase;

namespace Schema {

// Creates the three tables of a new database file. Only the bank tool makes new files.
void create(StudyDatabase &db);

// Brings a file up to what the program reads, at every start:
// - the question table with its figures last, and the view "qorvex:question" of its rows without
//   the figures, which sets load by id when shown;
// - the running totals behind the correct-rate views: one row per group of the answer history
//   (question, middle category, exam, answer date), kept up to date by triggers in the same
//   transaction as each history row, rebuilt from the history when they do not add up to it, so
//   every view shows what a grouping of the whole history gives.
// A file that lacks the tables or columns the program reads is refused before anything is written
// to it. Rebuilding the totals of a long history reports its progress.
void upgrade(StudyDatabase &db, Progress &progress);
// The same, with nobody watching.
void upgrade(StudyDatabase &db);

// Refuses a file that lacks the tables or columns the program reads, changing nothing.
void requireStudyTables(StudyDatabase &db);

// Many answers at once (an import): the running totals wait while append() writes them, then count
// them all together. Inside the caller's transaction. Returns the history's last rowid before them.
qint64 appendInBulk(StudyDatabase &db, const std::function<void()> &append);

}  // namespace Schema
