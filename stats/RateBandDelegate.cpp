#include "stats/RateBandDelegate.h"

#include "db/RowSet.h"
#include "stats/RateBands.h"

#include <QPainter>

RateBandDelegate::RateBandDelegate(const RowSet &set, const QString &rateField, bool keepSelectedLook, QObject *parent)
    : QStyledItemDelegate(parent), m_set(set), m_rateField(rateField), m_keepSelectedLook(keepSelectedLook)
{
}

void RateBandDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QVariant rate = m_set.value(index.row(), m_rateField);
    const QColor colour = rate.isNull() ? QColor() : RateBands::bandColour(RateBands::roundHalfEven(rate.toDouble()));
    if ((selected && m_keepSelectedLook) || !colour.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_Selected;
    painter->fillRect(option.rect, colour);
    QStyledItemDelegate::paint(painter, plain, index);
}
