#include "stats/HistoryTab.h"

#include "answering/CurrentSet.h"
#include "app/DataGrid.h"
#include "app/Dialogs.h"
#include "app/FormStyle.h"
#include "app/Guard.h"
#include "app/RowBackgroundDelegate.h"
#include "app/RowBinder.h"
#include "db/TableSet.h"
#include "stats/CsvFile.h"
#include "ui_HistoryTab.h"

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
    new DataGrid(history,
                 {
                     {QStringLiteral("ID"), QStringLiteral("ID"), -1, centre},
                     {QStringLiteral("EXAM_NAME"), QStringLiteral("試験"), 173, Qt::AlignLeft},
                     {QStringLiteral("NUMBER"), QStringLiteral("問題"), 48, centre},
                     {QStringLiteral("CATEGORY"), QStringLiteral("中分類"), 170, Qt::AlignLeft},
                     {QStringLiteral("KEYWORD"), QStringLiteral("キーワード"), 190, Qt::AlignLeft},
                     {QStringLiteral("ANS"), QStringLiteral("解答"), 40, centre},
                     {QStringLiteral("HANTEI"), QStringLiteral("判定"), 41, centre},
                     {QStringLiteral("ans_time"), QStringLiteral("解答時間"), 62, centre, Kind::Time},
                     {QStringLiteral("DATE_TIME"), QStringLiteral("解答日時"), 151, centre, Kind::DateTime},
                 },
                 ui->dbgAnsRecord);
    ui->dbgAnsRecord->setItemDelegate(new RowBackgroundDelegate(
        [&history](int row) {
            // A missing or unreadable time counts as no time at all.
            const QTime taken = QTime::fromString(history.value(row, QStringLiteral("ans_time")).toString(), Qt::ISODate);
            return taken.isValid() && taken >= slowFrom ? orange : QColor();
        },
        true, ui->dbgAnsRecord));
    auto *binder = new RowBinder(history, this);
    binder->bind(ui->dbeAnsRecordID, QStringLiteral("ID"));
    connect(ui->Button28, &QPushButton::clicked, this, &HistoryTab::Button28Click);
    connect(ui->Button30, &QPushButton::clicked, this, &HistoryTab::Button30Click);
}

HistoryTab::~HistoryTab() = default;

void HistoryTab::showNewest()
{
    tblAnsRecord.last();
    ui->edtAnsRC->setText(QString::number(tblAnsRecord.recordCount()));
}

void HistoryTab::Button28Click()
{
    guarded(m_dialogs, [this] { m_set.ShowQuestionById(ui->dbeAnsRecordID->text()); });
}

void HistoryTab::Button30Click()
{
    guarded(m_dialogs, [this] {
        const QString path = m_dialogs.saveFileName();
        if (path.isEmpty())
            return;
        using LocaleText::Kind;
        const auto progress = m_dialogs.progress(QStringLiteral("解答履歴を書き出しています…"), true);
        CsvFile::exportTable(tblAnsRecord,
                            QStringLiteral("試験,問題,中分類,中分類番号,大分類,キーワード,解答,判定,解答日時,ID,"
                                           "正解0不正解1,解答日,解答時間"),
                            {{QStringLiteral("EXAM_NAME")},
                             {QStringLiteral("NUMBER")},
                             {QStringLiteral("CATEGORY")},
                             {QStringLiteral("category_number")},
                             {QStringLiteral("category_main")},
                             {QStringLiteral("KEYWORD")},
                             {QStringLiteral("ANS")},
                             {QStringLiteral("HANTEI")},
                             {QStringLiteral("DATE_TIME"), Kind::DateTime},
                             {QStringLiteral("ID")},
                             {QStringLiteral("MIS")},
                             {QStringLiteral("STUDY_DATE"), Kind::Date},
                             {QStringLiteral("ans_time"), Kind::Time}},
                            path, *progress);
        tblAnsRecord.last();
    });
}
