#pragma once

#include "answering/AnswerTimer.h"
#include "widgets/RowBinder.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class AnswerTab;
}
class AnswerRecorder;
class Clock;
class CurrentSet;
class Dialogs;

// "問題と解答": the current question, the answer and its judgement, the check mark, moving through
// the set and timing each question.
class AnswerTab : public QWidget {
    Q_OBJECT
public:
    AnswerTab(CurrentSet &set, AnswerRecorder &recorder, Dialogs &dialogs, const Clock &clock,
              QWidget *parent = nullptr);
    ~AnswerTab() override;

    // Runs after an answer is stored: the views that count answers refresh themselves.
    void setAfterAnswer(std::function<void()> afterAnswer) { m_afterAnswer = std::move(afterAnswer); }

    // Back to the unanswered look.
    void ResetAnswerPanel();
    // The question can be answered again: the panel is reset and "次問題" enabled.
    void reopenQuestion();
    // A change of tab times the current question afresh while it is unanswered.
    void tabChanged();
    // The set's size over position 1, as start-up shows it.
    void showStartPosition();

signals:
    // The last question of a set the learner works through has been answered.
    void setAnswered();

public slots:
    void Button1Click();   // 解答
    void Button2Click();   // 次問題
    void Button3Click();   // 前の問題
    void Button4Click();   // 最初の問題
    void Button5Click();   // 最後の問題
    void Button11Click();  // チェックをつける
    void Button12Click();  // チェックをはずす

private:
    void setTextColor(QWidget *widget, const QColor &color);
    bool hasQuestion() const;
    void followCurrentQuestion();
    void selectionStarted(int recordCount);

    std::unique_ptr<Ui::AnswerTab> ui;
    CurrentSet &m_set;
    AnswerRecorder &m_recorder;
    Dialogs &m_dialogs;
    RowBinder m_binder;
    AnswerTimer *m_timer;
    std::function<void()> m_afterAnswer;
    bool m_hadQuestion = false;
};
