#include "app/MenuTab.h"

#include "core/LocaleText.h"
#include "ui_MenuTab.h"
#include "widgets/FormStyle.h"

MenuTab::MenuTab(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::MenuTab>())
{
    ui->setupUi(this);
    applyFormStyle(this);
}

MenuTab::~MenuTab() = default;

void MenuTab::showBankCount(int count)
{
    ui->edtAllRC->setText(QString::number(count));
}

void MenuTab::showSelectionCount(int count)
{
    ui->edtRC->setText(QString::number(count));
}

void MenuTab::showToday(const QDate &today)
{
    ui->Label44->setText(LocaleText::dateSentence(today));
}

void MenuTab::showDueCount(qint64 count)
{
    ui->lblReviewDue->setText(QStringLiteral("今日の復習 %1問").arg(count));
    ui->lblReviewDue->adjustSize();
}

SelectionPanels &MenuTab::selectionPanels()
{
    return *ui->selectionPanels;
}

CategoryTable &MenuTab::categoryTable()
{
    return *ui->Panel7;
}
