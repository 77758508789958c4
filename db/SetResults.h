#pragma once

#include "db/SelectionStatements.h"

#include <QList>
#include <QString>

class StudyDatabase;

// How a set went: the latest answer to each of its questions given since the set was started.
namespace SetResults {

struct Answer {
    qint64 id = 0;
    bool right = false;
    int seconds = 0;  // the answer time
    QString keyword;
};

// In the set's order; a question not answered since the start is left out.
QList<Answer> latestAnswers(StudyDatabase &db, const QList<qint64> &ids, qint64 sinceHistoryRow);

// The ids as one bound JSON array: any number of them, in their order, without pasting any.
QString idList(const QList<qint64> &ids);

// A set of exactly these questions, in this order.
BoundStatement questionsInOrder(const QList<qint64> &ids);

}  // namespace SetResults
