#include "app/MemoView.h"

void MemoView::setText(const QString &text)
{
    m_text = text;
    m_pending = !isVisible();
    if (!m_pending)
        setPlainText(m_text);
}

void MemoView::showEvent(QShowEvent *event)
{
    if (m_pending) {
        m_pending = false;
        setPlainText(m_text);
    }
    QPlainTextEdit::showEvent(event);
}
