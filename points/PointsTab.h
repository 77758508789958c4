#pragma once

#include <QWidget>
#include <memory>
#include <optional>

class CurrentSet;
class Dialogs;
class QuerySet;
struct BoundStatement;

namespace Ui {
class PointsTab;
}

// "ポイント": a list of questions chosen by status (of all, or of one middle category) with the
// selected one's point, text and figure; its CSV export.
class PointsTab : public QWidget {
    Q_OBJECT
public:
    PointsTab(QuerySet &points, CurrentSet &set, Dialogs &dialogs, QWidget *parent = nullptr);
    ~PointsTab() override;

    void showPointCount();

public slots:
    void btnPointAllClick();         // 全てからポイント選択 — 選択実行
    void btnPointcategoryClick();    // 中分類からポイント選択 — 選択実行
    void btnPointSelectDispClick();  // 選択中の問題を［問題と解答］画面に表示(&D)
    void btnPointCSVClick();         // ポイント一覧をCSV出力(&C)

private:
    void choose(const std::optional<BoundStatement> &statement);

    std::unique_ptr<Ui::PointsTab> ui;
    QuerySet &qryPointSelect;
    CurrentSet &m_set;
    Dialogs &m_dialogs;
};
