#pragma once

#include <QString>

// Table names; the child tables keep the colon of their names, so statements quote them.
namespace Tables {
inline const QString questions = QStringLiteral("Qorvex");
inline const QString history = QStringLiteral("qorvex:qvrecord");
inline const QString runLog = QStringLiteral("qorvex:gcount");
}  // namespace Tables

// Every statement text of the program. Outside values are always bound, never pasted in.
namespace Statements {
inline const QString allQuestions = QStringLiteral("select * from Qorvex");
inline const QString pointsAtStart =
    QStringLiteral("select * from qorvex order by category_number,keyword,id");

inline const QString recordJudgement =
    QStringLiteral("update Qorvex set hantei=:nowhantei where id=:nowid");
inline const QString recordStudyDate =
    QStringLiteral("update Qorvex set study_date=:nowstudy_date where id=:nowid");
inline const QString recordCheckMark =
    QStringLiteral("update Qorvex set ckmark=:nowckmark where id=:nowid");

// Per middle category: questions, answered ones and correct ones by their latest judgement
// (:right, :wrong). Every question counts in its group, so the groups add up to the totals.
inline const QString categoryCounts = QStringLiteral(
    "SELECT category, count(*) as questions, count(case when hantei=:right or hantei=:wrong then 1 end) as answered, "
    "count(case when hantei=:right then 1 end) as correct FROM qorvex group by category");

inline const QString questionById = QStringLiteral("SELECT * FROM qorvex WHERE id=:id ");
}  // namespace Statements
