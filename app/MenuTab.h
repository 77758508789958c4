#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class MenuTab;
}
class CategoryTable;
class SelectionPanels;

// "メニュー": the counts and today's date across the top; the selection panels and the category
// table below.
class MenuTab : public QWidget {
    Q_OBJECT
public:
    explicit MenuTab(QWidget *parent = nullptr);
    ~MenuTab() override;

    void showBankCount(int count);
    void showSelectionCount(int count);
    void showToday(const QDate &today);
    void showDueCount(qint64 count);

    SelectionPanels &selectionPanels();
    CategoryTable &categoryTable();

private:
    std::unique_ptr<Ui::MenuTab> ui;
};
