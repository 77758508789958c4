#include "answering/FigureView.h"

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
    QPixmap pixmap;
    if (!figure.isEmpty())
        pixmap.loadFromData(figure);
    setPixmap(pixmap);
}
