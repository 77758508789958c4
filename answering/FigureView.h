#pragma once

#include <QByteArray>
#include <QLabel>

// A figure of the bank (PNG bytes) shown at its natural size, centred, never scaled.
class FigureView : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QByteArray figure READ figure WRITE setFigure USER true)
public:
    explicit FigureView(QWidget *parent = nullptr);
    QByteArray figure() const { return m_figure; }
    void setFigure(const QByteArray &figure);

private:
    QByteArray m_figure;
};
