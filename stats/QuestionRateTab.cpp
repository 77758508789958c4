#include "stats/QuestionRateTab.h"

#include "answering/CurrentSet.h"
#include "app/DataGrid.h"
#include "app/FormStyle.h"
#include "app/RowBackgroundDelegate.h"
#include "app/Guard.h"
#include "app/RowBinder.h"
#include "db/QuerySet.h"
#include "stats/RateBands.h"
#include "ui_QuestionRateTab.h"

QuestionRateTab::QuestionRateTab(QuerySet &rates, CurrentSet &set, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::QuestionRateTab>()), m_set(set), m_dialogs(dialogs)
{
    ui->setupUi(this);
    applyFormStyle(this);
    const Qt::Alignment centre = Qt::AlignCenter;
    new DataGrid(rates,
                 {
                     {QStringLiteral("id"), QStringLiteral("ID"), -1, centre},
                     {QStringLiteral("exam_name"), QStringLiteral("試験"), 180, Qt::AlignLeft},
                     {QStringLiteral("number"), QStringLiteral("問題"), 44, centre},
                     {QStringLiteral("category"), QStringLiteral("中分類"), 176, Qt::AlignLeft},
                     {QStringLiteral("keyword"), QStringLiteral("キーワード"), 203, Qt::AlignLeft},
                     {QStringLiteral("ansa"), QStringLiteral("解答数"), 58, centre},
                     {QStringLiteral("coa"), QStringLiteral("正解数"), 63, centre},
                     {QStringLiteral("misa"), QStringLiteral("間違い数"), 71, centre},
                     {QStringLiteral("corate"), QStringLiteral("正解率（％）"), 85, centre, LocaleText::Kind::OneDecimal},
                 },
                 ui->dbgQuestCRate);
    // A narrower id column keeps every column in view without scrolling.
    ui->dbgQuestCRate->setColumnWidth(0, 76);
    ui->dbgQuestCRate->setItemDelegate(
        new RowBackgroundDelegate(RateBands::rowBand(rates, QStringLiteral("corate")), true, ui->dbgQuestCRate));

    auto *binder = new RowBinder(rates, this);
    binder->bind(ui->dbeMisID, QStringLiteral("id"));
    binder->bind(ui->DBEdit1, QStringLiteral("exam_name"));
    binder->bind(ui->DBEdit2, QStringLiteral("number"));
    binder->bind(ui->DBEdit3, QStringLiteral("category"));
    binder->bind(ui->DBEdit4, QStringLiteral("keyword"));

    connect(ui->Button17, &QPushButton::clicked, this, &QuestionRateTab::Button17Click);
}

QuestionRateTab::~QuestionRateTab() = default;

void QuestionRateTab::Button17Click()
{
    guarded(m_dialogs, [this] { m_set.ShowQuestionById(ui->dbeMisID->text()); });
}
