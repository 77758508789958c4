#include "tests/support/StudyFiles.h"

#include "bank/BankWriter.h"
#include "db/Statements.h"
#include "db/StudyDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <unistd.h>

namespace {

const char figureSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='60'>"
    "<rect width='120' height='60' fill='white'/><line x1='0' y1='0' x2='120' y2='60' stroke='black'/></svg>";

}  // namespace

QVector<BankQuestion> fixtureBank(const QString &figureDir)
{
    const QString figure = QDir(figureDir).filePath(QStringLiteral("figure.svg"));
    QFile file(figure);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.write(figureSvg);
    auto question = [](qint64 id, const char *exam, int number, const char *category, const char *keyword,
                       const char *correct) {
        BankQuestion q;
        q.file = QStringLiteral("fixture.json");
        q.id = id;
        q.exam = QString::fromUtf8(exam);
        q.number = number;
        q.category = QString::fromUtf8(category);
        q.keyword = QString::fromUtf8(keyword);
        q.question = QStringLiteral("問題文 %1").arg(id);
        q.choices = {QStringLiteral("選択肢1"), QStringLiteral("選択肢2"), QStringLiteral("選択肢3"),
                     QStringLiteral("選択肢4")};
        q.correct = QString::fromUtf8(correct);
        q.explanation = QStringLiteral("解説 %1").arg(id);
        q.point = QStringLiteral("ポイント %1").arg(id);
        return q;
    };
    QVector<BankQuestion> bank{
        question(101, "2019年秋期基本情報", 1, "基礎理論", "2進数", "ア"),
        question(102, "2019年秋期基本情報", 2, "データベース", "SQL", "ウ"),
        question(201, "2019年春期基本情報", 1, "基礎理論", "論理回路", "エ"),
    };
    bank[0].questionFigure = figure;
    bank[0].explanationFigure = figure;
    return bank;
}

FixtureFolder::FixtureFolder()
{
    writeBank(fixtureBank(m_dir.path()), dbPath());
}

FixtureFolder::~FixtureFolder() = default;

QString FixtureFolder::dbPath() const
{
    return QDir(m_dir.path()).filePath(StudyDatabase::fileName());
}

QList<QVariantList> storedRows(const QString &dbPath, const QString &statement)
{
    StudyDatabase db;
    db.open(dbPath);
    QSqlQuery query = db.run(statement);
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        rows << row;
    }
    return rows;
}

QVariant storedValue(const QString &dbPath, const QString &statement)
{
    const QList<QVariantList> rows = storedRows(dbPath, statement);
    return rows.isEmpty() ? QVariant() : rows.first().value(0);
}

QString latestAnswerMismatch(StudyDatabase &db)
{
    QSqlQuery query = db.run(QStringLiteral(
        "SELECT q.ID, q.HANTEI, q.STUDY_DATE, h.HANTEI, h.STUDY_DATE FROM Qorvex q LEFT JOIN \"qorvex:qvrecord\" h "
        "ON h.rowid = (SELECT rowid FROM \"qorvex:qvrecord\" WHERE ID = q.ID "
        "ORDER BY coalesce(DATE_TIME, '') DESC, rowid DESC LIMIT 1)"));
    while (query.next()) {
        const auto same = [&](int a, int b) {
            return query.value(a).isNull() == query.value(b).isNull() &&
                   query.value(a).toString() == query.value(b).toString();
        };
        if (!same(1, 3) || !same(2, 4))
            return QStringLiteral("question %1 shows %2 %3, its latest answer %4 %5")
                .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                     query.value(3).toString(), query.value(4).toString());
    }
    QSqlQuery orphans =
        db.run(QStringLiteral("SELECT count(*) FROM \"qorvex:qvrecord\" WHERE ID NOT IN (SELECT ID FROM Qorvex)"));
    if (orphans.next() && orphans.value(0).toInt() > 0)
        return QStringLiteral("%1 answers to no question").arg(orphans.value(0).toInt());
    return {};
}

QList<QVariantList> storedUserData(const QString &dbPath)
{
    QList<QVariantList> rows =
        storedRows(dbPath, QStringLiteral("SELECT ID, HANTEI, CKMARK, STUDY_DATE FROM Qorvex ORDER BY ID"));
    rows << storedRows(dbPath, QStringLiteral("SELECT rowid, * FROM \"qorvex:qvrecord\""));
    rows << storedRows(dbPath, QStringLiteral("SELECT rowid, * FROM \"qorvex:gcount\""));
    return rows;
}

QString rateTotalsMismatch(const QString &dbPath)
{
    const QString rates = QStringLiteral("count(id) as ansa,(count(id)-sum(mis)) as coa,sum(mis) as misa,");
    const QString questionRates = QStringLiteral(
        "SELECT id,exam_name,number,category,keyword,%1(1-total(mis)/count(id))*100 as corate FROM "
        "\"qorvex:qvrecord\" group by id,exam_name,number,category,keyword ").arg(rates);
    const QString rounded = QStringLiteral("cast(round((1-total(mis)/count(id))*100) as integer) as corate");
    const struct {
        QString fromTotals;
        QString wholeHistory;
    } statements[] = {
        {Statements::questionRatesAtStart, questionRates + QStringLiteral("order by corate,coa,category,keyword,id")},
        {Statements::questionRatesAfterAnswer, questionRates + QStringLiteral("order by corate,coa,category,id")},
        {Statements::categoryRates,
         QStringLiteral("SELECT category_number,category_main,category,%1%2 FROM \"qorvex:qvrecord\" "
                        "group by category_number,category_main,category order by category_number")
             .arg(rates, rounded)},
        {Statements::examRates, QStringLiteral("SELECT exam_name,%1%2 FROM \"qorvex:qvrecord\" group by exam_name "
                                               "order by exam_name")
                                    .arg(rates, rounded)},
        {Statements::dateRates,
         QStringLiteral("SELECT study_date,count(id) as ansc,(count(id)-sum(mis)) as correctc,sum(mis) as misc,"
                        "cast(round(((count(id)-total(mis))/count(id))*100) as integer) as crate,70 as pass "
                        "FROM \"qorvex:qvrecord\" group by study_date order by study_date")},
    };
    for (const auto &s : statements)
        if (storedRows(dbPath, s.fromTotals) != storedRows(dbPath, s.wholeHistory))
            return s.fromTotals;
    return {};
}

Unprivileged::Unprivileged()
{
    if (::geteuid() != 0) {
        m_ok = true;
        return;
    }
    m_dropped = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    m_ok = m_dropped;
}

Unprivileged::~Unprivileged()
{
    if (::geteuid() != 0 && m_dropped) {
        [[maybe_unused]] const int user = ::seteuid(0);
    }
    if (m_dropped) {
        [[maybe_unused]] const int group = ::setegid(0);
    }
}
