#include "db/RowSet.h"

int RowSet::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : recordCount();
}

int RowSet::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns().size());
}

QVariant RowSet::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.row(), index.column());
}

QVariant RowSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns().size())
        return columns()[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void RowSet::addLazyColumn(const QString &name, LazyColumn read)
{
    m_lazyNames << name;
    m_lazyColumns << std::move(read);
}

// Lazy columns are numbered after the selected ones.
int RowSet::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns().size(); ++i)
        if (columns()[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < m_lazyNames.size(); ++i)
        if (m_lazyNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(columns().size()) + i;
    return -1;
}

QVariant RowSet::value(int row, const QString &column) const
{
    const int col = columnIndex(column);
    if (row < 0 || row >= recordCount() || col < 0)
        return {};
    if (col >= columns().size())
        return m_lazyColumns[col - columns().size()](*this, row);
    return cell(row, col);
}

void RowSet::setCurrentRow(int row)
{
    // Moving before the first or past the last row leaves the cursor where it is.
    if (row < 0 || row >= recordCount() || row == m_current)
        return;
    m_current = row;
    emit currentRowChanged(m_current);
}

void RowSet::replaceRows(FetchedRows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_open = true;
    m_current = recordCount() > 0 ? 0 : -1;
    endResetModel();
    emit currentRowChanged(m_current);
}

void RowSet::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    // Bound edits follow the cursor's row: tell them it changed.
    if (row == m_current)
        emit currentRowChanged(m_current);
}

void RowSet::clearRows()
{
    beginResetModel();
    m_rows.dropRows();
    m_open = false;
    m_current = -1;
    endResetModel();
    emit currentRowChanged(m_current);
}
