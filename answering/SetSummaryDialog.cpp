#include "answering/SetSummaryDialog.h"

#include "core/LocaleText.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The exam's 科目A: 60 questions in 90 minutes.
constexpr int paceSeconds = 90;

QLabel *line(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

SetSummaryDialog::SetSummaryDialog(int setSize, const QList<SetResults::Answer> &answers, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgSetSummary"));
    setWindowTitle(QStringLiteral("この問題セットの結果"));
    setAttribute(Qt::WA_DeleteOnClose);
    int right = 0, seconds = 0;
    QList<SetResults::Answer> misses;
    for (const SetResults::Answer &a : answers) {
        right += a.right ? 1 : 0;
        seconds += a.seconds;
        if (!a.right)
            misses << a;
    }
    const int answered = int(answers.size());
    const int average = answered ? qRound(double(seconds) / answered) : 0;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(line("lblSummaryAnswered", QStringLiteral("解答した問題: %1問（%2問中）").arg(answered).arg(setSize), this));
    layout->addWidget(line("lblSummaryRight",
                           QStringLiteral("正解: %1問　不正解: %2問　正解率: %3%")
                               .arg(right)
                               .arg(answered - right)
                               .arg(LocaleText::valueText(answered ? right * 100.0 / answered : 0.0, LocaleText::Kind::OneDecimal)),
                           this));
    layout->addWidget(line("lblSummaryTime",
                           QStringLiteral("平均解答時間: %1秒（目安 %2秒%3）")
                               .arg(average)
                               .arg(paceSeconds)
                               .arg(average <= paceSeconds ? QStringLiteral("以内") : QStringLiteral("を超過")),
                           this));
    layout->addWidget(line("lblSummaryMisses", misses.isEmpty() ? QStringLiteral("間違えた問題はありません。")
                                                                : QStringLiteral("間違えた問題:"),
                           this));
    if (!misses.isEmpty()) {
        auto *list = new QTableWidget(int(misses.size()), 2, this);
        list->setObjectName(QStringLiteral("tblSummaryMisses"));
        list->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("キーワード")});
        list->verticalHeader()->hide();
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->horizontalHeader()->setStretchLastSection(true);
        for (int row = 0; row < misses.size(); ++row) {
            list->setItem(row, 0, new QTableWidgetItem(QString::number(misses[row].id)));
            list->setItem(row, 1, new QTableWidgetItem(misses[row].keyword));
        }
        layout->addWidget(list);
    }
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *redo = buttons->addButton(QStringLiteral("間違えた問題をやり直す"), QDialogButtonBox::ActionRole);
    redo->setObjectName(QStringLiteral("btnSummaryRedo"));
    redo->setEnabled(!misses.isEmpty());
    QPushButton *closeButton = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::RejectRole);
    closeButton->setObjectName(QStringLiteral("btnSummaryClose"));
    closeButton->setDefault(true);
    connect(redo, &QPushButton::clicked, this, [this] {
        emit redoRequested();
        close();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(420, misses.isEmpty() ? 180 : 360);
}
