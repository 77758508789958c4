#pragma once

#include "core/Progress.h"

#include <QString>
#include <memory>

class QFileDialog;
class QWidget;

// The program's dialogs behind one interface, so that tests can answer them.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void message(const QString &text) = 0;  // a plain box with one OK button
    virtual void error(const QString &text) = 0;    // the error box
    virtual QString saveFileName() = 0;             // the shared CSV save dialog; empty when cancelled
    // A question with はい and いいえ; true for はい.
    virtual bool ask(const QString &text) = 0;
    // A box with its own title and a text that may hold a simple table, with one OK button.
    virtual void information(const QString &title, const QString &richText) = 0;
    // A progress dialog for long work, shown once the work has lasted half a second; with a cancel
    // button when the work can stop.
    virtual std::unique_ptr<Progress> progress(const QString &label, bool cancellable)
    {
        Q_UNUSED(label);
        Q_UNUSED(cancellable);
        return std::make_unique<SilentProgress>();
    }
};

class WidgetDialogs : public Dialogs {
public:
    explicit WidgetDialogs(QWidget *parent);
    void message(const QString &text) override;
    void error(const QString &text) override;
    QString saveFileName() override;
    bool ask(const QString &text) override;
    void information(const QString &title, const QString &richText) override;
    std::unique_ptr<Progress> progress(const QString &label, bool cancellable) override;

private:
    QWidget *m_parent;
    QFileDialog *m_saveDialog = nullptr;
};
