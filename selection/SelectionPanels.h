#pragma once

#include "db/SelectionStatements.h"

#include <QWidget>
#include <memory>
#include <optional>

class Clock;
class CurrentSet;
class Dialogs;

namespace Ui {
class SelectionPanels;
}

// The menu's left column: nine panels that each choose the current question set with one
// statement built from the panel's own controls.
class SelectionPanels : public QWidget {
    Q_OBJECT
public:
    explicit SelectionPanels(QWidget *parent = nullptr);
    ~SelectionPanels() override;

    void attach(CurrentSet &set, Dialogs &dialogs, const Clock &clock);

public slots:
    void Button8Click();   // 全てから問題選択 — 選択実行
    void Button6Click();   // 大分類から問題選択 — 選択実行
    void Button10Click();  // 中分類から問題選択 — 選択実行
    void Button9Click();   // 試験から問題選択 — 選択実行
    void Button19Click();  // 問題文の文字列から問題選択 — 選択実行
    void Button31Click();  // ランダムに問題選択 — 選択実行
    void Button7Click();   // 最後の解答で間違えている日から問題選択 — 選択実行
    void Button18Click();  // 全解答履歴の問題別正解率から問題選択 — 選択実行
    void Button14Click();  // 全解答履歴の間違い、正解の回数から問題選択 — 選択実行

private:
    void selectByScope(SelectionStatements::Scope scope, const QString &value, const QString &emptyMessage,
                       std::optional<SelectionStatements::AnswerStatus> status);
    void select(const std::optional<BoundStatement> &statement);

    std::unique_ptr<Ui::SelectionPanels> ui;
    CurrentSet *m_set = nullptr;
    Dialogs *m_dialogs = nullptr;
    const Clock *m_clock = nullptr;
};
