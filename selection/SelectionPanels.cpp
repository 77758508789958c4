#include "selection/SelectionPanels.h"

#include "core/Clock.h"
#include "db/CurrentSet.h"
#include "db/SelectionStatements.h"
#include "ui_SelectionPanels.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStyle.h"
#include "widgets/Guard.h"
#include "widgets/RadioGroup.h"

using namespace SelectionStatements;

SelectionPanels::SelectionPanels(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::SelectionPanels>())
{
    ui->setupUi(this);
    applyFormStyle(this);
}

SelectionPanels::~SelectionPanels() = default;

void SelectionPanels::attach(CurrentSet &set, Dialogs &dialogs, const Clock &clock)
{
    m_set = &set;
    m_dialogs = &dialogs;
    m_clock = &clock;
    const struct {
        QPushButton *button;
        void (SelectionPanels::*handler)();
    } handlers[] = {
        {ui->Button8, &SelectionPanels::Button8Click},   {ui->Button6, &SelectionPanels::Button6Click},
        {ui->Button10, &SelectionPanels::Button10Click}, {ui->Button9, &SelectionPanels::Button9Click},
        {ui->Button19, &SelectionPanels::Button19Click}, {ui->Button31, &SelectionPanels::Button31Click},
        {ui->Button7, &SelectionPanels::Button7Click},   {ui->Button18, &SelectionPanels::Button18Click},
        {ui->Button14, &SelectionPanels::Button14Click},
    };
    for (const auto &h : handlers)
        connectHandler(h.button, &QPushButton::clicked, this, h.handler, dialogs);
}

void SelectionPanels::select(const std::optional<BoundStatement> &statement)
{
    // No statement when a radio group has no item chosen: the set stays as it is.
    if (!statement)
        m_set->StartNewSelection();
    else
        m_set->select(statement->text, statement->bindings);
}

void SelectionPanels::selectByScope(Scope scope, const QString &value, const QString &emptyMessage,
                                    std::optional<AnswerStatus> status)
{
    if (value.isEmpty()) {
        m_dialogs->message(emptyMessage);
        return;
    }
    select(status ? std::optional(byScope(scope, value, *status)) : std::nullopt);
}

void SelectionPanels::Button8Click()
{
    const auto status = chosenStatus(ui->rgpAllItem0, ui->rgpAllItem1, ui->rgpAllItem2, ui->rgpAllItem3);
    select(status ? std::optional(allQuestions(*status)) : std::nullopt);
}

void SelectionPanels::Button6Click()
{
    selectByScope(Scope::MajorCategory, ui->cbxCategorySelect->currentText(),
                  QStringLiteral("大分類が選択されていません"),
                  chosenStatus(ui->rgpExamCateItem0, ui->rgpExamCateItem1, ui->rgpExamCateItem2, ui->rgpExamCateItem3));
}

void SelectionPanels::Button10Click()
{
    selectByScope(Scope::MiddleCategory, ui->cbxCategorySelect2->currentText(),
                  QStringLiteral("中分類が選択されていません"),
                  chosenStatus(ui->rgpCategoryItem0, ui->rgpCategoryItem1, ui->rgpCategoryItem2, ui->rgpCategoryItem3));
}

void SelectionPanels::Button9Click()
{
    selectByScope(Scope::Exam, ui->cbxExamSelect2->currentText(), QStringLiteral("試験が選択されていません"),
                  chosenStatus(ui->rgpExamItem0, ui->rgpExamItem1, ui->rgpExamItem2, ui->rgpExamItem3));
}

void SelectionPanels::Button19Click()
{
    selectByScope(
        Scope::QuestionText, ui->edtQuestChar->text(), QStringLiteral("検索する文字列が入力されていません"),
        chosenStatus(ui->rgpQuestCharItem0, ui->rgpQuestCharItem1, ui->rgpQuestCharItem2, ui->rgpQuestCharItem3));
}

void SelectionPanels::Button31Click()
{
    const auto pool = chosen<DrawPool>({{ui->rgpAllM1Item0, DrawPool::All},
                                        {ui->rgpAllM1Item1, DrawPool::EverWrong},
                                        {ui->rgpAllM1Item2, DrawPool::NeverAnswered}});
    const auto size =
        chosen<int>({{ui->rgpRandItem0, 25}, {ui->rgpRandItem1, 50}, {ui->rgpRandItem2, 75}, {ui->rgpRandItem3, 100}});
    select(pool && size ? std::optional(randomDraw(*pool, *size)) : std::nullopt);
}

void SelectionPanels::Button7Click()
{
    const auto days = chosen<WrongDays>({{ui->rgpMistakeItem0, WrongDays::Today},
                                         {ui->rgpMistakeItem1, WrongDays::Yesterday},
                                         {ui->rgpMistakeItem2, WrongDays::DayBeforeYesterday},
                                         {ui->rgpMistakeItem3, WrongDays::ThreeToSeven},
                                         {ui->rgpMistakeItem4, WrongDays::EightToFourteen},
                                         {ui->rgpMistakeItem5, WrongDays::FifteenOrMore}});
    select(days ? std::optional(wrongByDay(*days, m_clock->today())) : std::nullopt);
}

void SelectionPanels::Button18Click()
{
    const auto band = chosen<RateBand>({{ui->rgpCRateItem0, RateBand::Zero},
                                        {ui->rgpCRateItem1, RateBand::Below20},
                                        {ui->rgpCRateItem2, RateBand::From20},
                                        {ui->rgpCRateItem3, RateBand::From40},
                                        {ui->rgpCRateItem4, RateBand::From60},
                                        {ui->rgpCRateItem5, RateBand::From80}});
    select(band ? std::optional(byRateBand(*band)) : std::nullopt);
}

void SelectionPanels::Button14Click()
{
    const auto kind =
        chosen<AnswerKind>({{ui->rgpCorMItem0, AnswerKind::Wrong}, {ui->rgpCorMItem1, AnswerKind::Right}});
    const auto times = chosen<int>({{ui->rgpCountItem0, 1},
                                    {ui->rgpCountItem1, 2},
                                    {ui->rgpCountItem2, 3},
                                    {ui->rgpCountItem3, 4},
                                    {ui->rgpCountItem4, 5},
                                    {ui->rgpCountItem5, 6},
                                    {ui->rgpCountItem6, 7},
                                    {ui->rgpCountItem7, 8}});
    select(kind && times ? std::optional(byAnswerCount(*kind, *times)) : std::nullopt);
}
