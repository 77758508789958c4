#pragma once

#include <QPlainTextEdit>

// A read-only memo of a stored text. It lays its text out only when the text can be seen: a
// selection made on the menu tab changes the memos of tabs that are not shown, an answer's
// explanation stays in its background colour until the question is answered, and laying out a
// long text costs more than finding it.
class MemoView : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    using QPlainTextEdit::QPlainTextEdit;
    QString text() const { return m_text; }
    void setText(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void present();

    QString m_text;
    bool m_stale = false;  // the document does not hold m_text
};
