#include "widgets/RowBinder.h"

#include "db/RowSet.h"

#include <QLineEdit>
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
        // A null value, or none at all (an empty set), writes the property's empty value: a null
        // of another type (a figure the question lacks) would not convert, and the widget would
        // keep the previous question's content.
        const QVariant value = m_set.currentValue(b.column);
        property.write(b.widget, value.isNull() ? QVariant(property.metaType()) : value);
        // A text longer than its edit shows its start, not its end.
        if (auto *edit = qobject_cast<QLineEdit *>(b.widget))
            edit->setCursorPosition(0);
    }
}
