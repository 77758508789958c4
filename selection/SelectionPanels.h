#pragma once

#include "db/SelectionStatements.h"

#include <QWidget>
#include <memory>

class Clock;
class CurrentSet;
class Dialogs;
class QGroupBox;

namespace Ui {
class SelectionPanels;
}

// The menu's left column: nine panels that each choose the current question set with one
// statement built from the panel's own controls.
class SelectionPanels : public QWidget {
    Q_OBJECT
public:
    explicit SelectionPanels(QWidget *parent = nullptr);
    ~SelectionPanels() override;

    void attach(CurrentSet &set, Dialogs &dialogs, const Clock &clock);

public slots:
    void Button8Click();
    void Button6Click();
    void Button10Click();
    void Button9Click();
    void Button19Click();
    void Button31Click();
    void Button7Click();
    void Button18Click();
    void Button14Click();

private:
    void selectByScope(SelectionStatements::Scope scope, const QString &value, const QString &emptyMessage, const QGroupBox *status);
    void select(const BoundStatement &statement);

    std::unique_ptr<Ui::SelectionPanels> ui;
    CurrentSet *m_set = nullptr;
    Dialogs *m_dialogs = nullptr;
    const Clock *m_clock = nullptr;
};
