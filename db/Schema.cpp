#include "db/Schema.h"

#include "core/AppError.h"
#include "core/Progress.h"
#include "db/Columns.h"
#include "db/MockExam.h"
#include "db/ReviewSchedule.h"
#include "db/StudyDatabase.h"
#include "db/SubjectBStore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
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

QStringList columnsOf(StudyDatabase &db, const QString &table)
{
    QSqlQuery columns = db.run(QStringLiteral("SELECT name FROM pragma_table_info(:table) ORDER BY cid"),
                               {{QStringLiteral("table"), table}});
    QStringList names;
    while (columns.next())
        names << columns.value(0).toString().toUpper();
    return names;
}

// A file made before the figures moved to the end gets its question table rewritten once, after a
// copy of the whole file is kept beside it. The learner's own indexes, triggers and views come
// back as they were; a table with columns of the learner's own is left as it is, since its
// definition could not be rebuilt without loss (the figures' place only saves reading time).
void putFiguresLast(StudyDatabase &db)
{
    const QStringList columns = columnsOf(db, QStringLiteral("Qorvex"));
    if (columns.mid(columns.size() - 2) == QStringList{QStringLiteral("QUEST_FIG"), QStringLiteral("EXPLAIN_FIG")})
        return;
    QStringList known =
        (textColumns + QStringLiteral(", QUEST_FIG, EXPLAIN_FIG")).toUpper().split(QStringLiteral(", "));
    QStringList sorted = columns;
    known.sort();
    sorted.sort();
    if (sorted != known)
        return;

    const QFileInfo file(db.filePath());
    db.copyTo(file.dir().filePath(QStringLiteral("%1-before-upgrade-%2.%3")
                                      .arg(file.completeBaseName(),
                                           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")),
                                           file.suffix())));
    StudyDatabase::Transaction transaction(db);
    // Indexes and triggers go with the table; views are set aside so that none stands in the way.
    QSqlQuery kept = db.run(QStringLiteral(
        "SELECT type, name, sql FROM sqlite_schema WHERE sql IS NOT NULL AND "
        "((type IN ('index', 'trigger') AND tbl_name = 'Qorvex' COLLATE NOCASE) OR type = 'view') ORDER BY rowid"));
    QStringList recreate;
    while (kept.next()) {
        recreate << kept.value(2).toString();
        if (kept.value(0).toString() == QLatin1String("view"))
            db.execute(QStringLiteral("DROP VIEW \"%1\"")
                           .arg(kept.value(1).toString().replace(QLatin1Char('"'), QStringLiteral("\"\""))));
    }
    db.execute(QStringLiteral("CREATE TABLE \"qorvex:reordered\" (") + questionColumns + QStringLiteral(")"));
    db.execute(QStringLiteral("INSERT INTO \"qorvex:reordered\" SELECT %1, QUEST_FIG, EXPLAIN_FIG FROM Qorvex")
                   .arg(textColumns));
    db.execute(QStringLiteral("DROP TABLE Qorvex"));
    // Only the table itself is renamed: the learner's triggers on other tables keep naming Qorvex.
    db.execute(QStringLiteral("PRAGMA legacy_alter_table=ON"));
    db.execute(QStringLiteral("ALTER TABLE \"qorvex:reordered\" RENAME TO Qorvex"));
    db.execute(QStringLiteral("PRAGMA legacy_alter_table=OFF"));
    for (const QString &definition : std::as_const(recreate))
        db.execute(definition);
    transaction.commit();
}

