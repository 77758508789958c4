#pragma once

#include "app/RowBinder.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class AnswerTab;
}
class AnswerRecorder;
class Dialogs;
class QuerySet;

// "問題と解答": the current question, the answer and its judgement, the check mark.
class AnswerTab : public QWidget {
    Q_OBJECT
public:
    AnswerTab(QuerySet &questions, AnswerRecorder &recorder, Dialogs &dialogs, QWidget *parent = nullptr);
    ~AnswerTab() override;

    // Runs after an answer is stored: the views that count answers refresh themselves.
    void setAfterAnswer(std::function<void()> afterAnswer) { m_afterAnswer = std::move(afterAnswer); }

    // Back to the unanswered look.
    void ResetAnswerPanel();

public slots:
    void Button1Click();
    void Button11Click();
    void Button12Click();

private:
    void setTextColor(QWidget *widget, const QColor &color);

    std::unique_ptr<Ui::AnswerTab> ui;
    AnswerRecorder &m_recorder;
    Dialogs &m_dialogs;
    RowBinder m_binder;
    std::function<void()> m_afterAnswer;
};
