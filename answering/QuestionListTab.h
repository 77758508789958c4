#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class QuestionListTab;
}
class QuerySet;

// "選択問題一覧": the whole current set; the row picked here is the current question.
class QuestionListTab : public QWidget {
    Q_OBJECT
public:
    explicit QuestionListTab(QuerySet &questions, QWidget *parent = nullptr);
    ~QuestionListTab() override;

signals:
    // The pointer moved over the grid: the current question may be answered again.
    void questionReopened();

public slots:
    void dbgQuestSelectMouseMove();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::QuestionListTab> ui;
};
