#pragma once

#include "app/LocaleText.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QVector>

class QTableView;
class RowSet;

// One column of a grid: the field it shows, resolved by name, and how.
struct GridColumn {
    QString field;
    QString title;
    int width = -1;  // -1: the view's default width
    Qt::Alignment alignment = Qt::AlignLeft;
    LocaleText::Kind kind = LocaleText::Kind::Plain;
    QColor textColor = {};
};

// Shows chosen columns of a row set in a read-only grid whose selected row is the set's cursor.
class DataGrid : public QAbstractTableModel {
    Q_OBJECT
public:
    DataGrid(RowSet &set, QVector<GridColumn> columns, QTableView *view);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void resolveColumns();
    void followCursor(int row);

    RowSet &m_set;
    QVector<GridColumn> m_columns;
    QVector<int> m_sourceColumns;
    QPointer<QTableView> m_view;
};
