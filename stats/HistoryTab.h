#pragma once

#include <QWidget>
#include <memory>

class CurrentSet;
class Dialogs;
class TableSet;

namespace Ui {
class HistoryTab;
}

// "全解答履歴": every answer ever given, newest last, the slow ones in orange; its CSV export.
class HistoryTab : public QWidget {
    Q_OBJECT
public:
    HistoryTab(TableSet &history, CurrentSet &set, Dialogs &dialogs, QWidget *parent = nullptr);
    ~HistoryTab() override;

    // After start-up and after every answer: the newest answer selected, the count shown.
    void showNewest();

public slots:
    void Button28Click();  // 選択中の問題を［問題と解答］画面に表示(&D)
    void Button30Click();  // 全解答履歴をCSV出力

private:
    std::unique_ptr<Ui::HistoryTab> ui;
    TableSet &tblAnsRecord;
    CurrentSet &m_set;
    Dialogs &m_dialogs;
};
