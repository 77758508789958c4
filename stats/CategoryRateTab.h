#pragma once

#include <QWidget>
#include <memory>

class QScatterSeries;
class QuerySet;

namespace Ui {
class CategoryRateTab;
}

// "中分類別正解率": the rate of each middle category over the whole history, and its diamond chart.
class CategoryRateTab : public QWidget {
    Q_OBJECT
public:
    explicit CategoryRateTab(QuerySet &rates, QWidget *parent = nullptr);
    ~CategoryRateTab() override;

private:
    void buildChart();
    void showRates();
    void placePassLabel();

    std::unique_ptr<Ui::CategoryRateTab> ui;
    QuerySet &m_rates;
    QScatterSeries *Series3 = nullptr;
};
