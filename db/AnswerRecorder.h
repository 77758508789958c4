#pragma once

#include <QString>

class Clock;
class QDateTime;
class StudyDatabase;
class TableSet;

// What the answer tab shows when "解答" is pressed: the texts of its edits and the judgement.
struct AnswerShown {
    QString id;
    QString examName;
    QString number;
    QString category;
    QString categoryNumber;
    QString categoryMain;
    QString keyword;
    QString choice;
    QString judgement;  // the right or the wrong mark
    QString timer;      // "hh:mm:ss" as the timer display shows it
};

// Stores answers and check marks on the question rows and in the answer history.
class AnswerRecorder {
public:
    AnswerRecorder(StudyDatabase &db, TableSet &history, const Clock &clock);

    // The judgement, the date and the history row are stored together or not at all.
    void recordAnswer(const AnswerShown &answer);
    // The same inside a transaction the caller holds, at the given moment: for answers stored
    // together with others (the mock exam's submit). The caller then fetches the history's new rows.
    void writeAnswer(const AnswerShown &answer, const QDateTime &at);
    void recordCheckMark(const QString &idText, const QString &mark);

private:
    StudyDatabase &m_db;
    TableSet &m_history;
    const Clock &m_clock;
};
