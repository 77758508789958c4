#include "widgets/ChartView.h"

#include "core/LocaleText.h"

#include <QAbstractSeries>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QRubberBand>
#include <QValueAxis>

ChartView::ChartView(QWidget *parent) : QChartView(parent), m_band(new QRubberBand(QRubberBand::Rectangle, viewport()))
{
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(NoRubberBand);
}

void ChartView::setChart(QChart *chart)
{
    QChart *previous = QChartView::chart();
    if (previous == chart)
        return;
    QChartView::setChart(chart);
    // Labels and marks were items of the previous chart.
    m_axisLabels.clear();
    m_marks.clear();
    m_markSeries = nullptr;
    delete previous;
}

void ChartView::setGestures(bool horizontalOnly, bool panning)
{
    m_horizontalOnly = horizontalOnly;
    m_panning = panning;
}

// Every axis of these charts is a value axis (a category axis is one too).
void ChartView::rememberHome()
{
    m_home.clear();
    for (QAbstractAxis *axis : chart()->axes())
        if (auto *values = qobject_cast<QValueAxis *>(axis))
            m_home.append({values->min(), values->max()});
}

void ChartView::restoreHome()
{
    const QList<QAbstractAxis *> axes = chart()->axes();
    int i = 0;
    for (QAbstractAxis *axis : axes)
        if (auto *values = qobject_cast<QValueAxis *>(axis); values && i < m_home.size()) {
            values->setRange(m_home[i].first, m_home[i].second);
            ++i;
        }
}

void ChartView::labelAxis(QValueAxis *axis, const QList<int> &values, const QFont &font)
{
    QList<double> at;
    QStringList texts;
    for (int value : values) {
        at << value;
        texts << QString::number(value);
    }
    setAxisLabels(axis, at, texts, font, false);
}

void ChartView::labelDays(QValueAxis *axis, const QList<qint64> &days, const QFont &font)
{
    QList<double> at;
    QStringList texts;
    for (qint64 day : days) {
        at << double(day);
        texts << LocaleText::shortDate(QDate::fromJulianDay(day));
    }
    setAxisLabels(axis, at, texts, font, true);
}

void ChartView::setAxisLabels(QValueAxis *axis, const QList<double> &values, const QStringList &texts,
                              const QFont &font, bool turned)
{
    axis->setLabelsVisible(false);
    auto labels =
        std::find_if(m_axisLabels.begin(), m_axisLabels.end(), [axis](const AxisLabels &l) { return l.axis == axis; });
    if (labels == m_axisLabels.end())
        labels = m_axisLabels.insert(m_axisLabels.end(), AxisLabels{axis, {}, {}, turned});
    // The same labels as before (an answer on a day already shown) keep their items.
    if (labels->values != values) {
        qDeleteAll(labels->items);
        labels->items.clear();
        labels->values = values;
        for (const QString &text : texts) {
            auto *item = new QGraphicsSimpleTextItem(text, chart());
            item->setFont(font);
            if (turned)
                item->setRotation(-90);
            labels->items.append(item);
        }
    }
    connect(axis, &QValueAxis::rangeChanged, this, &ChartView::placeAxisLabels, Qt::UniqueConnection);
    connect(chart(), &QChart::plotAreaChanged, this, &ChartView::placeAxisLabels, Qt::UniqueConnection);
    placeAxisLabels();
}

void ChartView::placeAxisLabels()
{
    const QRectF plot = chart()->plotArea();
    for (const AxisLabels &labels : std::as_const(m_axisLabels)) {
        const bool vertical = labels.axis->orientation() == Qt::Vertical;
        const qreal span = labels.axis->max() - labels.axis->min();
        qreal lastShown = -1e9;
        for (int i = 0; i < labels.values.size(); ++i) {
            QGraphicsSimpleTextItem *item = labels.items[i];
            const QRectF box = item->boundingRect();
            qreal share = span > 0 ? (labels.values[i] - labels.axis->min()) / span : 0;
            bool shown = share >= -0.001 && share <= 1.001;
            if (vertical) {
                share = labels.axis->isReverse() ? share : 1 - share;
                const qreal y = plot.top() + share * plot.height();
                const bool right = labels.axis->alignment() == Qt::AlignRight;
                item->setPos(right ? plot.right() + 6 : plot.left() - box.width() - 6, y - box.height() / 2);
            } else if (labels.turned) {
                // Turned up, a label is as wide as its text is high; keep 30 % of that between two.
                const qreal x = plot.left() + share * plot.width();
                item->setPos(x - box.height() / 2, plot.bottom() + 4 + box.width());
                shown = shown && x - lastShown >= box.height() * 1.3;
                if (shown)
                    lastShown = x;
            } else {
                const qreal x = plot.left() + share * plot.width();
                item->setPos(x - box.width() / 2, plot.bottom() + 4);
            }
            item->setVisible(shown);
        }
    }
}

