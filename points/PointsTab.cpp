#include "points/PointsTab.h"

#include "db/Columns.h"
#include "db/CsvExport.h"
#include "db/CurrentSet.h"
#include "db/QuerySet.h"
#include "db/SelectionStatements.h"
#include "ui_PointsTab.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStyle.h"
#include "widgets/GridView.h"
#include "widgets/Guard.h"
#include "widgets/RadioGroup.h"
#include "widgets/RowBinder.h"

#include <QHeaderView>

PointsTab::PointsTab(QuerySet &points, CurrentSet &set, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::PointsTab>()), qryPointSelect(points), m_set(set), m_dialogs(dialogs)
{
    ui->setupUi(this);
    applyFormStyle(this);
    showGrid(ui->dbgPointSelect, points,
             {
                 {Columns::categoryNumber, QStringLiteral("No."), -1, Qt::AlignLeft},
                 {Columns::category, QStringLiteral("中分類"), 191, Qt::AlignLeft},
                 {Columns::keyword, QStringLiteral("キーワード"), 209, Qt::AlignLeft},
             });
    ui->dbgPointSelect->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    auto *binder = new RowBinder(points, this);
    binder->bind(ui->dbeIDDisp, Columns::id);
    binder->bind(ui->dbeExamNameDisp, Columns::examName);
    binder->bind(ui->dbeKeywordDisp, Columns::keyword);
    binder->bind(ui->dbmPointDisp, Columns::point);
    binder->bind(ui->dbmQuestStateDisp, Columns::questionText);
    binder->bind(ui->dbiQuestFigDisp, Columns::questionFigure);
    connectHandler(ui->btnPointAll, &QPushButton::clicked, this, &PointsTab::btnPointAllClick, m_dialogs);
    connectHandler(ui->btnPointcategory, &QPushButton::clicked, this, &PointsTab::btnPointcategoryClick, m_dialogs);
    connectHandler(ui->btnPointSelectDisp, &QPushButton::clicked, this, &PointsTab::btnPointSelectDispClick, m_dialogs);
    connectHandler(ui->btnPointCSV, &QPushButton::clicked, this, &PointsTab::btnPointCSVClick, m_dialogs);
}

PointsTab::~PointsTab() = default;

void PointsTab::showPointCount()
{
    ui->edtPointAllRC->setText(QString::number(qryPointSelect.recordCount()));
}

void PointsTab::choose(const std::optional<BoundStatement> &statement)
{
    if (!statement)
        return;
    qryPointSelect.issue(statement->text, statement->bindings);
    showPointCount();
}

void PointsTab::btnPointAllClick()
{
    const auto status =
        chosenStatus(ui->rgpPointAllItem0, ui->rgpPointAllItem1, ui->rgpPointAllItem2, ui->rgpPointAllItem3);
    choose(status ? std::optional(SelectionStatements::pointsOfAll(*status)) : std::nullopt);
}

void PointsTab::btnPointcategoryClick()
{
    const QString category = ui->cbxPointCategorySelect->currentText();
    if (category.isEmpty()) {
        m_dialogs.message(QStringLiteral("中分類が選択されていません"));
        return;
    }
    const auto status = chosenStatus(ui->rgpPointCategoryItem0, ui->rgpPointCategoryItem1, ui->rgpPointCategoryItem2,
                                     ui->rgpPointCategoryItem3);
    choose(status ? std::optional(SelectionStatements::pointsOfCategory(category, *status)) : std::nullopt);
}

void PointsTab::btnPointSelectDispClick()
{
    m_set.ShowQuestionById(ui->dbeIDDisp->text());
}

void PointsTab::btnPointCSVClick()
{
    const QString path = m_dialogs.saveFileName();
    if (path.isEmpty())
        return;
    CsvExport::exportRows(qryPointSelect, QStringLiteral("No.,大分類,中分類,キーワード,ID,試験名,ポイント"),
                          {{Columns::categoryNumber},
                           {Columns::categoryMain},
                           {Columns::category},
                           {Columns::keyword},
                           {Columns::id},
                           {Columns::examName},
                           {Columns::point}},
                          path);
    qryPointSelect.last();
}
