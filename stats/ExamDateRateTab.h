#pragma once

#include <QWidget>
#include <memory>

class QLineSeries;
class QValueAxis;
class QuerySet;

namespace Ui {
class ExamDateRateTab;
}

// "試験別・解答日別正解率": the rate of each exam and of each answer date over the whole history,
// and the chart of the rate over time.
class ExamDateRateTab : public QWidget {
    Q_OBJECT
public:
    ExamDateRateTab(QuerySet &examRates, QuerySet &dateRates, QWidget *parent = nullptr);
    ~ExamDateRateTab() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildChart();
    void datesChanged();
    void showDates();

    std::unique_ptr<Ui::ExamDateRateTab> ui;
    QuerySet &m_dates;
    QValueAxis *m_dateAxis = nullptr;
    QLineSeries *Series2 = nullptr;
    QLineSeries *Series4 = nullptr;
    // The chart has not followed the per-date set yet: it does when the tab is shown.
    bool m_datesStale = true;
};
