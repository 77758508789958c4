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

StatusCondition condition(AnswerStatus status)
{
    switch (status) {
    case AnswerStatus::NeverAnswered:
        return {QStringLiteral("hantei is null"), {}};
    case AnswerStatus::WrongLastTime:
        return {QStringLiteral("hantei=:mark"), Marks::wrong};
    case AnswerStatus::Checked:
        return {QStringLiteral("ckmark=:mark"), Marks::checked};
    case AnswerStatus::All:
        break;
    }
    return {};
}

BoundStatement withStatus(QStringList conditions, AnswerStatus status, const QString &order, Bindings bindings)
{
    const StatusCondition s = condition(status);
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

BoundStatement allQuestions(AnswerStatus status)
{
    return withStatus({}, status, byExamThenNumber, {});
}

BoundStatement byScope(Scope scope, const QString &value, AnswerStatus status)
{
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
    return withStatus({form.condition}, status, form.order, {{QStringLiteral("value"), value}});
}

BoundStatement pointsOfAll(AnswerStatus status)
{
    return withStatus({}, status, QStringLiteral("category_number,keyword,exam_name desc,number "), {});
}

BoundStatement pointsOfCategory(const QString &category, AnswerStatus status)
{
    return withStatus({QStringLiteral("category=:value")}, status, QStringLiteral("keyword,exam_name desc,number "),
                      {{QStringLiteral("value"), category}});
}

BoundStatement wrongByDay(WrongDays band, const QDate &today)
{
    static const std::array<const char *, 6> days{"=0", "=1", "=2", " between 3 and 7", " between 8 and 14", ">=15"};
    // A date after today or no date at all gives no difference in any band.
    return {QStringLiteral(
                "SELECT * FROM \"qorvex:question\" WHERE julianday(:today)-julianday(study_date)%1 and hantei=:mark "
                "order by exam_name desc,number")
                .arg(QLatin1String(days.at(static_cast<int>(band)))),
            {{QStringLiteral("today"), today.toString(Qt::ISODate)}, {QStringLiteral("mark"), Marks::wrong}}};
}

BoundStatement byRateBand(RateBand band)
{
    // Integer counts scaled before the division, so an exact edge (1 of 5 = 20) opens its band.
    static const QString rate = QStringLiteral("(ANS-MIS)*100.0/ANS");
    static const std::array<const char *, 6> bands{"rate=0",
                                                   "rate>0 AND rate<20",
                                                   "rate>=20 AND rate<40",
                                                   "rate>=40 AND rate<60",
                                                   "rate>=60 AND rate<80",
                                                   "rate>=80 AND rate<=100"};
    const QString having = QString::fromLatin1(bands.at(static_cast<int>(band))).replace(QStringLiteral("rate"), rate);
    return {QStringLiteral("SELECT * FROM \"qorvex:question\" WHERE %1 order by ").arg(historyGroupsWhere(having)) +
                byCategoryThenExam,
            {}};
}

BoundStatement byAnswerCount(AnswerKind kind, int times)
{
    if (times < 1 || times > 8)
        return {};
    const QString count = kind == AnswerKind::Right ? QStringLiteral("ANS-MIS") : QStringLiteral("MIS");
    const QString having = times == 8 ? count + QStringLiteral(">=8") : count + QStringLiteral("=%1").arg(times);
    return {QStringLiteral("SELECT * FROM \"qorvex:question\" WHERE %1 order by ").arg(historyGroupsWhere(having)) +
                byCategoryThenExam,
            {}};
}

BoundStatement randomDraw(DrawPool pool, int size)
{
    const std::array<QString, 3> pools{
        QString(), QStringLiteral("WHERE ") + historyGroupsWhere(QStringLiteral("MIS>=1")) + QLatin1Char(' '),
        QStringLiteral("WHERE hantei is null ")};
    if (size < 1)
        return {};
    const QString &where = pools.at(static_cast<int>(pool));
    return {QStringLiteral("SELECT *,random() as key FROM \"qorvex:question\" %1order by key LIMIT %2")
                .arg(where)
                .arg(size),
            {}};
}

}  // namespace SelectionStatements
