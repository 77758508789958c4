#include "db/TableSet.h"

#include "core/AppError.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

TableSet::TableSet(StudyDatabase &db, const QString &objectName, const QString &table, QObject *parent)
    : RowSet(parent), m_db(db), m_table(table)
{
    setObjectName(objectName);
}

QString TableSet::quotedTable() const
{
    return QLatin1Char('"') + QString(m_table).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void TableSet::open()
{
    FetchedRows shape = m_db.fetch(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quotedTable()));
    QSqlQuery extent = m_db.run(QStringLiteral("SELECT count(*), min(rowid), max(rowid) FROM %1").arg(quotedTable()));
    extent.next();
    const qint64 count = extent.value(0).toLongLong();
    const qint64 first = extent.value(1).toLongLong();
    const qint64 last = extent.value(2).toLongLong();
    m_rowIds.clear();
    m_contiguous = count == 0 || last - first + 1 == count;
    m_firstRowId = count == 0 ? 1 : first;
    m_count = count;
    if (!m_contiguous) {
        QSqlQuery ids = m_db.run(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quotedTable()));
        m_rowIds.reserve(count);
        while (ids.next())
            m_rowIds.append(ids.value(0).toLongLong());
    }
    m_pages.clear();
    m_pageOrder.clear();
    replaceRows(std::move(shape));
}

qint64 TableSet::rowId(int row) const
{
    if (row < 0 || row >= recordCount())
        return -1;
    return m_contiguous ? m_firstRowId + row : m_rowIds[row];
}

int TableSet::rowOf(qint64 rowId) const
{
    if (m_contiguous)
        return rowId >= m_firstRowId && rowId < m_firstRowId + m_count ? int(rowId - m_firstRowId) : -1;
    const auto it = std::lower_bound(m_rowIds.begin(), m_rowIds.end(), rowId);
    return it != m_rowIds.end() && *it == rowId ? int(it - m_rowIds.begin()) : -1;
}

void TableSet::appendRowId(qint64 rowId)
{
    if (m_contiguous && rowId == m_firstRowId + m_count) {
        ++m_count;
        return;
    }
    if (m_contiguous) {
        m_rowIds.reserve(m_count + 1);
        for (qint64 i = 0; i < m_count; ++i)
            m_rowIds.append(m_firstRowId + i);
        m_contiguous = false;
    }
    m_rowIds.append(rowId);
}

const TableSet::Page &TableSet::page(int number) const
{
    if (const auto it = m_pages.find(number); it != m_pages.end())
        return it->second;
    const int first = number * pageRows;
    const int last = qMin(recordCount(), first + pageRows) - 1;
    Page page;
    page.rows = m_db.fetch(QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid BETWEEN :first AND :last ORDER BY rowid")
                               .arg(quotedTable()),
                           {{QStringLiteral("first"), rowId(first)}, {QStringLiteral("last"), rowId(last)}});
    // Matched by rowid: a row that another copy of the program removed stays empty here.
    page.fetched.fill(-1, last - first + 1);
    for (int i = 0; i < page.rows.count(); ++i) {
        const int row = rowOf(page.rows.value(i, 0).toLongLong());
        if (row >= first && row <= last)
            page.fetched[row - first] = i;
    }
    if (m_pageOrder.size() >= pagesKept)
        m_pages.erase(m_pageOrder.takeFirst());
    m_pageOrder.append(number);
    return m_pages.insert_or_assign(number, std::move(page)).first->second;
}

void TableSet::forgetPage(int number) const
{
    m_pages.erase(number);
    m_pageOrder.removeOne(number);
}

QVariant TableSet::cell(int row, int column) const
{
    // Painting cannot take an exception: a page that fails to load shows empty cells.
    try {
        const Page &rows = page(row / pageRows);
        return rows.rows.value(rows.fetched.value(row % pageRows, -1), column + 1);
    } catch (const AppError &) {
        return {};
    }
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
    const qint64 after = recordCount() == 0 ? 0 : rowId(recordCount() - 1);
    QSqlQuery query =
        m_db.run(QStringLiteral("SELECT rowid FROM %1 WHERE rowid > :after ORDER BY rowid").arg(quotedTable()),
                 {{QStringLiteral("after"), after}});
    QVector<qint64> ids;
    while (query.next())
        ids.append(query.value(0).toLongLong());
    if (ids.isEmpty())
        return;
    const int first = recordCount();
    beginInsertRows({}, first, first + int(ids.size()) - 1);
    // The last page may have been read short; read it again when it is shown.
    forgetPage(first / pageRows);
    for (qint64 id : ids)
        appendRowId(id);
    endInsertRows();
}

void TableSet::update(qint64 rowId, const Bindings &values)
{
    QStringList assignments;
    for (const auto &[name, value] : values)
        assignments << QStringLiteral("%1=:%1").arg(name);
    Bindings bindings = values;
    bindings << qMakePair(QStringLiteral("rowid_"), QVariant(rowId));
    m_db.execute(
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid=:rowid_").arg(quotedTable(), assignments.join(QLatin1Char(','))),
        bindings);
    const int row = rowOf(rowId);
    if (row < 0)
        return;
    forgetPage(row / pageRows);
    rowChanged(row);
}

void TableSet::scan(const std::function<void(const RawRow &)> &row)
{
    if (recordCount() == 0)
        return;
    m_db.scan(QStringLiteral("SELECT * FROM %1 WHERE rowid BETWEEN :first AND :last ORDER BY rowid").arg(quotedTable()),
              {{QStringLiteral("first"), rowId(0)}, {QStringLiteral("last"), rowId(recordCount() - 1)}}, row);
}
