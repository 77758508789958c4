#include "app/DataGrid.h"

#include "db/RowSet.h"

#include <QHeaderView>
#include <QTableView>

DataGrid::DataGrid(RowSet &set, QVector<GridColumn> columns, QTableView *view)
    : QAbstractTableModel(view), m_set(set), m_columns(std::move(columns)), m_view(view)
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
    connect(&set, &RowSet::currentRowChanged, this, &DataGrid::followCursor);

    // The column widths were laid out for a face smaller than the program's 15-pixel one.
    QFont font = view->font();
    font.setPixelSize(13);
    view->setFont(font);
    view->setModel(this);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setShowGrid(true);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->verticalHeader()->setFixedWidth(12);
    // The selected row stays highlighted when the grid loses the focus.
    QPalette p = view->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    view->setPalette(p);
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].width >= 0)
            view->setColumnWidth(i, m_columns[i].width);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_set.setCurrentRow(current.row());
            });
    followCursor(m_set.currentRow());
}

void DataGrid::resolveColumns()
{
    m_sourceColumns.clear();
    for (const GridColumn &c : std::as_const(m_columns))
        m_sourceColumns.append(m_set.columnIndex(c.field));
}

void DataGrid::followCursor(int row)
{
    if (!m_view || row < 0 || row >= rowCount())
        return;
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid() && current.row() == row)
        return;
    m_view->setCurrentIndex(index(row, current.isValid() ? current.column() : 0));
}

int DataGrid::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_set.recordCount();
}

int DataGrid::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataGrid::data(const QModelIndex &index, int role) const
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

QVariant DataGrid::headerData(int section, Qt::Orientation orientation, int role) const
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
