#pragma once

#include <QString>

// Every column name the program reads or writes, written once. Names match without regard to case,
// as the engine matches them; the statement texts in Statements.h name them in their own SQL.
namespace Columns {

// The question table Qorvex; the answer history repeats the first seven and STUDY_DATE.
inline const QString id = QStringLiteral("ID");
inline const QString examName = QStringLiteral("EXAM_NAME");
inline const QString number = QStringLiteral("NUMBER");
inline const QString categoryMain = QStringLiteral("category_main");
inline const QString category = QStringLiteral("CATEGORY");
inline const QString categoryNumber = QStringLiteral("category_number");
inline const QString keyword = QStringLiteral("KEYWORD");
inline const QString questionText = QStringLiteral("QUEST_STATE");
inline const QString choicesText = QStringLiteral("ANSWER");
inline const QString correct = QStringLiteral("CORRECT");
inline const QString explanation = QStringLiteral("EXPLAIN_STATE");
inline const QString point = QStringLiteral("POINT");
inline const QString judgement = QStringLiteral("HANTEI");
inline const QString checkMark = QStringLiteral("CKMARK");
inline const QString studyDate = QStringLiteral("STUDY_DATE");
inline const QString questionFigure = QStringLiteral("QUEST_FIG");
inline const QString explanationFigure = QStringLiteral("EXPLAIN_FIG");

// The answer history "qorvex:qvrecord".
inline const QString givenChoice = QStringLiteral("ANS");
inline const QString answeredAt = QStringLiteral("DATE_TIME");
inline const QString wrong = QStringLiteral("MIS");
inline const QString answerTime = QStringLiteral("ans_time");
// All thirteen, in the table's order.
inline const QString historyRow = QStringLiteral(
    "EXAM_NAME, NUMBER, CATEGORY, category_number, category_main, KEYWORD, ANS, HANTEI, DATE_TIME, ID, MIS, "
    "STUDY_DATE, ans_time");

// The run log "qorvex:gcount".
inline const QString runStart = QStringLiteral("START_DATE_TIME");
inline const QString runEnd = QStringLiteral("END_DATE_TIME");
inline const QString runTime = QStringLiteral("STUDY_TIME");
inline const QString runSeconds = QStringLiteral("STUDY_SEC");
// All five, in the table's order.
inline const QString runLogRow =
    QStringLiteral("START_DATE_TIME, END_DATE_TIME, STUDY_TIME, STUDY_DATE, STUDY_SEC");

// Results of the category counts of the menu.
inline const QString categoryQuestions = QStringLiteral("questions");
inline const QString categoryAnswered = QStringLiteral("answered");
inline const QString categoryRights = QStringLiteral("correct");

// Results of the rate statements.
inline const QString answers = QStringLiteral("ansa");
inline const QString rights = QStringLiteral("coa");
inline const QString wrongs = QStringLiteral("misa");
inline const QString correctRate = QStringLiteral("corate");
inline const QString dayAnswers = QStringLiteral("ansc");
inline const QString dayRights = QStringLiteral("correctc");
inline const QString dayWrongs = QStringLiteral("misc");
inline const QString dayRate = QStringLiteral("crate");
inline const QString passLine = QStringLiteral("pass");
inline const QString studyMinutes = QStringLiteral("studymin");

}  // namespace Columns
