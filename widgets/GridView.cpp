#include "widgets/GridView.h"

#include "db/RowSet.h"

#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>

namespace {

void followCursor(QTableView *view, int row)
{
    if (row < 0 || row >= view->model()->rowCount())
        return;
    const QModelIndex current = view->currentIndex();
    if (current.isValid() && current.row() == row)
        return;
    view->setCurrentIndex(view->model()->index(row, current.isValid() ? current.column() : 0));
}

}  // namespace

GridModel *showGrid(QTableView *view, RowSet &set, QVector<GridColumn> columns)
{
    auto *model = new GridModel(set, std::move(columns), view);
    // The column widths were laid out for a face smaller than the program's 15-pixel one.
    QFont font = view->font();
    font.setPixelSize(13);
    view->setFont(font);
    view->setModel(model);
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
    for (int i = 0; i < model->columns().size(); ++i)
        if (model->columns()[i].width >= 0)
            view->setColumnWidth(i, model->columns()[i].width);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
                     [model](const QModelIndex &current) {
                         if (current.isValid())
                             model->set().setCurrentRow(current.row());
                     });
    QObject::connect(&set, &RowSet::currentRowChanged, view, [view](int row) { followCursor(view, row); });
    followCursor(view, set.currentRow());
    return model;
}

void fillTextTable(QTableWidget *table, const QStringList &titles, const QList<QStringList> &rows)
{
    table->clear();
    table->setColumnCount(int(titles.size()));
    table->setRowCount(int(rows.size()));
    table->setHorizontalHeaderLabels(titles);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(rows[row][column]));
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
}
