#include "db/Schema.h"

#include "db/StudyDatabase.h"

#include <QSqlQuery>
#include <QStringList>

namespace Schema {

namespace {

// The figures come last: a scan that reads the judgement or the date then never walks through
// their overflow pages.
const QString questionColumns = QStringLiteral(
    "ID INTEGER PRIMARY KEY, EXAM_NAME TEXT, NUMBER INTEGER, category_main TEXT, CATEGORY TEXT, "
    "category_number INTEGER, KEYWORD TEXT, QUEST_STATE TEXT, ANSWER TEXT, CORRECT TEXT, EXPLAIN_STATE TEXT, "
    "POINT TEXT, HANTEI TEXT, CKMARK TEXT, STUDY_DATE TEXT, QUEST_FIG BLOB, EXPLAIN_FIG BLOB");
const QString textColumns = QStringLiteral(
    "ID, EXAM_NAME, NUMBER, category_main, CATEGORY, category_number, KEYWORD, QUEST_STATE, ANSWER, CORRECT, "
    "EXPLAIN_STATE, POINT, HANTEI, CKMARK, STUDY_DATE");

// A file made before the figures moved to the end gets its question table rewritten once.
void putFiguresLast(StudyDatabase &db)
{
    QSqlQuery columns = db.run(QStringLiteral("SELECT name FROM pragma_table_info('Qorvex') ORDER BY cid DESC LIMIT 2"));
    QStringList last;
    while (columns.next())
        last << columns.value(0).toString().toUpper();
    if (last == QStringList{QStringLiteral("EXPLAIN_FIG"), QStringLiteral("QUEST_FIG")})
        return;
    StudyDatabase::Transaction transaction(db);
    db.execute(QStringLiteral("DROP VIEW IF EXISTS \"qorvex:question\""));
    db.execute(QStringLiteral("CREATE TABLE \"qorvex:reordered\" (") + questionColumns + QStringLiteral(")"));
    db.execute(QStringLiteral("INSERT INTO \"qorvex:reordered\" SELECT %1, QUEST_FIG, EXPLAIN_FIG FROM Qorvex").arg(textColumns));
    db.execute(QStringLiteral("DROP TABLE Qorvex"));
    db.execute(QStringLiteral("ALTER TABLE \"qorvex:reordered\" RENAME TO Qorvex"));
    transaction.commit();
}

void createQuestionView(StudyDatabase &db)
{
    db.execute(QStringLiteral("CREATE VIEW IF NOT EXISTS \"qorvex:question\" AS SELECT %1 FROM Qorvex").arg(textColumns));
    // The category table counts judgements per category after every answer: from this index alone.
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS \"qorvex:category_hantei\" ON Qorvex (CATEGORY, HANTEI)"));
}

// One table of running totals: the history columns it groups by. Every table counts its rows
// (CNT), the answers as count(id) does (ANS) and the wrong ones as sum(mis) does (MIS).
struct RateTotals {
    const char *table;
    QStringList keys;
};

const QList<RateTotals> &rateTotals()
{
    static const QList<RateTotals> tables{
        {"qorvex:rate_question", {"ID", "EXAM_NAME", "NUMBER", "CATEGORY", "KEYWORD"}},
        {"qorvex:rate_category", {"category_number", "category_main", "CATEGORY"}},
        {"qorvex:rate_exam", {"EXAM_NAME"}},
        {"qorvex:rate_date", {"STUDY_DATE"}},
    };
    return tables;
}

QString quoted(const char *table)
{
    return QStringLiteral("\"%1\"").arg(QLatin1String(table));
}

// "ID IS new.ID AND EXAM_NAME IS new.EXAM_NAME …": IS, so that null keys group as GROUP BY does.
QString sameGroup(const RateTotals &t, const QString &row)
{
    QStringList terms;
    for (const QString &key : t.keys)
        terms << QStringLiteral("%1 IS %2.%1").arg(key, row);
    return terms.join(QStringLiteral(" AND "));
}

QString addRow(const RateTotals &t)
{
    QStringList newKeys;
    for (const QString &key : t.keys)
        newKeys << QStringLiteral("new.") + key;
    return QStringLiteral("INSERT INTO %1 (%2, CNT, ANS, MIS) SELECT %3, 0, 0, 0 WHERE NOT EXISTS "
                          "(SELECT 1 FROM %1 WHERE %4); "
                          "UPDATE %1 SET CNT=CNT+1, ANS=ANS+(new.ID IS NOT NULL), MIS=MIS+coalesce(new.MIS,0) WHERE %4; ")
        .arg(quoted(t.table), t.keys.join(QLatin1Char(',')), newKeys.join(QLatin1Char(',')), sameGroup(t, QStringLiteral("new")));
}

