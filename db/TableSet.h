#pragma once

#include "db/RowSet.h"
#include "db/StudyDatabase.h"

// A table component: every row of one table in the order appended. Rows are only ever appended,
// so after a write the set fetches just the new rows instead of the whole table again.
class TableSet : public RowSet {
    Q_OBJECT
public:
    TableSet(StudyDatabase &db, const QString &objectName, const QString &table, QObject *parent = nullptr);

    void open();
    // Stores a new row and returns its rowid; fetchAppended() brings it into the set.
    qint64 insert(const Bindings &values);
    void fetchAppended();
    // Writes values into the stored row with this rowid and brings the set's copy up to date.
    void update(qint64 rowId, const Bindings &values);
    qint64 rowId(int row) const { return m_rowIds.value(row, -1); }

private:
    QString quotedTable() const;

    StudyDatabase &m_db;
    QString m_table;
    QVector<qint64> m_rowIds;
};
