#include "db/BankUpdate.h"

#include "db/StudyDatabase.h"
#include "db/SubjectBStore.h"

#include <QSqlQuery>

namespace BankUpdate {

namespace {

const QString stampTable = QStringLiteral("\"qorvex:bank\"");

void createStampTable(StudyDatabase &db)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ID INTEGER PRIMARY KEY CHECK (ID = 1), "
                              "DIGEST TEXT NOT NULL, BUILT_AT TEXT NOT NULL)")
                   .arg(stampTable));
}

}  // namespace

const QString columns = QStringLiteral("ID, EXAM_NAME, NUMBER, category_main, CATEGORY, category_number, KEYWORD, "
                                       "QUEST_STATE, QUEST_FIG, ANSWER, CORRECT, EXPLAIN_STATE, EXPLAIN_FIG, POINT");

QString upsertInto(const QString &table, const QString &tableColumns, const QString &rows)
{
    QStringList updates;
    for (const QString &column : tableColumns.split(QStringLiteral(", ")).mid(1))
        updates << QStringLiteral("%1=excluded.%1").arg(column);
    return QStringLiteral("INSERT INTO %1 (%2) %3 ON CONFLICT(ID) DO UPDATE SET %4")
        .arg(table, tableColumns, rows, updates.join(QStringLiteral(", ")));
}

QString upsert(const QString &rows)
{
    return upsertInto(QStringLiteral("Qorvex"), columns, rows);
}

Stamp stampOf(StudyDatabase &db, const QString &schema)
{
    if (!db.hasTable(QStringLiteral("qorvex:bank"), schema))
        return {};
    QSqlQuery stamp = db.run(QStringLiteral("SELECT DIGEST, BUILT_AT FROM %1.%2").arg(schema, stampTable));
    return stamp.next() ? Stamp{stamp.value(0).toString(), stamp.value(1).toString()} : Stamp{};
}

void writeStamp(StudyDatabase &db, const Stamp &stamp)
{
    createStampTable(db);
    db.execute(QStringLiteral("INSERT OR REPLACE INTO %1 (ID, DIGEST, BUILT_AT) VALUES (1, :digest, :builtAt)")
                   .arg(stampTable),
               {{QStringLiteral("digest"), stamp.digest}, {QStringLiteral("builtAt"), stamp.builtAt}});
}

bool isNewer(const Stamp &bank, const Stamp &record)
{
    return !bank.isEmpty() && bank.digest != record.digest && bank.builtAt > record.builtAt;
}

void bringIn(StudyDatabase &record, const QString &bankPath)
{
    StudyDatabase::Attached bank(record, bankPath, QStringLiteral("bank"));
    StudyDatabase::Transaction transaction(record);
    // "WHERE true" tells the parser that ON CONFLICT belongs to the insert, not to a join.
    record.execute(upsert(QStringLiteral("SELECT %1 FROM bank.Qorvex WHERE true ORDER BY ID").arg(columns)));
    SubjectBStore::bringIn(record);
    const Stamp stamp = stampOf(record, QStringLiteral("bank"));
    if (!stamp.isEmpty())
        writeStamp(record, stamp);
    transaction.commit();
}

}  // namespace BankUpdate
