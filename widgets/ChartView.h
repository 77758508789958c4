#pragma once

#include <QChartView>
#include <QList>
#include <QPair>

class QAbstractSeries;
class QChart;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QRubberBand;
class QValueAxis;

// A chart view with the program's gestures: a left drag from left to right zooms into the dragged
// range, a left drag from right to left restores the home view, and (where allowed) a right drag
// slides the view sideways.
class ChartView : public QChartView {
    Q_OBJECT
public:
    explicit ChartView(QWidget *parent = nullptr);

    // Takes the chart and, unlike QChartView's, deletes the one shown before: at first the view's
    // own empty chart, which would otherwise leak with every window.
    void setChart(QChart *chart);

    // horizontalOnly: zoom keeps the full height; panning: whether a right drag slides the view.
    void setGestures(bool horizontalOnly, bool panning);
    // The axis ranges that a restore returns to; call after every rebuild of the chart.
    void rememberHome();
    void restoreHome();
    // Labels drawn by the view at the given values of a hidden-label axis: the chart's own labels
    // are elided once more than a dozen of them share a narrow axis.
    void labelAxis(QValueAxis *axis, const QList<int> &values, const QFont &font);
    // Date texts under a horizontal axis of day numbers, turned by 90 degrees; where they would
    // crowd each other, only every so many are shown, so they stay legible at any zoom.
    void labelDays(QValueAxis *axis, const QList<qint64> &days, const QFont &font);
    // Texts on a white ground just above points of the series (the values over bars); replaces
    // the marks shown before.
    void setValueMarks(QAbstractSeries *series, const QList<QPointF> &points, const QStringList &texts);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct AxisLabels {
        QValueAxis *axis;
        QList<double> values;
        QList<QGraphicsSimpleTextItem *> items;
        bool turned = false;
    };
    void setAxisLabels(QValueAxis *axis, const QList<double> &values, const QStringList &texts, const QFont &font,
                       bool turned);
    QRect dragRect(const QPoint &end) const;
    void placeAxisLabels();
    void placeValueMarks();

    bool m_horizontalOnly = false;
    bool m_panning = false;
    QPoint m_leftStart;
    QPoint m_rightLast;
    bool m_leftDrag = false;
    bool m_rightDrag = false;
    QRubberBand *m_band;
    QList<QPair<qreal, qreal>> m_home;
    QList<AxisLabels> m_axisLabels;
    QAbstractSeries *m_markSeries = nullptr;
    QList<QPointF> m_markPoints;
    QList<QGraphicsRectItem *> m_marks;
};

// A chart's title in black at the given pixel size.
void setChartTitle(QChart *chart, const QString &text, int pixelSize, bool bold);
