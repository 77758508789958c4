#pragma once

#include "widgets/GridModel.h"

class QTableView;

// A read-only grid of a row set as every grid of the program looks: whole rows selected, the
// selected row still highlighted without the focus, the given column widths, and its selected row
// the set's cursor in both directions. The model belongs to the view.
GridModel *showGrid(QTableView *view, RowSet &set, QVector<GridColumn> columns);
