#pragma once

#include <QByteArray>
#include <QLabel>

// A figure of the bank (PNG bytes) shown at its natural size, centred, never scaled. The image is
// decoded when the view is on screen, not for every question that passes on a hidden tab.
class FigureView : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QByteArray figure READ figure WRITE setFigure USER true)
public:
    explicit FigureView(QWidget *parent = nullptr);
    QByteArray figure() const { return m_figure; }
    void setFigure(const QByteArray &figure);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void decode();

    QByteArray m_figure;
    bool m_pending = false;
};
