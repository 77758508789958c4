#pragma once

#include <QStyledItemDelegate>

class RowSet;

// Paints every cell of a rate grid on its row's band colour, the rate read from the set by name.
// With keepSelectedLook the selected row keeps the grid's ordinary selection look instead.
class RateBandDelegate : public QStyledItemDelegate {
public:
    RateBandDelegate(const RowSet &set, const QString &rateField, bool keepSelectedLook, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const RowSet &m_set;
    QString m_rateField;
    bool m_keepSelectedLook;
};
