#include "bank/BankWriter.h"

#include "core/AppError.h"
#include "db/BankUpdate.h"
#include "db/Categories.h"
#include "db/Marks.h"
#include "db/Schema.h"
#include "db/SubjectBStore.h"
#include "db/StudyDatabase.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

QByteArray renderFigure(const QString &svgPath)
{
    QSvgRenderer renderer(svgPath);
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty())
        throw AppError(QStringLiteral("%1: not a valid SVG figure with a size").arg(QDir::toNativeSeparators(svgPath)));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

namespace {

QString choicesText(const QStringList &choices)
{
    QStringList lines;
    for (int i = 0; i < choices.size(); ++i)
        lines << Marks::choices[i] + QStringLiteral("　") + choices[i];
    return lines.join(QLatin1Char('\n'));
}

QVariant figureValue(const QHash<QString, QByteArray> &rendered, const QString &path)
{
    return path.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(rendered.value(path));
}

QList<SubjectBStore::Question> storedSubjectB(const QVector<SubjectBQuestion> &questions)
{
    QList<SubjectBStore::Question> stored;
    for (const SubjectBQuestion &q : questions) {
        QStringList choices;
        for (const SubjectBChoice &choice : q.choices)
            choices << choice.text;
        const bool runs = !q.program.isEmpty();
        stored.append({q.id, q.topic, q.keyword, q.question, q.program, choices, q.correct,
                       runs ? SubjectB::completed(q.program, q.choices[q.correct]) : QString(),
                       runs ? SubjectB::completed(q.traceCall, q.choices[q.correct]) : QString(), q.explanation,
                       q.point});
    }
    return stored;
}

}  // namespace

void writeBank(const QVector<BankQuestion> &bank, const QString &dbPath, const BankUpdate::Stamp &stamp,
               const QVector<SubjectBQuestion> &subjectB)
{
    QHash<QString, QByteArray> rendered;
    for (const BankQuestion &q : bank)
        for (const QString &path : {q.questionFigure, q.explanationFigure})
            if (!path.isEmpty() && !rendered.contains(path))
                rendered.insert(path, renderFigure(path));

    StudyDatabase db;
    db.open(dbPath, StudyDatabase::OpenMode::CreateIfMissing);
    Schema::create(db);
    Schema::upgrade(db);
    StudyDatabase::Transaction transaction(db);
    const QString upsert = BankUpdate::upsert(
        QStringLiteral("VALUES (:id, :exam, :number, :major, :category, :categoryNumber, :keyword, "
                       ":question, :questionFigure, :answer, :correct, :explanation, :explanationFigure, :point)"));
    for (const BankQuestion &q : bank) {
        const MiddleCategory *category = Categories::findMiddle(q.category);
        db.execute(upsert, {
                               {QStringLiteral("id"), q.id},
                               {QStringLiteral("exam"), q.exam},
                               {QStringLiteral("number"), q.number},
                               {QStringLiteral("major"), category->major},
                               {QStringLiteral("category"), category->name},
                               {QStringLiteral("categoryNumber"), category->number},
                               {QStringLiteral("keyword"), q.keyword},
                               {QStringLiteral("question"), q.question},
                               {QStringLiteral("questionFigure"), figureValue(rendered, q.questionFigure)},
                               {QStringLiteral("answer"), choicesText(q.choices)},
                               {QStringLiteral("correct"), q.correct},
                               {QStringLiteral("explanation"), q.explanation},
                               {QStringLiteral("explanationFigure"), figureValue(rendered, q.explanationFigure)},
                               {QStringLiteral("point"), q.point},
                           });
    }
    SubjectBStore::write(db, storedSubjectB(subjectB));
    if (!stamp.isEmpty())
        BankUpdate::writeStamp(db, stamp);
    transaction.commit();
}
