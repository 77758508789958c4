#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class RowSet;
class QWidget;

// Shows fields of a set's current row in edits, memos and figures, following the cursor. Each
// widget gets the value through its user property (text, figure); an empty or closed
// set blanks them.
class RowBinder : public QObject {
    Q_OBJECT
public:
    RowBinder(const RowSet &set, QObject *parent = nullptr);
    void bind(QWidget *widget, const QString &column);
    void refresh();

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString column;
    };
    const RowSet &m_set;
    QVector<Binding> m_bindings;
};
