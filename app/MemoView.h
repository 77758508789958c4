#pragma once

#include <QPlainTextEdit>

// A read-only memo of a stored text. It lays its text out when it is on screen: a selection made
// on the menu tab changes the memos of tabs that are not shown, and laying out a long question
// costs more than finding it.
class MemoView : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    using QPlainTextEdit::QPlainTextEdit;
    QString text() const { return m_text; }
    void setText(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_text;
    bool m_pending = false;
};
