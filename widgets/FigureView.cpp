#include "widgets/FigureView.h"

#include <QPixmap>

FigureView::FigureView(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

void FigureView::setFigure(const QByteArray &figure)
{
    if (figure == m_figure)
        return;
    m_figure = figure;
    m_pending = !isVisible();
    if (!m_pending)
        decode();
}

void FigureView::showEvent(QShowEvent *event)
{
    if (m_pending) {
        m_pending = false;
        decode();
    }
    QLabel::showEvent(event);
}

void FigureView::decode()
{
    QPixmap pixmap;
    if (!m_figure.isEmpty())
        pixmap.loadFromData(m_figure);
    setPixmap(pixmap);
}
