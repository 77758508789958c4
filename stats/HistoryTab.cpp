#include "stats/HistoryTab.h"

#include "db/Columns.h"
#include "db/CsvExport.h"
#include "db/CurrentSet.h"
#include "db/TableSet.h"
#include "ui_HistoryTab.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStyle.h"
#include "widgets/GridView.h"
#include "widgets/Guard.h"
#include "widgets/RowBackgroundDelegate.h"
#include "widgets/RowBinder.h"

namespace {

const QColor orange(247, 80, 0);
const QTime slowFrom(0, 1, 30);  // whole seconds: later than 0:01:29

}  // namespace

HistoryTab::HistoryTab(TableSet &history, CurrentSet &set, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::HistoryTab>()), tblAnsRecord(history), m_set(set), m_dialogs(dialogs)
{
    ui->setupUi(this);
    applyFormStyle(this);
    using LocaleText::Kind;
    const Qt::Alignment centre = Qt::AlignCenter;
    showGrid(ui->dbgAnsRecord, history,
             {
                 {Columns::id, QStringLiteral("ID"), -1, centre},
                 {Columns::examName, QStringLiteral("試験"), 173, Qt::AlignLeft},
                 {Columns::number, QStringLiteral("問題"), 48, centre},
                 {Columns::category, QStringLiteral("中分類"), 170, Qt::AlignLeft},
                 {Columns::keyword, QStringLiteral("キーワード"), 190, Qt::AlignLeft},
                 {Columns::givenChoice, QStringLiteral("解答"), 40, centre},
                 {Columns::judgement, QStringLiteral("判定"), 41, centre},
                 {Columns::answerTime, QStringLiteral("解答時間"), 62, centre, Kind::Time},
                 {Columns::answeredAt, QStringLiteral("解答日時"), 151, centre, Kind::DateTime},
             });
    ui->dbgAnsRecord->setItemDelegate(new RowBackgroundDelegate(
        [&history](int row) {
            // A missing or unreadable time counts as no time at all.
            const QTime taken = QTime::fromString(history.value(row, Columns::answerTime).toString(), Qt::ISODate);
            return taken.isValid() && taken >= slowFrom ? orange : QColor();
        },
        true, ui->dbgAnsRecord));
    auto *binder = new RowBinder(history, this);
    binder->bind(ui->dbeAnsRecordID, Columns::id);
    connectHandler(ui->Button28, &QPushButton::clicked, this, &HistoryTab::Button28Click, m_dialogs);
    connectHandler(ui->Button30, &QPushButton::clicked, this, &HistoryTab::Button30Click, m_dialogs);
}

HistoryTab::~HistoryTab() = default;

void HistoryTab::showNewest()
{
    tblAnsRecord.last();
    ui->edtAnsRC->setText(QString::number(tblAnsRecord.recordCount()));
}

void HistoryTab::Button28Click()
{
    m_set.ShowQuestionById(ui->dbeAnsRecordID->text());
}

void HistoryTab::Button30Click()
{
    const QString path = m_dialogs.saveFileName();
    if (path.isEmpty())
        return;
    using LocaleText::Kind;
    const auto progress = m_dialogs.progress(QStringLiteral("解答履歴を書き出しています…"), true);
    CsvExport::exportTable(tblAnsRecord,
                           QStringLiteral("試験,問題,中分類,中分類番号,大分類,キーワード,解答,判定,解答日時,ID,"
                                          "正解0不正解1,解答日,解答時間"),
                           {{Columns::examName},
                            {Columns::number},
                            {Columns::category},
                            {Columns::categoryNumber},
                            {Columns::categoryMain},
                            {Columns::keyword},
                            {Columns::givenChoice},
                            {Columns::judgement},
                            {Columns::answeredAt, Kind::DateTime},
                            {Columns::id},
                            {Columns::wrong},
                            {Columns::studyDate, Kind::Date},
                            {Columns::answerTime, Kind::Time}},
                           path, *progress);
    tblAnsRecord.last();
}
