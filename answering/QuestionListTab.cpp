#include "answering/QuestionListTab.h"

#include "app/DataGrid.h"
#include "app/FormStyle.h"
#include "db/QuerySet.h"
#include "ui_QuestionListTab.h"

#include <QEvent>

QuestionListTab::QuestionListTab(QuerySet &questions, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::QuestionListTab>())
{
    ui->setupUi(this);
    applyFormStyle(this);
    using LocaleText::Kind;
    new DataGrid(questions,
                 {
                     {QStringLiteral("ID"), QStringLiteral("ID"), -1, Qt::AlignCenter},
                     {QStringLiteral("EXAM_NAME"), QStringLiteral("試験"), 175, Qt::AlignLeft},
                     {QStringLiteral("NUMBER"), QStringLiteral("問題"), 48, Qt::AlignCenter},
                     {QStringLiteral("CATEGORY"), QStringLiteral("中分類"), 169, Qt::AlignLeft},
                     {QStringLiteral("KEYWORD"), QStringLiteral("キーワード"), 208, Qt::AlignLeft},
                     {QStringLiteral("HANTEI"), QStringLiteral("判定"), 51, Qt::AlignCenter},
                     {QStringLiteral("CKMARK"), QStringLiteral("チェック"), 59, Qt::AlignCenter, Kind::Plain, QColor(255, 0, 0)},
                     {QStringLiteral("STUDY_DATE"), QStringLiteral("解答日"), 149, Qt::AlignCenter, Kind::Date},
                 },
                 ui->dbgQuestSelect);
    ui->dbgQuestSelect->viewport()->setMouseTracking(true);
    ui->dbgQuestSelect->viewport()->installEventFilter(this);
}

QuestionListTab::~QuestionListTab() = default;

bool QuestionListTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->dbgQuestSelect->viewport() && event->type() == QEvent::MouseMove)
        dbgQuestSelectMouseMove();
    return QWidget::eventFilter(watched, event);
}

void QuestionListTab::dbgQuestSelectMouseMove()
{
    emit questionReopened();
}