QString removeRow(const RateTotals &t)
{
    return QStringLiteral("UPDATE %1 SET CNT=CNT-1, ANS=ANS-(old.ID IS NOT NULL), MIS=MIS-coalesce(old.MIS,0) WHERE %2; "
                          "DELETE FROM %1 WHERE CNT<=0 AND %2; ")
        .arg(quoted(t.table), sameGroup(t, QStringLiteral("old")));
}

void createRateTotals(StudyDatabase &db)
{
    QString onInsert, onDelete;
    for (const RateTotals &t : rateTotals()) {
        db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2, CNT INTEGER, ANS INTEGER, MIS INTEGER)")
                       .arg(quoted(t.table), t.keys.join(QLatin1Char(','))));
        db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1:key\" ON %2 (%3)")
                       .arg(QLatin1String(t.table), quoted(t.table), t.keys.constFirst()));
        onInsert += addRow(t);
        onDelete += removeRow(t);
    }
    const QString history = QStringLiteral("\"qorvex:qvrecord\"");
    db.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"qorvex:rates_insert\" AFTER INSERT ON %1 BEGIN %2END")
                   .arg(history, onInsert));
    db.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"qorvex:rates_delete\" AFTER DELETE ON %1 BEGIN %2END")
                   .arg(history, onDelete));
    db.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"qorvex:rates_update\" AFTER UPDATE ON %1 BEGIN %2%3END")
                   .arg(history, onDelete, onInsert));
}

bool rateTotalsAddUp(StudyDatabase &db)
{
    QSqlQuery history = db.run(QStringLiteral("SELECT count(*) FROM \"qorvex:qvrecord\""));
    history.next();
    const qint64 rows = history.value(0).toLongLong();
    for (const RateTotals &t : rateTotals()) {
        QSqlQuery totals = db.run(QStringLiteral("SELECT total(CNT) FROM %1").arg(quoted(t.table)));
        totals.next();
        if (qint64(totals.value(0).toDouble()) != rows)
            return false;
    }
    return true;
}

void rebuildRateTotals(StudyDatabase &db)
{
    for (const RateTotals &t : rateTotals()) {
        const QString keys = t.keys.join(QLatin1Char(','));
        db.execute(QStringLiteral("DELETE FROM %1").arg(quoted(t.table)));
        db.execute(QStringLiteral("INSERT INTO %1 (%2, CNT, ANS, MIS) SELECT %2, count(*), count(ID), "
                                  "coalesce(sum(MIS),0) FROM \"qorvex:qvrecord\" GROUP BY %2")
                       .arg(quoted(t.table), keys));
    }
}

}  // namespace

void create(StudyDatabase &db)
{
    db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS Qorvex (") + questionColumns + QStringLiteral(")"));
    // The column order is the order of the history CSV.
    db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"qorvex:qvrecord\" ("
        "EXAM_NAME TEXT, NUMBER INTEGER, CATEGORY TEXT, category_number INTEGER, category_main TEXT, "
        "KEYWORD TEXT, ANS TEXT, HANTEI TEXT, DATE_TIME TEXT, ID INTEGER, MIS INTEGER, "
        "STUDY_DATE TEXT, ans_time TEXT)"));
    db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"qorvex:gcount\" ("
        "START_DATE_TIME TEXT, END_DATE_TIME TEXT, STUDY_TIME TEXT, STUDY_DATE TEXT, STUDY_SEC INTEGER)"));
    createQuestionView(db);
    createRateTotals(db);
}

void upgrade(StudyDatabase &db)
{
    // A file without the question table is not a study database: the engine says so, and
    // nothing is written into it.
    db.execute(QStringLiteral("SELECT 1 FROM Qorvex LIMIT 0"));
    putFiguresLast(db);
    createQuestionView(db);
    createRateTotals(db);
    if (rateTotalsAddUp(db))
        return;
    StudyDatabase::Transaction transaction(db);
    rebuildRateTotals(db);
    transaction.commit();
}

}  // namespace Schema
