#pragma once

#include "core/LocaleText.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QVector>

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

// Chosen columns of a row set, found by name again whenever the set is reopened, each value in the
// text the user's locale gives it.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(RowSet &set, QVector<GridColumn> columns, QObject *parent = nullptr);

    RowSet &set() const { return m_set; }
    const QVector<GridColumn> &columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void resolveColumns();

    RowSet &m_set;
    QVector<GridColumn> m_columns;
    QVector<int> m_sourceColumns;
};
