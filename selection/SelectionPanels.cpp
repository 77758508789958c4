#include "selection/SelectionPanels.h"

#include "db/CurrentSet.h"
#include "core/Clock.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStyle.h"
#include "widgets/Guard.h"
#include "widgets/RadioGroup.h"
#include "db/SelectionStatements.h"
#include "ui_SelectionPanels.h"

using namespace SelectionStatements;


SelectionPanels::SelectionPanels(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::SelectionPanels>())
{
    ui->setupUi(this);
    applyFormStyle(this);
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
        connect(h.button, &QPushButton::clicked, this, h.handler);
}

SelectionPanels::~SelectionPanels() = default;

void SelectionPanels::attach(CurrentSet &set, Dialogs &dialogs, const Clock &clock)
{
    m_set = &set;
    m_dialogs = &dialogs;
    m_clock = &clock;
}

void SelectionPanels::select(const BoundStatement &statement)
{
    guarded(*m_dialogs, [&] {
        // No statement when a radio group has no item chosen: the set stays as it is.
        if (statement.text.isEmpty())
            m_set->StartNewSelection();
        else
            m_set->select(statement.text, statement.bindings);
    });
}

void SelectionPanels::selectByScope(Scope scope, const QString &value, const QString &emptyMessage,
                                    const QGroupBox *status)
{
    if (value.isEmpty()) {
        m_dialogs->message(emptyMessage);
        return;
    }
    select(byScope(scope, value, chosenItem(status)));
}

void SelectionPanels::Button8Click()
{
    select(allQuestions(chosenItem(ui->rgpAll)));
}

void SelectionPanels::Button6Click()
{
    selectByScope(Scope::MajorCategory, ui->cbxCategorySelect->currentText(),
                  QStringLiteral("大分類が選択されていません"), ui->rgpExamCate);
}

void SelectionPanels::Button10Click()
{
    selectByScope(Scope::MiddleCategory, ui->cbxCategorySelect2->currentText(),
                  QStringLiteral("中分類が選択されていません"), ui->rgpCategory);
}

void SelectionPanels::Button9Click()
{
    selectByScope(Scope::Exam, ui->cbxExamSelect2->currentText(), QStringLiteral("試験が選択されていません"),
                  ui->rgpExam);
}

void SelectionPanels::Button19Click()
{
    selectByScope(Scope::QuestionText, ui->edtQuestChar->text(),
                  QStringLiteral("検索する文字列が入力されていません"), ui->rgpQuestChar);
}

void SelectionPanels::Button31Click()
{
    select(randomDraw(chosenItem(ui->rgpAllM1), chosenItem(ui->rgpRand)));
}

void SelectionPanels::Button7Click()
{
    select(wrongByDay(chosenItem(ui->rgpMistake), m_clock->today()));
}

void SelectionPanels::Button18Click()
{
    select(byRateBand(chosenItem(ui->rgpCRate)));
}

void SelectionPanels::Button14Click()
{
    const int kind = chosenItem(ui->rgpCorM);
    select(kind < 0 ? BoundStatement{} : byAnswerCount(kind == 1, chosenItem(ui->rgpCount)));
}
