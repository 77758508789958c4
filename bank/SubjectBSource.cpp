#include "bank/SubjectBSource.h"

#include "bank/SourceFields.h"
#include "db/Marks.h"
#include "db/SubjectBStore.h"
#include "pseudo/Interpreter.h"

#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

namespace SubjectB {

namespace {

using SourceFields::fail;
using SourceFields::optionalText;
using SourceFields::requiredText;

// A wrong choice often loops for ever: a tenth of the interpreter's usual bound ends it sooner.
pseudo::Limits checkLimits()
{
    pseudo::Limits limits;
    limits.steps = 200'000;
    return limits;
}

QSet<QString> blanksIn(const QString &text)
{
    static const QRegularExpression blank(QStringLiteral("〔([^〔〕]+)〕"));
    QSet<QString> names;
    for (auto it = blank.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

QMap<QString, QString> textMap(const QJsonValue &value, const char *key, const QString &file, const QString &where)
{
    if (value.isUndefined())
        return {};
    if (!value.isObject())
        fail(file, where, QStringLiteral("'%1' must map names to texts").arg(QLatin1String(key)));
    QMap<QString, QString> map;
    const QJsonObject o = value.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!it.value().isString())
            fail(file, where, QStringLiteral("'%1': '%2' must be a text").arg(QLatin1String(key), it.key()));
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

SubjectBCheck readCheck(const QJsonValue &value, const QString &file, const QString &where)
{
    if (!value.isObject())
        fail(file, where, QStringLiteral("every check must be an object"));
    const QJsonObject o = value.toObject();
    SubjectBCheck check;
    check.call = requiredText(o, "call", file, where);
    if (o.contains(QLatin1String("returns")))
        check.returns = requiredText(o, "returns", file, where);
    if (o.contains(QLatin1String("output"))) {
        QStringList lines;
        for (const QJsonValue &line : o.value(QLatin1String("output")).toArray())
            lines << line.toString();
        check.output = lines;
    }
    check.globals = textMap(o.value(QLatin1String("globals")), "globals", file, where);
    if (!check.returns && !check.output && check.globals.isEmpty())
        fail(file, where, QStringLiteral("a check must say what the call returns, outputs or leaves in globals"));
    return check;
}

SubjectBQuestion readQuestion(const QJsonObject &o, const QString &file, int index)
{
    SubjectBQuestion q;
    q.file = file;
    q.id = SourceFields::positiveInteger(o, "id", file, QStringLiteral("question #%1").arg(index + 1));
    const QString where = QStringLiteral("question %1").arg(q.id);
    q.topic = requiredText(o, "topic", file, where);
    if (!topics().contains(q.topic))
        fail(file, where,
             QStringLiteral("topic '%1' is not one of %2").arg(q.topic, topics().join(QStringLiteral(", "))));
    q.keyword = requiredText(o, "keyword", file, where);
    q.question = requiredText(o, "question", file, where);
    q.program = optionalText(o, "program", file, where);
    q.explanation = requiredText(o, "explanation", file, where);
    q.point = requiredText(o, "point", file, where);

    const QJsonArray choices = o.value(QLatin1String("choices")).toArray();
    if (choices.size() < 2 || choices.size() > choiceLabels().size())
        fail(file, where, QStringLiteral("'choices' must hold from 2 to %1 choices").arg(choiceLabels().size()));
    for (const QJsonValue &c : choices) {
        if (!c.isObject())
            fail(file, where, QStringLiteral("every choice must be an object with a 'text'"));
        q.choices.append({requiredText(c.toObject(), "text", file, where),
                          textMap(c.toObject().value(QLatin1String("fill")), "fill", file, where)});
    }
    const QString correct = requiredText(o, "correct", file, where);
    q.correct = int(choiceLabels().indexOf(correct));
    if (q.correct < 0 || q.correct >= q.choices.size())
        fail(file, where, QStringLiteral("correct choice '%1' is not one of the question's choices").arg(correct));

    for (const QJsonValue &c : o.value(QLatin1String("checks")).toArray())
        q.checks.append(readCheck(c, file, where));
    q.traceCall = optionalText(o, "traceCall", file, where);
    if (q.traceCall.isEmpty() && !q.checks.isEmpty())
        q.traceCall = q.checks.constFirst().call;

    // Every blank of the program and of the checks is filled by every choice, and nothing else.
    QSet<QString> blanks = blanksIn(q.program);
    for (const SubjectBCheck &check : std::as_const(q.checks)) {
        blanks += blanksIn(check.call);
        if (check.returns)
            blanks += blanksIn(*check.returns);
        for (const QString &line : check.output.value_or(QStringList()))
            blanks += blanksIn(line);
        for (const QString &text : check.globals)
            blanks += blanksIn(text);
    }
    for (int i = 0; i < q.choices.size(); ++i) {
        const QStringList filled = q.choices[i].fill.keys();
        if (QSet<QString>(filled.begin(), filled.end()) != blanks)
            fail(file, where,
                 QStringLiteral("choice %1 must fill exactly the blanks %2")
                     .arg(choiceLabels()[i], QStringList(blanks.begin(), blanks.end()).join(QStringLiteral(", "))));
    }
    if (q.program.isEmpty() != q.checks.isEmpty())
        fail(file, where,
             q.program.isEmpty() ? QStringLiteral("checks need a program")
                                 : QStringLiteral("a program needs checks that prove its key"));
    if (!q.program.isEmpty()) {
        const Verdict verdict = judge(q);
        if (verdict.passing != QVector<int>{q.correct}) {
            QStringList passing;
            for (int i : verdict.passing)
                passing << choiceLabels()[i];
            fail(file, where,
                 QStringLiteral("the key %1 must be the only choice that passes every check; passing: %2\n%3")
                     .arg(choiceLabels()[q.correct],
                          passing.isEmpty() ? QStringLiteral("none") : passing.join(QStringLiteral(", ")),
                          verdict.failures.join(QLatin1Char('\n'))));
        }
        // The trace must run: it is what the learner steps through.
        try {
            pseudo::Interpreter(completed(q.program, q.choices[q.correct]))
                .run(completed(q.traceCall, q.choices[q.correct]));
        } catch (const pseudo::Error &e) {
            fail(file, where, QStringLiteral("the trace call fails: %1").arg(e.text()));
        }
    }
    return q;
}

// Why the run does not give what the check expects; empty when it does.
QString mismatch(const pseudo::RunResult &run, const SubjectBCheck &check, const SubjectBChoice &choice)
{
    if (check.returns && run.valueText != completed(*check.returns, choice))
        return QStringLiteral("returns %1, not %2").arg(run.valueText, completed(*check.returns, choice));
    if (check.output) {
        QStringList expected;
        for (const QString &line : *check.output)
            expected << completed(line, choice);
        if (run.output != expected)
            return QStringLiteral("outputs [%1], not [%2]")
                .arg(run.output.join(QStringLiteral(" / ")), expected.join(QStringLiteral(" / ")));
    }
    for (auto it = check.globals.begin(); it != check.globals.end(); ++it) {
        QString text = QStringLiteral("(none)");
        for (const pseudo::GlobalValue &g : run.globals)
            if (g.name == it.key())
                text = g.text;
        if (text != completed(it.value(), choice))
            return QStringLiteral("leaves %1 = %2, not %3").arg(it.key(), text, completed(it.value(), choice));
    }
    return {};
}

}  // namespace

const QStringList &topics()
{
    return SubjectBStore::topics();
}

const QStringList &choiceLabels()
{
    return Marks::subjectBChoices;
}

QString completed(const QString &text, const SubjectBChoice &choice)
{
    QString out = text;
    for (auto it = choice.fill.begin(); it != choice.fill.end(); ++it)
        out.replace(QStringLiteral("〔%1〕").arg(it.key()), it.value());
    return out;
}

Verdict judge(const SubjectBQuestion &q)
{
    Verdict verdict;
    for (int i = 0; i < q.choices.size(); ++i) {
        const SubjectBChoice &choice = q.choices[i];
        QString failure;
        try {
            const pseudo::Interpreter program(completed(q.program, choice), checkLimits());
            for (const SubjectBCheck &check : q.checks) {
                const QString call = completed(check.call, choice);
                try {
                    failure = mismatch(program.run(call), check, choice);
                } catch (const pseudo::Error &e) {
                    failure = e.text();
                }
                if (!failure.isEmpty()) {
                    failure = QStringLiteral("%1 (%2)").arg(call, failure);
                    break;
                }
            }
        } catch (const pseudo::Error &e) {
            failure = e.text();
        }
        if (failure.isEmpty())
            verdict.passing << i;
        else
            verdict.failures << QStringLiteral("  %1: %2").arg(choiceLabels()[i], failure);
    }
    return verdict;
}

QVector<SubjectBQuestion> load(const QString &bankDir)
{
    const QDir dir(QDir(bankDir).filePath(QStringLiteral("subject-b")));
    QVector<SubjectBQuestion> questions;
    QSet<qint64> ids;
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        const QJsonArray list = SourceFields::readFile(path).value(QLatin1String("questions")).toArray();
        if (list.isEmpty())
            fail(path, QStringLiteral("questions"), QStringLiteral("no questions"));
        for (int i = 0; i < list.size(); ++i) {
            if (!list[i].isObject())
                fail(path, QStringLiteral("question #%1").arg(i + 1), QStringLiteral("not an object"));
            SubjectBQuestion q = readQuestion(list[i].toObject(), path, i);
            if (ids.contains(q.id))
                fail(path, QStringLiteral("question %1").arg(q.id), QStringLiteral("id is used again"));
            ids << q.id;
            questions.append(std::move(q));
        }
    }
    return questions;
}

}  // namespace SubjectB
