#pragma once

#include <QWidget>
#include <map>
#include <memory>

class QAreaSeries;
class QLineSeries;
class QuerySet;
class QValueAxis;
class StudyDatabase;
class TableSet;

namespace Ui {
class StudyTimeTab;
}

// "学習時間": the run count, every run with its start, end and duration, and the study minutes
// per date as bars.
class StudyTimeTab : public QWidget {
    Q_OBJECT
public:
    StudyTimeTab(TableSet &runs, StudyDatabase &db, QWidget *parent = nullptr);
    ~StudyTimeTab() override;

    void showRunCount();
    // Issued at start-up only: the minutes of the current run appear from the next start on.
    void issueStudyMinutes();

private:
    void buildChart();
    void showMinutes();
    void drawBars();

    std::unique_ptr<Ui::StudyTimeTab> ui;
    TableSet &tblProgSCount;
    QuerySet *qryDateStudyTime;
    QValueAxis *m_dateAxis = nullptr;
    QValueAxis *m_left = nullptr;
    QValueAxis *m_right = nullptr;
    QLineSeries *m_barOutline = nullptr;
    QLineSeries *m_base = nullptr;
    QAreaSeries *LineSeries2 = nullptr;
    std::map<qint64, double> m_minutesByDay;
};
