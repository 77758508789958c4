#pragma once

#include "db/StudyDatabase.h"

#include <QDate>
#include <QString>

// One statement with the values bound to it.
struct BoundStatement {
    QString text;
    Bindings bindings;
};

// The statements with which the menu's panels choose the current question set. Each takes the
// chosen radio items (0-based, in caption order) and, where there is one, the value control's text.
namespace SelectionStatements {

enum class Scope { MajorCategory, MiddleCategory, Exam, QuestionText };

// Answer status items: 0 never answered, 1 wrong at the last answer, 2 checked, 3 all.
BoundStatement allQuestions(int status);
BoundStatement byScope(Scope scope, const QString &value, int status);

// Wrong at the last answer, by days before today: 0, 1, 2, 3–7, 8–14, 15 and more.
BoundStatement wrongByDay(int band, const QDate &today);
// Correct rate over the whole history: 0, (0,20), [20,40), [40,60), [60,80), [80,100].
BoundStatement byRateBand(int band);
// Exactly countItem + 1 wrong (or correct) answers in the whole history; the last item is 8 or more.
BoundStatement byAnswerCount(bool correct, int countItem);
// A fresh random draw of 25, 50, 75 or 100 from all, the ever-wrong or the never-answered questions.
BoundStatement randomDraw(int pool, int sizeItem);

// The points list: every question, or one middle category, by answer status.
BoundStatement pointsOfAll(int status);
BoundStatement pointsOfCategory(const QString &category, int status);

}  // namespace SelectionStatements
