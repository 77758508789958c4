#include "db/TableSet.h"

#include <QStringList>

TableSet::TableSet(StudyDatabase &db, const QString &objectName, const QString &table, QObject *parent)
    : RowSet(parent), m_db(db), m_table(table)
{
    setObjectName(objectName);
}

QString TableSet::quotedTable() const
{
    return QLatin1Char('"') + QString(m_table).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

namespace {

// Splits off the leading rowid column that the table statements select.
QVector<qint64> takeRowIds(QVector<RowSet::Row> &rows)
{
    QVector<qint64> ids;
    ids.reserve(rows.size());
    for (RowSet::Row &row : rows) {
        ids.append(row.takeFirst().toLongLong());
    }
    return ids;
}

}  // namespace

void TableSet::open()
{
    QSqlQuery query = m_db.run(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(quotedTable()));
    QStringList columns = columnNames(query);
    columns.removeFirst();
    QVector<Row> rows = fetchAll(query);
    m_rowIds = takeRowIds(rows);
    replaceRows(std::move(columns), std::move(rows));
}

qint64 TableSet::insert(const Bindings &values)
{
    QStringList names;
    QStringList placeholders;
    for (const auto &[name, value] : values) {
        names << name;
        placeholders << QLatin1Char(':') + name;
    }
    const QString text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(quotedTable(), names.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));
    return m_db.run(text, values).lastInsertId().toLongLong();
}

void TableSet::fetchAppended()
{
    const qint64 lastId = m_rowIds.isEmpty() ? 0 : m_rowIds.last();
    QSqlQuery query = m_db.run(
        QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid > :after ORDER BY rowid").arg(quotedTable()),
        {{QStringLiteral("after"), lastId}});
    QVector<Row> rows = fetchAll(query);
    m_rowIds += takeRowIds(rows);
    appendRows(std::move(rows));
}

void TableSet::update(qint64 rowId, const Bindings &values)
{
    QStringList assignments;
    for (const auto &[name, value] : values)
        assignments << QStringLiteral("%1=:%1").arg(name);
    Bindings bindings = values;
    bindings << qMakePair(QStringLiteral("rowid_"), QVariant(rowId));
    m_db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=:rowid_").arg(quotedTable(), assignments.join(QLatin1Char(','))),
                 bindings);
    const int row = int(m_rowIds.indexOf(rowId));
    if (row < 0)
        return;
    QSqlQuery query = m_db.run(QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid=:rowid_").arg(quotedTable()),
                               {{QStringLiteral("rowid_"), rowId}});
    QVector<Row> rows = fetchAll(query);
    if (rows.size() == 1) {
        takeRowIds(rows);
        replaceRow(row, rows.first());
    }
}
