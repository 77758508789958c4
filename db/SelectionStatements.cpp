#include "db/SelectionStatements.h"

#include "db/Marks.h"

#include <array>

namespace SelectionStatements {

namespace {

const QString byExamThenNumber = QStringLiteral("exam_name desc,number ");
const QString byCategoryThenExam = QStringLiteral("category_number,exam_name desc,number ");

// The questions whose history, grouped by question, meets the condition: read from the running
// totals of those groups (ANS = count(id), MIS = sum(mis)).
QString historyGroupsWhere(const QString &condition)
{
    return QStringLiteral("id IN (SELECT ID FROM \"qorvex:rate_question\" WHERE %1 )").arg(condition);
}

struct StatusCondition {
    QString condition;
    QString mark;  // bound as :mark when the condition names it
};

StatusCondition status(int item)
{
    switch (item) {
    case 0:
        return {QStringLiteral("hantei is null"), {}};
    case 1:
        return {QStringLiteral("hantei=:mark"), Marks::wrong};
    case 2:
        return {QStringLiteral("ckmark=:mark"), Marks::checked};
    default:
        return {};
    }
}

BoundStatement withStatus(QStringList conditions, int item, const QString &order, Bindings bindings)
{
    const StatusCondition s = status(item);
    if (!s.condition.isEmpty())
        conditions << s.condition;
    if (!s.mark.isEmpty())
        bindings << qMakePair(QStringLiteral("mark"), QVariant(s.mark));
    QString text = QStringLiteral("SELECT * FROM \"qorvex:question\" ");
    if (!conditions.isEmpty())
        text += QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" and ")) + QLatin1Char(' ');
    return {text + QStringLiteral("order by ") + order, bindings};
}

}  // namespace

BoundStatement allQuestions(int item)
{
    if (item < 0 || item > 3)
        return {};
    return withStatus({}, item, byExamThenNumber, {});
}

BoundStatement byScope(Scope scope, const QString &value, int item)
{
    if (item < 0 || item > 3)
        return {};
    struct ScopeForm {
        QString condition;
        QString order;
    };
    static const std::array<ScopeForm, 4> forms{{
        {QStringLiteral("category_main=:value"), byCategoryThenExam},
        {QStringLiteral("category=:value"), byExamThenNumber},
        {QStringLiteral("exam_name=:value"), QStringLiteral("id")},
        // The text as typed, % and _ included, case kept. The engine's text functions end a text at a
        // NUL, which would widen the search; no question text holds one.
        {QStringLiteral("instr(quest_state,:value)>0 and instr(:value,char(0))=0"), byExamThenNumber},
    }};
    const ScopeForm &form = forms[static_cast<int>(scope)];
    return withStatus({form.condition}, item, form.order, {{QStringLiteral("value"), value}});
}

BoundStatement pointsOfAll(int item)
{
    if (item < 0 || item > 3)
        return {};
    return withStatus({}, item, QStringLiteral("category_number,keyword,exam_name desc,number "), {});
}

BoundStatement pointsOfCategory(const QString &category, int item)
{
    if (item < 0 || item > 3)
        return {};
    return withStatus({QStringLiteral("category=:value")}, item, QStringLiteral("keyword,exam_name desc,number "),
                      {{QStringLiteral("value"), category}});
}

BoundStatement wrongByDay(int band, const QDate &today)
{
    static const std::array<const char *, 6> days{"=0", "=1", "=2", " between 3 and 7", " between 8 and 14", ">=15"};
    if (band < 0 || band >= int(days.size()))
        return {};
    // A date after today or no date at all gives no difference in any band.
    return {QStringLiteral("SELECT * FROM \"qorvex:question\" WHERE julianday(:today)-julianday(study_date)%1 and hantei=:mark "
                           "order by exam_name desc,number")
                .arg(QLatin1String(days.at(band))),
            {{QStringLiteral("today"), today.toString(Qt::ISODate)}, {QStringLiteral("mark"), Marks::wrong}}};
}

BoundStatement byRateBand(int band)
{
    // Integer counts scaled before the division, so an exact edge (1 of 5 = 20) opens its band.
    static const QString rate = QStringLiteral("(ANS-MIS)*100.0/ANS");
    static const std::array<const char *, 6> bands{"rate=0",           "rate>0 AND rate<20",  "rate>=20 AND rate<40",
                                                   "rate>=40 AND rate<60", "rate>=60 AND rate<80", "rate>=80 AND rate<=100"};
    if (band < 0 || band >= int(bands.size()))
        return {};
    const QString having = QString::fromLatin1(bands.at(band)).replace(QStringLiteral("rate"), rate);
    return {QStringLiteral("SELECT * FROM \"qorvex:question\" WHERE %1 order by ").arg(historyGroupsWhere(having)) + byCategoryThenExam,
            {}};
}

BoundStatement byAnswerCount(bool correct, int countItem)
{
    if (countItem < 0 || countItem > 7)
        return {};
    const QString count = correct ? QStringLiteral("ANS-MIS") : QStringLiteral("MIS");
    const QString having = countItem >= 7 ? count + QStringLiteral(">=8") : count + QStringLiteral("=%1").arg(countItem + 1);
    return {QStringLiteral("SELECT * FROM \"qorvex:question\" WHERE %1 order by ").arg(historyGroupsWhere(having)) + byCategoryThenExam,
            {}};
}

BoundStatement randomDraw(int pool, int sizeItem)
{
    const std::array<QString, 3> pools{QString(),
                                       QStringLiteral("WHERE ") + historyGroupsWhere(QStringLiteral("MIS>=1")) + QLatin1Char(' '),
                                       QStringLiteral("WHERE hantei is null ")};
    if (pool < 0 || pool >= int(pools.size()) || sizeItem < 0 || sizeItem > 3)
        return {};
    const QString &where = pools.at(pool);
    return {QStringLiteral("SELECT *,random() as key FROM \"qorvex:question\" %1order by key LIMIT %2").arg(where).arg(25 * (sizeItem + 1)),
            {}};
}

}  // namespace SelectionStatements
