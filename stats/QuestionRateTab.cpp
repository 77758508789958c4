#include "stats/QuestionRateTab.h"

#include "db/Columns.h"
#include "db/CurrentSet.h"
#include "db/QuerySet.h"
#include "stats/RateBands.h"
#include "ui_QuestionRateTab.h"
#include "widgets/FormStyle.h"
#include "widgets/GridView.h"
#include "widgets/Guard.h"
#include "widgets/RowBackgroundDelegate.h"
#include "widgets/RowBinder.h"

QuestionRateTab::QuestionRateTab(QuerySet &rates, CurrentSet &set, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::QuestionRateTab>()), m_set(set), m_dialogs(dialogs)
{
    ui->setupUi(this);
    applyFormStyle(this);
    const Qt::Alignment centre = Qt::AlignCenter;
    showGrid(ui->dbgQuestCRate, rates,
             {
                 {Columns::id, QStringLiteral("ID"), -1, centre},
                 {Columns::examName, QStringLiteral("試験"), 180, Qt::AlignLeft},
                 {Columns::number, QStringLiteral("問題"), 44, centre},
                 {Columns::category, QStringLiteral("中分類"), 176, Qt::AlignLeft},
                 {Columns::keyword, QStringLiteral("キーワード"), 203, Qt::AlignLeft},
                 {Columns::answers, QStringLiteral("解答数"), 58, centre},
                 {Columns::rights, QStringLiteral("正解数"), 63, centre},
                 {Columns::wrongs, QStringLiteral("間違い数"), 71, centre},
                 {Columns::correctRate, QStringLiteral("正解率（％）"), 85, centre, LocaleText::Kind::OneDecimal},
             });
    // A narrower id column keeps every column in view without scrolling.
    ui->dbgQuestCRate->setColumnWidth(0, 76);
    ui->dbgQuestCRate->setItemDelegate(
        new RowBackgroundDelegate(RateBands::rowBand(rates, Columns::correctRate), true, ui->dbgQuestCRate));

    auto *binder = new RowBinder(rates, this);
    binder->bind(ui->dbeMisID, Columns::id);
    binder->bind(ui->DBEdit1, Columns::examName);
    binder->bind(ui->DBEdit2, Columns::number);
    binder->bind(ui->DBEdit3, Columns::category);
    binder->bind(ui->DBEdit4, Columns::keyword);

    connectHandler(ui->Button17, &QPushButton::clicked, this, &QuestionRateTab::Button17Click, m_dialogs);
}

QuestionRateTab::~QuestionRateTab() = default;

void QuestionRateTab::Button17Click()
{
    m_set.ShowQuestionById(ui->dbeMisID->text());
}
