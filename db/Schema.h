#pragma once

class StudyDatabase;

namespace Schema {

// Creates the three tables of a new database file. Only the bank tool makes new files.
void create(StudyDatabase &db);

// The running totals behind the correct-rate views: one row per group of the answer history
// (question, middle category, exam, answer date), kept up to date by triggers in the same
// transaction as each history row. Creates them where missing and rebuilds them from the history
// when they do not add up to it, so every view shows what a grouping of the whole history gives.
void ensureRateTotals(StudyDatabase &db);

}  // namespace Schema
