#pragma once

#include "core/Progress.h"

#include <QList>
#include <QString>
#include <QStringList>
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
    // The file dialog for a study record (*.nx1): another PC's record to read, or the place to write
    // ours to, proposing `suggested`. Empty when cancelled, as it is where nobody answers.
    enum class RecordFile { Read, Write };
    virtual QString recordFileName(RecordFile use, const QString &suggested)
    {
        Q_UNUSED(use);
        Q_UNUSED(suggested);
        return {};
    }
    // A list to choose one row of, under its headers; the row's index, or -1 when cancelled.
    virtual int chooseRow(const QString &title, const QString &text, const QStringList &headers,
                          const QList<QStringList> &rows)
    {
        Q_UNUSED(title);
        Q_UNUSED(text);
        Q_UNUSED(headers);
        Q_UNUSED(rows);
        return -1;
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
    QString recordFileName(RecordFile use, const QString &suggested) override;
    int chooseRow(const QString &title, const QString &text, const QStringList &headers,
                  const QList<QStringList> &rows) override;

private:
    QWidget *m_parent;
    QFileDialog *m_saveDialog = nullptr;
};
