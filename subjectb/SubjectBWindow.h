#pragma once

#include "db/SubjectBStore.h"

#include <QWidget>
#include <memory>

class Clock;
class Dialogs;
class QRadioButton;
class StudyDatabase;

namespace Ui {
class SubjectBWindow;
}

// Drilling 科目B in a window of its own, laid out for long programs: a set chosen by topic, answer
// status or at random; the question, its program with line numbers and as many choices as it has;
// the judgement and explanation after answering, and the trace of the completed program.
class SubjectBWindow : public QWidget {
    Q_OBJECT
public:
    SubjectBWindow(StudyDatabase &db, Dialogs &dialogs, const Clock &clock, QWidget *parent = nullptr);
    ~SubjectBWindow() override;

    // The set of all questions, from the first.
    void showStart();

private:
    // The handlers of the window's buttons.
    void selectSet();
    void answer();
    void previousQuestion();
    void nextQuestion();
    void openTrace();

    void showQuestion(int index);
    void choose(int choice);
    void showJudgement(bool right);
    void refreshListEntry(int index, const QString &judgement);
    int chosen() const;

    std::unique_ptr<Ui::SubjectBWindow> ui;
    StudyDatabase &m_db;
    Dialogs &m_dialogs;
    const Clock &m_clock;
    QList<QRadioButton *> m_choices;
    QList<SubjectBStore::Listed> m_set;
    SubjectBStore::Question m_question;
    int m_current = -1;
    bool m_answered = false;
    qint64 m_shownAtMs = 0;  // on the steady clock
};
