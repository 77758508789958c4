#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The program's three dialogs behind one interface, so that tests can answer them.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void message(const QString &text) = 0;  // a plain box with one OK button
    virtual void error(const QString &text) = 0;    // the error box
    virtual QString saveFileName() = 0;             // the shared CSV save dialog; empty when cancelled
};

class WidgetDialogs : public Dialogs {
public:
    explicit WidgetDialogs(QWidget *parent);
    void message(const QString &text) override;
    void error(const QString &text) override;
    QString saveFileName() override;

private:
    QWidget *m_parent;
    QFileDialog *m_saveDialog = nullptr;
};
