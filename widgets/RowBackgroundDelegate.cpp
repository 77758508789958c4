#include "widgets/RowBackgroundDelegate.h"

#include <QPainter>

RowBackgroundDelegate::RowBackgroundDelegate(RowColour colourOf, bool keepSelectedLook, QObject *parent)
    : QStyledItemDelegate(parent), m_colourOf(std::move(colourOf)), m_keepSelectedLook(keepSelectedLook)
{
}

void RowBackgroundDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QColor colour = (selected && m_keepSelectedLook) ? QColor() : m_colourOf(index.row());
    if (!colour.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_Selected;
    painter->fillRect(option.rect, colour);
    QStyledItemDelegate::paint(painter, plain, index);
}
