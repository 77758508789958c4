#pragma once

#include "db/SelectionStatements.h"

#include <QDate>
#include <functional>
#include <optional>

class StudyDatabase;

// When each answered question is next due for review, from its own answers: its streak is the
// number of right answers at the end of its history, at most one a day; the interval after its
// latest answer is 1 day when that answer was wrong, and 1, 3, 7, 14, 30, 60, 120 days for a streak
// of 1, 2, 3, 4, 5, 6, 7 or more. A question is due when its latest answer's date plus the interval
// is today or earlier; a question never answered is never due. Answers count in the order they were
// given (their moment), so an answer imported from another PC or stored with the clock set back
// takes its place among the others.
//
// Kept per question in "qorvex:review" by triggers in the transaction of each history row, like
// the rate totals, and rebuilt from the whole history with them.
namespace ReviewSchedule {

void createTotals(StudyDatabase &db);
// The rows of the table account for every history row with a question id.
bool totalsAddUp(StudyDatabase &db);
void rebuildTotals(StudyDatabase &db);
// Many answers at once (an import): the schedule waits while append() writes them after history row
// `before`, then the questions they belong to are computed again from their history. Inside the
// caller's transaction.
void appendInBulk(StudyDatabase &db, qint64 before, const std::function<void()> &append);

// The number of questions of the bank due today.
qint64 dueCount(StudyDatabase &db, const QDate &today);
// The earliest day after today on which a question falls due; none when nothing was answered.
std::optional<QDate> nextDueAfter(StudyDatabase &db, const QDate &today);
// The questions due today: the most overdue first, then the lower correct rate, then the id.
BoundStatement dueQuestions(const QDate &today);

}  // namespace ReviewSchedule
