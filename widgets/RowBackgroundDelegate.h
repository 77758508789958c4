#pragma once

#include <QStyledItemDelegate>
#include <functional>

// Paints every cell of a grid on its row's background colour: the rate band of a rate grid, the
// orange of a slow answer. An invalid colour leaves the cell as the grid draws it. With
// keepSelectedLook the selected row keeps the grid's ordinary selection look.
class RowBackgroundDelegate : public QStyledItemDelegate {
public:
    using RowColour = std::function<QColor(int row)>;

    RowBackgroundDelegate(RowColour colourOf, bool keepSelectedLook, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    RowColour m_colourOf;
    bool m_keepSelectedLook;
};
