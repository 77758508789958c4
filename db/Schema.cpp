#include "db/Schema.h"

#include "db/StudyDatabase.h"

namespace Schema {

void create(StudyDatabase &db)
{
    db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS Qorvex ("
        "ID INTEGER PRIMARY KEY, EXAM_NAME TEXT, NUMBER INTEGER, category_main TEXT, CATEGORY TEXT, "
        "category_number INTEGER, KEYWORD TEXT, QUEST_STATE TEXT, QUEST_FIG BLOB, ANSWER TEXT, "
        "CORRECT TEXT, EXPLAIN_STATE TEXT, EXPLAIN_FIG BLOB, POINT TEXT, "
        "HANTEI TEXT, CKMARK TEXT, STUDY_DATE TEXT)"));
    // The column order is the order of the history CSV.
    db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"qorvex:qvrecord\" ("
        "EXAM_NAME TEXT, NUMBER INTEGER, CATEGORY TEXT, category_number INTEGER, category_main TEXT, "
        "KEYWORD TEXT, ANS TEXT, HANTEI TEXT, DATE_TIME TEXT, ID INTEGER, MIS INTEGER, "
        "STUDY_DATE TEXT, ans_time TEXT)"));
    db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"qorvex:gcount\" ("
        "START_DATE_TIME TEXT, END_DATE_TIME TEXT, STUDY_TIME TEXT, STUDY_DATE TEXT, STUDY_SEC INTEGER)"));
}

}  // namespace Schema
