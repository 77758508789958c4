#pragma once

#include <QString>

class Progress;
class StudyDatabase;

// Another PC's record brought into this one, without a server: its answers that this record does
// not have yet (the same question, moment and choice), each question's judgement and date following
// its latest answer across both, its check marks (added, never removed), its runs of the program
// and its 科目B answers.
// All in one transaction; importing the same file twice brings nothing the second time.
namespace RecordImport {

struct Counts {
    qint64 answers = 0;
    qint64 runs = 0;
    qint64 marks = 0;
    qint64 subjectBAnswers = 0;
    qint64 unknownQuestions = 0;  // answers to questions this bank does not have: left out
};

// The other file is checked first and read without any chance of changing it.
Counts import(StudyDatabase &db, const QString &otherPath, Progress &progress);

}  // namespace RecordImport