void createQuestionView(StudyDatabase &db)
{
    db.execute(
        QStringLiteral("CREATE VIEW IF NOT EXISTS \"qorvex:question\" AS SELECT %1 FROM Qorvex").arg(textColumns));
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
QString sameGroup(const RateTotals &t, const QString &row, const QString &totalsRow = QString())
{
    QStringList terms;
    const QString left = totalsRow.isEmpty() ? QString() : totalsRow + QLatin1Char('.');
    for (const QString &key : t.keys)
        terms << QStringLiteral("%1%2 IS %3.%2").arg(left, key, row);
    return terms.join(QStringLiteral(" AND "));
}

// The history rows after `before`, counted into the totals all at once: grouped once, then added
// to the groups there are and appended as the groups there are not.
void addAppended(StudyDatabase &db, const RateTotals &t, qint64 before)
{
    const QString keys = t.keys.join(QLatin1Char(','));
    db.execute(QStringLiteral("CREATE TEMP TABLE appended AS SELECT %1, count(*) AS CNT, count(ID) AS ANS, "
                              "coalesce(sum(MIS), 0) AS MIS FROM main.\"qorvex:qvrecord\" WHERE rowid > %2 GROUP BY %1")
                   .arg(keys)
                   .arg(before));
    const QString same = sameGroup(t, QStringLiteral("d"), QStringLiteral("r"));
    db.execute(QStringLiteral("UPDATE %1 AS r SET CNT = r.CNT + d.CNT, ANS = r.ANS + d.ANS, MIS = r.MIS + d.MIS "
                              "FROM temp.appended AS d WHERE %2")
                   .arg(quoted(t.table), same));
    db.execute(QStringLiteral("INSERT INTO %1 (%2, CNT, ANS, MIS) SELECT %2, CNT, ANS, MIS FROM temp.appended AS d "
                              "WHERE NOT EXISTS (SELECT 1 FROM %1 AS r WHERE %3)")
                   .arg(quoted(t.table), keys, same));
    db.execute(QStringLiteral("DROP TABLE temp.appended"));
}

QString addRow(const RateTotals &t)
{
    QStringList newKeys;
    for (const QString &key : t.keys)
        newKeys << QStringLiteral("new.") + key;
    return QStringLiteral(
               "INSERT INTO %1 (%2, CNT, ANS, MIS) SELECT %3, 0, 0, 0 WHERE NOT EXISTS "
               "(SELECT 1 FROM %1 WHERE %4); "
               "UPDATE %1 SET CNT=CNT+1, ANS=ANS+(new.ID IS NOT NULL), MIS=MIS+coalesce(new.MIS,0) WHERE %4; ")
        .arg(quoted(t.table), t.keys.join(QLatin1Char(',')), newKeys.join(QLatin1Char(',')),
             sameGroup(t, QStringLiteral("new")));
}

QString removeRow(const RateTotals &t)
{
    return QStringLiteral(
               "UPDATE %1 SET CNT=CNT-1, ANS=ANS-(old.ID IS NOT NULL), MIS=MIS-coalesce(old.MIS,0) WHERE %2; "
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

void rebuildRateTotals(StudyDatabase &db, Progress &progress)
{
    int done = 0;
    const qint64 steps = rateTotals().size() + 1;
    StudyDatabase::Ticking ticking(db, [&] {
        progress.advance(done, steps);
        return true;
    });
    for (const RateTotals &t : rateTotals()) {
        progress.advance(done, steps);
        const QString keys = t.keys.join(QLatin1Char(','));
        db.execute(QStringLiteral("DELETE FROM %1").arg(quoted(t.table)));
        db.execute(QStringLiteral("INSERT INTO %1 (%2, CNT, ANS, MIS) SELECT %2, count(*), count(ID), "
                                  "coalesce(sum(MIS),0) FROM \"qorvex:qvrecord\" GROUP BY %2")
                       .arg(quoted(t.table), keys));
        ++done;
    }
    progress.advance(done, steps);
    ReviewSchedule::rebuildTotals(db);
}

}  // namespace

// What the program reads of each table; a file without it is not a study database, and is refused
// before anything is written to it.
void requireStudyTables(StudyDatabase &db)
{
    const struct {
        QString table;
        QString columns;
    } required[] = {
        {QStringLiteral("Qorvex"), textColumns + QStringLiteral(", QUEST_FIG, EXPLAIN_FIG")},
        {QStringLiteral("qorvex:qvrecord"), Columns::historyRow},
        {QStringLiteral("qorvex:gcount"), Columns::runLogRow},
    };
    const QString file = QFileInfo(db.filePath()).fileName();
    for (const auto &r : required) {
        const QStringList present = columnsOf(db, r.table);
        if (present.isEmpty())
            throw AppError(
                QStringLiteral("%1 は学習データベースではありません（表 %2 がありません）").arg(file, r.table));
        for (const QString &column : r.columns.split(QStringLiteral(", ")))
            if (!present.contains(column.toUpper()))
                throw AppError(QStringLiteral("%1 は学習データベースではありません（表 %2 に列 %3 がありません）")
                                   .arg(file, r.table, column));
    }
}

void create(StudyDatabase &db)
{
    db.useWriteAheadLog();
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Qorvex (") + questionColumns + QStringLiteral(")"));
    // The column order is the order of the history CSV.
    db.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"qorvex:qvrecord\" ("
                       "EXAM_NAME TEXT, NUMBER INTEGER, CATEGORY TEXT, category_number INTEGER, category_main TEXT, "
                       "KEYWORD TEXT, ANS TEXT, HANTEI TEXT, DATE_TIME TEXT, ID INTEGER, MIS INTEGER, "
                       "STUDY_DATE TEXT, ans_time TEXT)"));
    db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"qorvex:gcount\" ("
        "START_DATE_TIME TEXT, END_DATE_TIME TEXT, STUDY_TIME TEXT, STUDY_DATE TEXT, STUDY_SEC INTEGER)"));
    createQuestionView(db);
    createRateTotals(db);
    ReviewSchedule::createTotals(db);
    MockExam::createTables(db);
    SubjectBStore::createTables(db);
}

void upgrade(StudyDatabase &db, Progress &progress)
{
    requireStudyTables(db);
    db.useWriteAheadLog();
    putFiguresLast(db);
    createQuestionView(db);
    createRateTotals(db);
    ReviewSchedule::createTotals(db);
    MockExam::createTables(db);
    SubjectBStore::createTables(db);
    if (rateTotalsAddUp(db) && ReviewSchedule::totalsAddUp(db))
        return;
    StudyDatabase::Transaction transaction(db);
    rebuildRateTotals(db, progress);
    transaction.commit();
}

qint64 appendInBulk(StudyDatabase &db, const std::function<void()> &append)
{
    const qint64 before =
        db.valueOf(QStringLiteral("SELECT coalesce(max(rowid), 0) FROM main.\"qorvex:qvrecord\"")).toLongLong();
    db.execute(QStringLiteral("DROP TRIGGER IF EXISTS main.\"qorvex:rates_insert\""));
    ReviewSchedule::appendInBulk(db, before, append);
    for (const RateTotals &t : rateTotals()) {
        addAppended(db, t, before);
    }
    createRateTotals(db);
    return before;
}

void upgrade(StudyDatabase &db)
{
    SilentProgress nobody;
    upgrade(db, nobody);
}

}  // namespace Schema
