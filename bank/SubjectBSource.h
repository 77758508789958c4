#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// One 科目B question as the bank's JSON sources hold it. An algorithm question carries its program
// with blanks (〔a〕, 〔b〕 …), what each choice fills in, and checks that the bank tool runs: the
// key must be the only choice that passes them all. A security question has no program.
struct SubjectBChoice {
    QString text;                 // as the learner reads it
    QMap<QString, QString> fill;  // blank name → text put in its place
};

// One run of the completed program and what the question text says it gives. Blanks may stand in
// the call and the expected texts too, so that "what does f(5) return?" is checked the same way.
struct SubjectBCheck {
    QString call;
    std::optional<QString> returns;
    std::optional<QStringList> output;
    QMap<QString, QString> globals;
};

struct SubjectBQuestion {
    QString file;  // the source it came from, for messages
    qint64 id = 0;
    QString topic;
    QString keyword;
    QString question;
    QString program;  // empty for a question without a program
    QVector<SubjectBChoice> choices;
    int correct = 0;  // index into choices
    QVector<SubjectBCheck> checks;
    QString traceCall;  // the run a learner steps through after answering
    QString explanation;
    QString point;
};

namespace SubjectB {

// The four groups of the syllabus, in its order.
const QStringList &topics();
// ア, イ, ウ … コ: a question has two to ten choices.
const QStringList &choiceLabels();

// The program with the given choice's texts in its blanks.
QString completed(const QString &text, const SubjectBChoice &choice);

// Reads every file under bankDir/subject-b, checks each question and runs every algorithm
// question's checks with each choice filled in. A mistake, or a key that is not the only choice
// passing every check, throws AppError naming the file, the question and the problem. No folder:
// no 科目B questions.
QVector<SubjectBQuestion> load(const QString &bankDir);

// The choices that pass every check, with why each other one fails.
struct Verdict {
    QVector<int> passing;
    QStringList failures;  // one line per failing choice
};
Verdict judge(const SubjectBQuestion &q);

}  // namespace SubjectB
