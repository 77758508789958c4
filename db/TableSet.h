#pragma once

#include "db/RowSet.h"
#include "db/StudyDatabase.h"

#include <QList>
#include <unordered_map>

// A table component: every row of one table in the order appended. Only the rowids are held; rows
// are read a page at a time when shown, so a history of a million answers opens at once. Rows are
// only ever appended, so after a write the set learns just the new ones.
class TableSet : public RowSet {
    Q_OBJECT
public:
    TableSet(StudyDatabase &db, const QString &objectName, const QString &table, QObject *parent = nullptr);

    void open();
    int recordCount() const override { return int(m_contiguous ? m_count : m_rowIds.size()); }
    // Stores a new row and returns its rowid; fetchAppended() brings it into the set.
    qint64 insert(const Bindings &values);
    void fetchAppended();
    // Writes values into the stored row with this rowid and brings the set's copy up to date.
    void update(qint64 rowId, const Bindings &values);
    qint64 rowId(int row) const;
    // Every row of the set, straight from the engine, in order.
    void scan(const std::function<void(const RawRow &)> &row);

protected:
    QVariant cell(int row, int column) const override;

private:
    static constexpr int pageRows = 256;
    static constexpr int pagesKept = 64;

    QString quotedTable() const;
    int rowOf(qint64 rowId) const;
    // One page of rows as read, and where each of its rows sits among them (-1: gone).
    struct Page {
        FetchedRows rows;
        QVector<int> fetched;
    };
    const Page &page(int number) const;
    void forgetPage(int number) const;
    void appendRowId(qint64 rowId);

    StudyDatabase &m_db;
    QString m_table;
    // Rowids 1, 2, 3 … without gaps are held as a first id and a count; otherwise as a list.
    bool m_contiguous = true;
    qint64 m_firstRowId = 1;
    qint64 m_count = 0;
    QVector<qint64> m_rowIds;
    mutable std::unordered_map<int, Page> m_pages;
    mutable QList<int> m_pageOrder;
};