void ChartView::setValueMarks(QAbstractSeries *series, const QList<QPointF> &points, const QStringList &texts)
{
    qDeleteAll(m_marks);
    m_marks.clear();
    m_markSeries = series;
    m_markPoints = points;
    for (const QString &text : texts) {
        auto *ground = new QGraphicsRectItem(chart());
        ground->setBrush(Qt::white);
        ground->setPen(Qt::NoPen);
        auto *label = new QGraphicsSimpleTextItem(text, ground);
        QFont font = label->font();
        font.setPixelSize(11);
        label->setFont(font);
        ground->setRect(label->boundingRect().adjusted(-2, 0, 2, 0));
        ground->setZValue(10);
        m_marks.append(ground);
    }
    for (QAbstractAxis *axis : chart()->axes())
        if (auto *values = qobject_cast<QValueAxis *>(axis))
            connect(values, &QValueAxis::rangeChanged, this, &ChartView::placeValueMarks, Qt::UniqueConnection);
    connect(chart(), &QChart::plotAreaChanged, this, &ChartView::placeValueMarks, Qt::UniqueConnection);
    placeValueMarks();
}

// A mark is shown only where it has room: it covers no other mark and no neighbouring bar that
// rises into it, and stays inside the plot. Crowded marks are left out, as crowded dates are, and
// zooming in brings them back.
void ChartView::placeValueMarks()
{
    const QRectF plot = chart()->plotArea();
    QList<QPointF> at;
    for (const QPointF &point : std::as_const(m_markPoints))
        at << chart()->mapToPosition(point, m_markSeries);
    QList<QRectF> shown;
    for (int i = 0; i < m_marks.size(); ++i) {
        const QRectF box = m_marks[i]->rect();
        m_marks[i]->setPos(at[i].x() - box.width() / 2, at[i].y() - box.height() - 3);
        const QRectF placed = box.translated(m_marks[i]->pos()).adjusted(-1, 0, 1, 0);
        bool room = placed.left() >= plot.left() - 0.5 && placed.right() <= plot.right() + 0.5;
        for (int j = i - 1; room && j >= 0 && at[j].x() >= placed.left(); --j)
            room = at[j].y() >= placed.bottom();
        for (int j = i + 1; room && j < at.size() && at[j].x() <= placed.right(); ++j)
            room = at[j].y() >= placed.bottom();
        for (int k = int(shown.size()) - 1; room && k >= 0 && shown[k].right() >= placed.left(); --k)
            room = !shown[k].intersects(placed);
        m_marks[i]->setVisible(room);
        if (room)
            shown << placed;
    }
}

QRect ChartView::dragRect(const QPoint &end) const
{
    QRect rect = QRect(m_leftStart, end).normalized();
    if (m_horizontalOnly) {
        const QRect plot = mapFromScene(chart()->mapToScene(chart()->plotArea())).boundingRect();
        rect.setTop(plot.top());
        rect.setBottom(plot.bottom());
    }
    return rect;
}

void ChartView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_leftDrag = true;
        m_leftStart = event->position().toPoint();
        m_band->setGeometry(QRect(m_leftStart, QSize()));
        m_band->show();
    } else if (event->button() == Qt::RightButton && m_panning) {
        m_rightDrag = true;
        m_rightLast = event->position().toPoint();
    }
    event->accept();
}

void ChartView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_leftDrag)
        m_band->setGeometry(dragRect(pos));
    if (m_rightDrag) {
        chart()->scroll(m_rightLast.x() - pos.x(), 0);
        m_rightLast = pos;
    }
    event->accept();
}

void ChartView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_leftDrag) {
        m_leftDrag = false;
        m_band->hide();
        if (pos.x() > m_leftStart.x()) {
            const QRect rect = dragRect(pos);
            if (rect.width() > 2 && rect.height() > 2)
                chart()->zoomIn(chart()->mapFromScene(mapToScene(rect)).boundingRect());
        } else if (pos.x() < m_leftStart.x()) {
            restoreHome();
        }
    } else if (event->button() == Qt::RightButton) {
        m_rightDrag = false;
    }
    event->accept();
}

void setChartTitle(QChart *chart, const QString &text, int pixelSize, bool bold)
{
    chart->setTitle(text);
    QFont font = chart->titleFont();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    chart->setTitleFont(font);
    chart->setTitleBrush(Qt::black);
}
