#pragma once

#include "db/FetchedRows.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

// Rows of one statement or table with a cursor: the current row that bound edits and grids show.
// Columns are found by name, without regard to case. The rows are held in full here; a subclass
// may hold them its own way (cell, recordCount).
class RowSet : public QAbstractTableModel {
    Q_OBJECT
public:
    // A column that the statements do not select but that is read for one row when asked for.
    using LazyColumn = std::function<QVariant(const RowSet &set, int row)>;

    explicit RowSet(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    void addLazyColumn(const QString &name, LazyColumn read);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    bool isOpen() const { return m_open; }
    virtual int recordCount() const { return m_rows.count(); }
    int columnIndex(const QString &name) const;
    QVariant value(int row, const QString &column) const;

    // The cursor: -1 when the set is closed or empty.
    int currentRow() const { return m_current; }
    QVariant currentValue(const QString &column) const { return value(m_current, column); }
    void setCurrentRow(int row);
    void first() { setCurrentRow(0); }
    void prior() { setCurrentRow(m_current - 1); }
    void next() { setCurrentRow(m_current + 1); }
    void last() { setCurrentRow(recordCount() - 1); }

signals:
    void currentRowChanged(int row);

protected:
    virtual QVariant cell(int row, int column) const { return m_rows.value(row, column); }
    // A row's values changed in place: grids repaint it, bound edits refresh when it is current.
    void rowChanged(int row);
    // The rows' columns are the set's columns from now on; a closed set keeps them.
    void replaceRows(FetchedRows rows);
    void clearRows();

private:
    const QStringList &columns() const { return m_rows.columns(); }

    QStringList m_lazyNames;
    QVector<LazyColumn> m_lazyColumns;
    FetchedRows m_rows;
    int m_current = -1;
    bool m_open = false;
};
