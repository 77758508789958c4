#pragma once

#include "db/SelectionStatements.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class StudyDatabase;

// The 科目B questions and every answer to them, in tables of their own; the question table, the
// history and the run log of 科目A are not touched.
namespace SubjectBStore {

struct Question {
    qint64 id = 0;
    QString topic;
    QString keyword;
    QString question;
    QString program;  // with its blanks, as the learner reads it; empty for a security question
    QStringList choices;
    int correct = 0;  // index into choices
    // The program with the keyed choice in its blanks, and the run a learner steps through.
    QString traceProgram;
    QString traceCall;
    QString explanation;
    QString point;
};

// What drawing a set asks for.
enum class Filter { All, Topic, Unanswered, WrongLast, Random };

// A question in a set: its id, keyword and how its latest answer went (empty: never answered).
struct Listed {
    qint64 id = 0;
    QString topic;
    QString keyword;
    QString lastJudgement;
};

// The four groups of the syllabus, in its order; the first three are the algorithm questions.
const QStringList &topics();
// The topic's place in that order, from 1, as an SQL expression over the question table's TOPIC.
QString topicNumber();

void createTables(StudyDatabase &db);
// Inserts new questions and updates existing ones by id; answers stay.
void write(StudyDatabase &db, const QList<Question> &questions);
// The 科目B questions of an attached bank ("bank") brought into the record in the same way.
void bringIn(StudyDatabase &record);

// By id; Random draws `count` at random, the rest are in id order.
QList<Listed> select(StudyDatabase &db, Filter filter, const QString &topic = {}, int count = 0);
Question question(StudyDatabase &db, qint64 id);

// One transaction: the answer with its choice (index), judgement, time taken and moment.
void recordAnswer(StudyDatabase &db, qint64 id, int choice, bool right, qint64 answerMs, const QDateTime &at);
// The same inside the caller's transaction.
void writeAnswer(StudyDatabase &db, qint64 id, int choice, bool right, qint64 answerMs, const QDateTime &at);

// The answers of an attached record ("other") that this one does not have yet (the same question,
// moment and choice), appended in the order they were given, inside the caller's transaction.
// Answers to questions this bank does not have are left out and counted.
struct Merged {
    qint64 added = 0;
    qint64 unknown = 0;
};
Merged mergeAnswers(StudyDatabase &db);

// The questions in the given order with the columns a mock exam's window reads from 科目A rows:
// the question, its choices as one text, the program, the topic as the category, the key's label.
BoundStatement mockRowsInOrder(const QList<qint64> &ids);
// The latest judgement of the question in the row "q", for drawing the preferred questions first.
QString lastJudgementOf(const QString &row);

}  // namespace SubjectBStore
