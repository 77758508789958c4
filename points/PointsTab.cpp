#include "points/PointsTab.h"

#include "answering/CurrentSet.h"
#include "app/DataGrid.h"
#include "app/Dialogs.h"
#include "app/FormStyle.h"
#include "app/Guard.h"
#include "app/RadioGroup.h"
#include "app/RowBinder.h"
#include "db/QuerySet.h"
#include "db/SelectionStatements.h"
#include "stats/CsvFile.h"
#include "ui_PointsTab.h"

#include <QHeaderView>

PointsTab::PointsTab(QuerySet &points, CurrentSet &set, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::PointsTab>()), qryPointSelect(points), m_set(set), m_dialogs(dialogs)
{
    ui->setupUi(this);
    applyFormStyle(this);
    new DataGrid(points,
                 {
                     {QStringLiteral("category_number"), QStringLiteral("No."), -1, Qt::AlignLeft},
                     {QStringLiteral("CATEGORY"), QStringLiteral("中分類"), 191, Qt::AlignLeft},
                     {QStringLiteral("KEYWORD"), QStringLiteral("キーワード"), 209, Qt::AlignLeft},
                 },
                 ui->dbgPointSelect);
    ui->dbgPointSelect->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    auto *binder = new RowBinder(points, this);
    binder->bind(ui->dbeIDDisp, QStringLiteral("ID"));
    binder->bind(ui->dbeExamNameDisp, QStringLiteral("EXAM_NAME"));
    binder->bind(ui->dbeKeywordDisp, QStringLiteral("KEYWORD"));
    binder->bind(ui->dbmPointDisp, QStringLiteral("POINT"));
    binder->bind(ui->dbmQuestStateDisp, QStringLiteral("QUEST_STATE"));
    binder->bind(ui->dbiQuestFigDisp, QStringLiteral("QUEST_FIG"));
    connect(ui->btnPointAll, &QPushButton::clicked, this, &PointsTab::btnPointAllClick);
    connect(ui->btnPointcategory, &QPushButton::clicked, this, &PointsTab::btnPointcategoryClick);
    connect(ui->btnPointSelectDisp, &QPushButton::clicked, this, &PointsTab::btnPointSelectDispClick);
    connect(ui->btnPointCSV, &QPushButton::clicked, this, &PointsTab::btnPointCSVClick);
}

PointsTab::~PointsTab() = default;

void PointsTab::showPointCount()
{
    ui->edtPointAllRC->setText(QString::number(qryPointSelect.recordCount()));
}

void PointsTab::choose(const BoundStatement &statement)
{
    guarded(m_dialogs, [&] {
        if (statement.text.isEmpty())
            return;
        qryPointSelect.issue(statement.text, statement.bindings);
        showPointCount();
    });
}

void PointsTab::btnPointAllClick()
{
    choose(SelectionStatements::pointsOfAll(chosenItem(ui->rgpPointAll)));
}

void PointsTab::btnPointcategoryClick()
{
    const QString category = ui->cbxPointCategorySelect->currentText();
    if (category.isEmpty()) {
        m_dialogs.message(QStringLiteral("中分類が選択されていません"));
        return;
    }
    choose(SelectionStatements::pointsOfCategory(category, chosenItem(ui->rgpPointCategory)));
}

void PointsTab::btnPointSelectDispClick()
{
    guarded(m_dialogs, [this] { m_set.ShowQuestionById(ui->dbeIDDisp->text()); });
}

void PointsTab::btnPointCSVClick()
{
    guarded(m_dialogs, [this] {
        const QString path = m_dialogs.saveFileName();
        if (path.isEmpty())
            return;
        CsvFile::exportRows(qryPointSelect, QStringLiteral("No.,大分類,中分類,キーワード,ID,試験名,ポイント"),
                            {{QStringLiteral("category_number")},
                             {QStringLiteral("category_main")},
                             {QStringLiteral("CATEGORY")},
                             {QStringLiteral("KEYWORD")},
                             {QStringLiteral("ID")},
                             {QStringLiteral("EXAM_NAME")},
                             {QStringLiteral("POINT")}},
                            path);
        qryPointSelect.last();
    });
}
