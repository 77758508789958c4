#include "bank/BankSource.h"

#include "bank/SourceFields.h"
#include "core/AppError.h"
#include "db/Categories.h"
#include "db/Marks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSvgRenderer>

namespace {

using SourceFields::fail;
using SourceFields::requiredText;

QString figurePath(const QJsonObject &o, const char *key, const QString &bankDir, const QString &file,
                   const QString &where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString() || v.toString().isEmpty())
        fail(file, where, QStringLiteral("'%1' must name a file under figures/").arg(QLatin1String(key)));
    const QString name = v.toString();
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || !name.endsWith(QLatin1String(".svg")))
        fail(file, where,
             QStringLiteral("'%1' must be the name of an .svg file under figures/").arg(QLatin1String(key)));
    const QString path = QDir(bankDir).filePath(QStringLiteral("figures/") + name);
    if (!QFileInfo::exists(path))
        fail(file, where, QStringLiteral("figure '%1' does not exist").arg(name));
    // Checked here, where the question is known; the writer renders it later.
    if (const QSvgRenderer svg(path); !svg.isValid() || svg.defaultSize().isEmpty())
        fail(file, where, QStringLiteral("figure '%1' is not a valid SVG with a size").arg(name));
    return path;
}

BankQuestion readQuestion(const QJsonObject &o, const QString &exam, const QString &bankDir, const QString &file,
                          int index)
{
    BankQuestion q;
    q.file = file;
    q.exam = exam;
    q.id = SourceFields::positiveInteger(o, "id", file, QStringLiteral("question #%1").arg(index + 1));
    const QString where = QStringLiteral("question %1").arg(q.id);

    const QJsonValue number = o.value(QLatin1String("number"));
    if (!number.isDouble() || number.toDouble() != double(int(number.toDouble())) || number.toInt() < 1)
        fail(file, where, QStringLiteral("'number' must be a whole number from 1"));
    q.number = number.toInt();

    q.category = requiredText(o, "category", file, where);
    if (!Categories::findMiddle(q.category))
        fail(file, where, QStringLiteral("category '%1' is not one of the 23 middle categories").arg(q.category));
    q.keyword = requiredText(o, "keyword", file, where);
    q.question = requiredText(o, "question", file, where);
    q.explanation = requiredText(o, "explanation", file, where);
    q.point = requiredText(o, "point", file, where);

    const QJsonArray choices = o.value(QLatin1String("choices")).toArray();
    if (choices.size() != Marks::choices.size())
        fail(file, where, QStringLiteral("'choices' must hold exactly four texts"));
    for (const QJsonValue &c : choices) {
        if (!c.isString() || c.toString().trimmed().isEmpty())
            fail(file, where, QStringLiteral("every choice must be a non-empty text"));
        if (c.toString().contains(QChar(0)))
            fail(file, where, QStringLiteral("'choices' holds a NUL character"));
        q.choices << c.toString();
    }
    q.correct = requiredText(o, "correct", file, where);
    if (!Marks::choices.contains(q.correct))
        fail(file, where,
             QStringLiteral("correct choice '%1' is not one of %2")
                 .arg(q.correct, Marks::choices.join(QStringLiteral(", "))));

    q.questionFigure = figurePath(o, "questionFigure", bankDir, file, where);
    q.explanationFigure = figurePath(o, "explanationFigure", bankDir, file, where);
    return q;
}

}  // namespace

QStringList bankSourceFiles(const QString &bankDir)
{
    QStringList files;
    const QDir dir(bankDir);
    const struct {
        const char *folder;
        const char *pattern;
    } parts[] = {{"exams", "*.json"}, {"figures", "*.svg"}, {"subject-b", "*.json"}};
    for (const auto &part : parts) {
        const QDir sub(dir.filePath(QString::fromLatin1(part.folder)));
        for (const QString &name : sub.entryList({QString::fromLatin1(part.pattern)}, QDir::Files, QDir::Name))
            files << sub.filePath(name);
    }
    return files;
}

QVector<BankQuestion> loadBank(const QString &bankDir)
{
    const QDir examsDir(QDir(bankDir).filePath(QStringLiteral("exams")));
    const QStringList names = examsDir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        throw AppError(QStringLiteral("%1: no exam files (*.json)").arg(QDir::toNativeSeparators(examsDir.path())));

    const QStringList exams = Categories::examNames();
    QVector<BankQuestion> bank;
    QHash<qint64, QString> idFiles;
    QSet<QPair<QString, int>> numbers;
    for (const QString &name : names) {
        const QString path = examsDir.filePath(name);
        const QJsonObject root = SourceFields::readFile(path);
        const QString exam = root.value(QLatin1String("exam")).toString();
        if (!exams.contains(exam))
            fail(path, QStringLiteral("exam"), QStringLiteral("'%1' is not one of the 33 exam names").arg(exam));
        const QJsonArray questions = root.value(QLatin1String("questions")).toArray();
        if (questions.isEmpty())
            fail(path, QStringLiteral("questions"), QStringLiteral("no questions"));
        for (int i = 0; i < questions.size(); ++i) {
            if (!questions[i].isObject())
                fail(path, QStringLiteral("question #%1").arg(i + 1), QStringLiteral("not an object"));
            BankQuestion q = readQuestion(questions[i].toObject(), exam, bankDir, path, i);
            const QString where = QStringLiteral("question %1").arg(q.id);
            if (idFiles.contains(q.id))
                fail(path, where, QStringLiteral("id is used again (first in %1)").arg(idFiles.value(q.id)));
            idFiles.insert(q.id, name);
            if (numbers.contains({exam, q.number}))
                fail(path, where, QStringLiteral("number %1 is used twice in %2").arg(q.number).arg(exam));
            numbers.insert({exam, q.number});
            bank.append(std::move(q));
        }
    }
    return bank;
}
