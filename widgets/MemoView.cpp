#include "widgets/MemoView.h"

void MemoView::setText(const QString &text)
{
    m_text = text;
    m_stale = true;
    present();
}

void MemoView::showEvent(QShowEvent *event)
{
    present();
    QPlainTextEdit::showEvent(event);
}

void MemoView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        present();
    QPlainTextEdit::changeEvent(event);
}

void MemoView::present()
{
    if (!isVisible())
        return;
    if (palette().color(QPalette::Text) == palette().color(QPalette::Base)) {
        if (!document()->isEmpty())
            clear();
        m_stale = true;
        return;
    }
    if (m_stale) {
        m_stale = false;
        setPlainText(m_text);
    }
}
