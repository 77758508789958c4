#include "widgets/GridModel.h"

#include "db/RowSet.h"

GridModel::GridModel(RowSet &set, QVector<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_set(set), m_columns(std::move(columns))
{
    resolveColumns();
    connect(&set, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&set, &QAbstractItemModel::modelReset, this, [this] {
        resolveColumns();
        endResetModel();
    });
    connect(&set, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(&set, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
}

void GridModel::resolveColumns()
{
    m_sourceColumns.clear();
    for (const GridColumn &c : std::as_const(m_columns))
        m_sourceColumns.append(m_set.columnIndex(c.field));
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_set.recordCount();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const GridColumn &column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole: {
        const int source = m_sourceColumns[index.column()];
        if (source < 0)
            return {};
        return LocaleText::valueText(m_set.data(m_set.index(index.row(), source)), column.kind);
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return column.textColor.isValid() ? QVariant(column.textColor) : QVariant();
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
        if (role == Qt::DisplayRole)
            return m_columns[section].title;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignCenter);
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    return {};
}
