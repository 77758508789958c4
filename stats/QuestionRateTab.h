#pragma once

#include <QWidget>
#include <memory>

class CurrentSet;
class Dialogs;
class QuerySet;

namespace Ui {
class QuestionRateTab;
}

// "問題別正解率": every answered question's correct rate, the selected one's details, and the button
// that shows it on "問題と解答".
class QuestionRateTab : public QWidget {
    Q_OBJECT
public:
    QuestionRateTab(QuerySet &rates, CurrentSet &set, Dialogs &dialogs, QWidget *parent = nullptr);
    ~QuestionRateTab() override;

public slots:
    void Button17Click();  // 選択中の問題を［問題と解答］画面に表示(&D)

private:
    std::unique_ptr<Ui::QuestionRateTab> ui;
    CurrentSet &m_set;
    Dialogs &m_dialogs;
};
