#pragma once

#include "db/AnswerRecorder.h"
#include "db/CurrentSet.h"
#include "db/MockExam.h"
#include "db/QuerySet.h"
#include "db/RecordPlace.h"
#include "db/RunLog.h"
#include "db/StudyDatabase.h"
#include "db/TableSet.h"
#include "stats/RateViews.h"

#include <QMainWindow>
#include <memory>

class AnswerTab;
class MainMenu;
class MockExamWindow;
class SubjectBWindow;
class HistoryTab;
class PointsTab;
class Clock;
class Dialogs;
class MenuTab;
class QuestionListTab;
class RecordActions;
class StudyTimeTab;
class QTabWidget;
class UsageTab;

// Form1: owns the database, the shared sets and the ten tabs; runs start-up and wires the tabs.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // folder: where the database lies (the executable's folder in the real program).
    // dialogs: null for the real message boxes and file dialog.
    MainWindow(const QString &folder, const Clock &clock, Dialogs *dialogs = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Inside the screen's available area, centred; smaller than the window asks for when the area
    // is, and the tab area then scrolls.
    void placeOnScreen();
    // What the about box says of where the record lives.
    void setPlaceMode(RecordPlace::Mode mode) { m_placeMode = mode; }

public slots:
    void PageControl1Change();  // any change of tab by the user

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate(const QString &folder);
    void refuseStudy(const QString &path);
    void fillViews();
    // The history and the run log read again, then every view from the record as it now stands.
    void openRecord();
    void showRecord();
    void connectMenu();
    void showTab(QWidget *tab);
    void refreshDueCount();
    // The menu's handlers.
    void quit();
    void redoMisses();
    void startReview();
    void showKeyboardHelp();
    void showAbout();
    void showSetSummary();
    void openMockExam();
    void openMockExamB();
    void showMockExam(MockExamWindow *window);
    void openSubjectB();
    void selectQuestions(const QList<qint64> &ids);
    void afterAnswer();
    void FormClose();

    const Clock &m_clock;
    QString m_dataPath;
    RecordPlace::Mode m_placeMode = RecordPlace::Mode::Portable;
    std::unique_ptr<Dialogs> m_ownDialogs;
    Dialogs &m_dialogs;

    StudyDatabase m_db;
    TableSet tblAnsRecord;
    TableSet tblProgSCount;
    CurrentSet m_currentSet;
    QuerySet qryPointSelect;
    RateViews m_rateViews;
    AnswerRecorder m_recorder;
    RunLog m_runLog;
    MockExam::Store m_mockStore;
    MockExam::Store m_mockStoreB;

    MainMenu *m_menu;
    QTabWidget *PageControl1;
    MenuTab *m_menuTab;
    AnswerTab *m_answerTab;
    QuestionListTab *m_listTab;
    HistoryTab *m_historyTab;
    PointsTab *m_pointsTab;
    StudyTimeTab *m_studyTimeTab;
    UsageTab *m_usageTab;
    MockExamWindow *m_mockExam = nullptr;
    MockExamWindow *m_mockExamB = nullptr;
    SubjectBWindow *m_subjectB = nullptr;
    RecordActions *m_recordActions;
};
