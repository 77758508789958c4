#pragma once

#include "db/StudyDatabase.h"

#include <QDate>
#include <QString>

// One statement with the values bound to it.
struct BoundStatement {
    QString text;
    Bindings bindings;
};

// The statements with which the menu's panels choose the current question set. Each takes what the
// panel's controls mean, never their place on the form, so re-ordering a form cannot change a
// statement.
namespace SelectionStatements {

enum class Scope { MajorCategory, MiddleCategory, Exam, QuestionText };
enum class AnswerStatus { NeverAnswered, WrongLastTime, Checked, All };
// Wrong at the last answer, by days before today: 0, 1, 2, 3–7, 8–14, 15 and more.
enum class WrongDays { Today, Yesterday, DayBeforeYesterday, ThreeToSeven, EightToFourteen, FifteenOrMore };
// Correct rate over the whole history: 0, (0,20), [20,40), [40,60), [60,80), [80,100].
enum class RateBand { Zero, Below20, From20, From40, From60, From80 };
enum class AnswerKind { Wrong, Right };
enum class DrawPool { All, EverWrong, NeverAnswered };

BoundStatement allQuestions(AnswerStatus status);
BoundStatement byScope(Scope scope, const QString &value, AnswerStatus status);
BoundStatement wrongByDay(WrongDays days, const QDate &today);
BoundStatement byRateBand(RateBand band);
// Exactly `times` wrong (or right) answers in the whole history; 8 means 8 or more.
BoundStatement byAnswerCount(AnswerKind kind, int times);
// A fresh random draw of `size` questions (25, 50, 75 or 100 on the menu) from the pool.
BoundStatement randomDraw(DrawPool pool, int size);

// The points list: every question, or one middle category, by answer status.
BoundStatement pointsOfAll(AnswerStatus status);
BoundStatement pointsOfCategory(const QString &category, AnswerStatus status);

}  // namespace SelectionStatements
