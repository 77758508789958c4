#include "app/RowBinder.h"

#include "db/RowSet.h"

#include <QMetaProperty>
#include <QWidget>

RowBinder::RowBinder(const RowSet &set, QObject *parent) : QObject(parent), m_set(set)
{
    connect(&set, &RowSet::currentRowChanged, this, &RowBinder::refresh);
}

void RowBinder::bind(QWidget *widget, const QString &column)
{
    m_bindings.append({widget, column});
}

void RowBinder::refresh()
{
    for (const Binding &b : std::as_const(m_bindings)) {
        if (!b.widget)
            continue;
        const QMetaProperty property = b.widget->metaObject()->userProperty();
        // A null value writes the property's empty value.
        property.write(b.widget, m_set.currentValue(b.column));
    }
}
