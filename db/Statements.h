#pragma once

#include <QString>

// Table names; the child tables keep the colon of their names, so statements quote them.
namespace Tables {
inline const QString questions = QStringLiteral("Qorvex");
inline const QString history = QStringLiteral("qorvex:qvrecord");
inline const QString runLog = QStringLiteral("qorvex:gcount");
}  // namespace Tables

// Every statement text of the program. Outside values are always bound, never pasted in. Question
// rows are read from "qorvex:question", the question table without its figures.
namespace Statements {
inline const QString allQuestions = QStringLiteral("select * from \"qorvex:question\"");
inline const QString pointsAtStart =
    QStringLiteral("select * from \"qorvex:question\" order by category_number,keyword,id");

inline const QString recordJudgement = QStringLiteral("update Qorvex set hantei=:nowhantei where id=:nowid");
inline const QString recordStudyDate = QStringLiteral("update Qorvex set study_date=:nowstudy_date where id=:nowid");
inline const QString recordCheckMark = QStringLiteral("update Qorvex set ckmark=:nowckmark where id=:nowid");

// Per middle category: questions, answered ones and correct ones by their latest judgement
// (:right, :wrong). Every question counts in its group, so the groups add up to the totals.
inline const QString categoryCounts = QStringLiteral(
    "SELECT category, count(*) as questions, count(case when hantei=:right or hantei=:wrong then 1 end) as answered, "
    "count(case when hantei=:right then 1 end) as correct FROM qorvex group by category");

// Correct rates over the whole history, read from its running totals (ANS = count(id),
// MIS = sum(mis) of each group). The per-question rate stays unrounded; the others are rounded
// half away from zero, as whole numbers.
inline const QString questionRatesAtStart = QStringLiteral(
    "SELECT ID as id,EXAM_NAME as exam_name,NUMBER as number,CATEGORY as category,KEYWORD as keyword,ANS as ansa,"
    "(ANS-MIS) as coa,MIS as misa,(1-cast(MIS as real)/ANS)*100 as corate FROM \"qorvex:rate_question\" "
    "order by corate,coa,category,keyword,id");
inline const QString questionRatesAfterAnswer = QStringLiteral(
    "SELECT ID as id,EXAM_NAME as exam_name,NUMBER as number,CATEGORY as category,KEYWORD as keyword,ANS as ansa,"
    "(ANS-MIS) as coa,MIS as misa,(1-cast(MIS as real)/ANS)*100 as corate FROM \"qorvex:rate_question\" "
    "order by corate,coa,category,id");
inline const QString categoryRates =
    QStringLiteral("SELECT category_number,category_main,CATEGORY as category,ANS as ansa,(ANS-MIS) as coa,MIS as misa,"
                   "cast(round((1-cast(MIS as real)/ANS)*100) as integer) as corate FROM \"qorvex:rate_category\" "
                   "order by category_number");
inline const QString examRates = QStringLiteral(
    "SELECT EXAM_NAME as exam_name,ANS as ansa,(ANS-MIS) as coa,MIS as misa,"
    "cast(round((1-cast(MIS as real)/ANS)*100) as integer) as corate FROM \"qorvex:rate_exam\" order by exam_name");
inline const QString dateRates = QStringLiteral(
    "SELECT STUDY_DATE as study_date,ANS as ansc,(ANS-MIS) as correctc,MIS as misc,"
    "cast(round((cast(ANS-MIS as real)/ANS)*100) as integer) as crate,70 as pass FROM \"qorvex:rate_date\" "
    "order by study_date");

// Study minutes per end date of the completed runs.
inline const QString studyMinutes = QStringLiteral("SELECT study_date,total(study_sec)/60 as studymin FROM "
                                                   "\"qorvex:gcount\" where study_sec is not null group by study_date");

inline const QString questionById = QStringLiteral("SELECT * FROM \"qorvex:question\" WHERE id=:id ");
}  // namespace Statements
