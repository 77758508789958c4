#pragma once

#include "db/MockExam.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class Clock;
class Dialogs;
class QuerySet;
class ProgramView;
class QRadioButton;
class QToolButton;
class RowBinder;
class StudyDatabase;

namespace Ui {
class MockExamWindow;
}

// A mock exam in a window of its own, of the store's kind (科目A: 60 questions in 90 minutes; 科目B:
// 20 in 100 minutes, with the program beside each question): starting (or resuming an unfinished
// exam) with the earlier results beside it, the questions against one clock with no judgement
// until the end, and the result with where the points were lost. While it is open the main window takes no
// input, so nothing else can change the record in the middle of an exam.
class MockExamWindow : public QWidget {
    Q_OBJECT
public:
    MockExamWindow(MockExam::Store &store, StudyDatabase &db, Dialogs &dialogs, const Clock &clock,
                   QWidget *parent = nullptr);
    ~MockExamWindow() override;

    // The start page: an unfinished exam offered for resuming, and the earlier results.
    void showStart();

signals:
    // An exam was submitted and its answers stored: the main window's views follow.
    void recorded();
    // A set of these questions on 「問題と解答」.
    void redoRequested(const QList<qint64> &ids);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    // Every second while an exam runs: the countdown, a save of the times, the end at 0:00.
    void tick();

private:
    // The handlers of the window's buttons.
    void startExam();
    void resumeExam();
    void abandonExam();
    void suspendExam();
    void submitExam();
    void previousQuestion();
    void nextQuestion();
    void redoMisses();

    void begin(MockExam::Attempt attempt);
    void showQuestion(int index);
    // The time the shown question was on screen goes to its item and into the database.
    void leaveQuestion();
    qint64 elapsedMs() const;
    void choose(int choice);
    void setFlag(bool flagged);
    void finish();
    void showResult(const MockExam::Result &result);
    void showHistory();
    void paintNumbers();
    bool running() const { return m_attempt.has_value(); }
    bool subjectB() const;
    const QStringList &labels() const;
    qint64 limitMs() const;

    std::unique_ptr<Ui::MockExamWindow> ui;
    MockExam::Store &m_store;
    Dialogs &m_dialogs;
    const Clock &m_clock;
    QuerySet *m_questions;
    RowBinder *m_binder;
    QList<QToolButton *> m_numbers;
    QList<QRadioButton *> m_radios;
    ProgramView *m_program = nullptr;        // 科目B only
    ProgramView *m_reviewProgram = nullptr;  // 科目B only
    QTimer m_ticker;
    std::optional<MockExam::Attempt> m_attempt;
    MockExam::Attempt m_finished;
    int m_current = 0;
    qint64 m_elapsedBeforeMs = 0;  // of the exam, before this window took it up
    qint64 m_resumedAtMs = 0;      // on the steady clock
    qint64 m_shownAtMs = 0;        // when the current question came on screen
    int m_ticks = 0;
};
