#pragma once

#include "widgets/GridModel.h"

#include <QList>
#include <QStringList>

class QTableView;
class QTableWidget;

// A read-only grid of a row set as every grid of the program looks: whole rows selected, the
// selected row still highlighted without the focus, the given column widths, and its selected row
// the set's cursor in both directions. The model belongs to the view.
GridModel *showGrid(QTableView *view, RowSet &set, QVector<GridColumn> columns);

// A read-only table of texts under the given titles, whole rows selected one at a time, its columns
// as wide as their contents and the last one taking the rest.
void fillTextTable(QTableWidget *table, const QStringList &titles, const QList<QStringList> &rows);
