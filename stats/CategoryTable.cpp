#include "stats/CategoryTable.h"

#include "db/Categories.h"
#include "db/Columns.h"
#include "db/Marks.h"
#include "db/QuerySet.h"
#include "db/Statements.h"
#include "stats/RateBands.h"
#include "ui_CategoryTable.h"
#include "widgets/FormStyle.h"

#include <QHash>
#include <QLineEdit>

namespace {

constexpr int totalRow = 24;

QLineEdit *cell(QWidget *table, const QString &name)
{
    return table->findChild<QLineEdit *>(name);
}

}  // namespace

CategoryTable::CategoryTable(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::CategoryTable>())
{
    ui->setupUi(this);
    applyFormStyle(this);
    // Disabled as a whole, yet drawn in the colours of an enabled panel.
    for (QWidget *w : findChildren<QWidget *>()) {
        QPalette palette = w->palette();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = static_cast<QPalette::ColorRole>(role);
            palette.setColor(QPalette::Disabled, r, palette.color(QPalette::Active, r));
        }
        w->setPalette(palette);
    }
}

CategoryTable::~CategoryTable() = default;

void CategoryTable::attach(StudyDatabase &db)
{
    qryMenuCount = new QuerySet(db, QStringLiteral("qryMenuCount"), Statements::categoryCounts, this);
}

void CategoryTable::RefreshCategoryTable()
{
    qryMenuCount->issue(Statements::categoryCounts,
                        {{QStringLiteral("right"), Marks::right}, {QStringLiteral("wrong"), Marks::wrong}});
    QHash<QString, Counts> byCategory;
    Counts total;
    for (int row = 0; row < qryMenuCount->recordCount(); ++row) {
        const Counts c{qryMenuCount->value(row, Columns::categoryQuestions).toLongLong(),
                       qryMenuCount->value(row, Columns::categoryAnswered).toLongLong(),
                       qryMenuCount->value(row, Columns::categoryRights).toLongLong()};
        byCategory.insert(qryMenuCount->value(row, Columns::category).toString(), c);
        total.questions += c.questions;
        total.answered += c.answered;
        total.correct += c.correct;
    }
    for (const MiddleCategory &category : Categories::middle())
        showRow(category.number, byCategory.value(category.name));
    showRow(totalRow, total);
}

void CategoryTable::showRow(int row, const Counts &counts)
{
    const QString n = QString::number(row);
    cell(this, QStringLiteral("edt%1all").arg(n))->setText(QString::number(counts.questions));
    cell(this, QStringLiteral("edt%1ans").arg(n))->setText(QString::number(counts.answered));
    cell(this, QStringLiteral("edt%1ok").arg(n))->setText(QString::number(counts.correct));
    QLineEdit *rateEdit = cell(this, QStringLiteral("edtok%1rate").arg(n));
    // A row without answers shows 0 and keeps whatever background it has.
    if (counts.answered == 0) {
        rateEdit->setText(QStringLiteral("0"));
        return;
    }
    const int rate = RateBands::roundHalfEven(counts.correct * 100.0 / counts.answered);
    rateEdit->setText(QString::number(rate));
    if (const QColor colour = RateBands::bandColour(rate); colour.isValid()) {
        QPalette palette = rateEdit->palette();
        palette.setColor(QPalette::Base, colour);
        rateEdit->setPalette(palette);
    }
}
