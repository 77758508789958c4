#include "answering/QuestionListTab.h"

#include "db/Columns.h"
#include "db/QuerySet.h"
#include "ui_QuestionListTab.h"
#include "widgets/FormStyle.h"
#include "widgets/GridView.h"

#include <QEvent>

QuestionListTab::QuestionListTab(QuerySet &questions, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::QuestionListTab>())
{
    ui->setupUi(this);
    applyFormStyle(this);
    using LocaleText::Kind;
    showGrid(ui->dbgQuestSelect, questions,
             {
                 {Columns::id, QStringLiteral("ID"), -1, Qt::AlignCenter},
                 {Columns::examName, QStringLiteral("試験"), 175, Qt::AlignLeft},
                 {Columns::number, QStringLiteral("問題"), 48, Qt::AlignCenter},
                 {Columns::category, QStringLiteral("中分類"), 169, Qt::AlignLeft},
                 {Columns::keyword, QStringLiteral("キーワード"), 208, Qt::AlignLeft},
                 {Columns::judgement, QStringLiteral("判定"), 51, Qt::AlignCenter},
                 {Columns::checkMark, QStringLiteral("チェック"), 59, Qt::AlignCenter, Kind::Plain, QColor(255, 0, 0)},
                 {Columns::studyDate, QStringLiteral("解答日"), 149, Qt::AlignCenter, Kind::Date},
             });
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
