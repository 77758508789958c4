// tessaly-bank: checks the question bank's sources and builds them into the study database.

#include "bank/BankReview.h"
#include "bank/BankSource.h"
#include "bank/BankWriter.h"
#include "bank/SubjectBSource.h"
#include "core/AppError.h"
#include "db/Categories.h"
#include "db/StudyDatabase.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <cstdio>

namespace {

// Bump when the way sources become rows changes, so that existing databases are rewritten.
constexpr char writerVersion[] = "tessaly-bank 1";

// Which bank the sources make: what the database records of the bank it holds.
QByteArray sourcesDigest(const QString &bankDir)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(writerVersion);
    for (const QString &path : bankSourceFiles(bankDir)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw AppError(QStringLiteral("%1: %2").arg(path, file.errorString()));
        hash.addData(QDir(bankDir).relativeFilePath(path).toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result().toHex();
}

// The stamp file also names the database written, so that another database is not skipped.
QByteArray sourcesHash(const QByteArray &digest, const QString &dbPath)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(digest);
    hash.addData(QFileInfo(dbPath).absoluteFilePath().toUtf8());
    return hash.result().toHex();
}

// When the bank was built: SOURCE_DATE_EPOCH when set, for a build that can be repeated exactly.
QString builtAt()
{
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    const QDateTime at = ok ? QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC) : QDateTime::currentDateTimeUtc();
    return at.toString(Qt::ISODate);
}

// A new file holding the bank alone, in a rollback journal, so that it can be read from a folder
// nobody may write to; written beside and renamed into place.
void writeInstallBank(const QVector<BankQuestion> &bank, const QVector<SubjectBQuestion> &subjectB,
                      const QString &dbPath, const BankUpdate::Stamp &stamp)
{
    const QString part = dbPath + QStringLiteral(".part");
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(part + suffix);
    writeBank(bank, part, stamp, subjectB);
    {
        StudyDatabase db;
        db.open(part);
        db.execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        db.execute(QStringLiteral("VACUUM"));
    }
    QFile::remove(dbPath);
    if (!QFile::rename(part, dbPath))
        throw AppError(QStringLiteral("%1: cannot be replaced").arg(QDir::toNativeSeparators(dbPath)));
}

QByteArray readStamp(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

void writeStamp(const QString &path, const QByteArray &hash)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(hash + '\n') < 0)
        throw AppError(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

void say(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
}

void writePreview(const QByteArray &png, const QString &dir, const QString &svgPath)
{
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QFile file(QDir(dir).filePath(QFileInfo(svgPath).completeBaseName() + QStringLiteral(".png")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(png) != png.size())
        throw AppError(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
}

// Counts per middle category (with its major group's share) and per exam, in the exam list's order.
QString summary(const QVector<BankQuestion> &bank)
{
    QMap<QString, int> byCategory, byMajor, byExam;
    int questionFigures = 0, explanationFigures = 0;
    for (const BankQuestion &q : bank) {
        ++byCategory[q.category];
        ++byMajor[Categories::findMiddle(q.category)->major];
        ++byExam[q.exam];
        questionFigures += q.questionFigure.isEmpty() ? 0 : 1;
        explanationFigures += q.explanationFigure.isEmpty() ? 0 : 1;
    }
    const auto share = [&](const QStringList &majors) {
        int n = 0;
        for (const QString &major : majors)
            n += byMajor.value(major);
        return QStringLiteral("%1 (%2%)").arg(n).arg(bank.isEmpty() ? 0 : qRound(n * 100.0 / bank.size()));
    };
    QStringList lines{QStringLiteral("%1 questions, %2 with a question figure, %3 with an explanation figure")
                          .arg(bank.size())
                          .arg(questionFigures)
                          .arg(explanationFigures)};
    const QStringList majors = Categories::majorNames();
    lines << QStringLiteral("テクノロジ系 %1, マネジメント系 %2, ストラテジ系 %3")
                 .arg(share(majors.mid(0, 4)), share(majors.mid(4, 2)), share(majors.mid(6)));
    const BankReview::LongestChoice longest = BankReview::longestChoice(bank);
    lines << QStringLiteral("clearly longest choice is the key: %1 of %2 (%3%; at most 35%)")
                 .arg(longest.isTheKey)
                 .arg(longest.clearlyLongest)
                 .arg(longest.clearlyLongest ? qRound(longest.isTheKey * 100.0 / longest.clearlyLongest) : 0);
    QStringList spread;
    const QMap<QString, int> keys = BankReview::keySpread(bank);
    for (auto it = keys.begin(); it != keys.end(); ++it)
        spread << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    lines << QStringLiteral("keys: ") + spread.join(QStringLiteral(", "));
    const QVector<BankReview::SimilarPair> similar = BankReview::similarPairs(bank);
    lines << QStringLiteral("near-duplicate pairs (trigram similarity %1 or more): %2")
                 .arg(BankReview::similarFrom, 0, 'f', 2)
                 .arg(similar.size());
    for (const BankReview::SimilarPair &pair : similar)
        lines << QStringLiteral("  %1 ~ %2  %3").arg(pair.first).arg(pair.second).arg(pair.similarity, 0, 'f', 2);
    lines << QString();
    for (const MiddleCategory &c : Categories::middle())
        lines << QStringLiteral("%1 %2 %3").arg(c.number, 2).arg(byCategory.value(c.name), 4).arg(c.name);
    lines << QString();
    for (const QString &exam : Categories::examNames())
        lines << QStringLiteral("%1 %2").arg(byExam.value(exam), 4).arg(exam);
    return lines.join(QLatin1Char('\n'));
}

// 科目B: counts per topic, and how many keys the checks prove.
QString subjectBSummary(const QVector<SubjectBQuestion> &questions)
{
    QMap<QString, int> byTopic;
    int proven = 0;
    for (const SubjectBQuestion &q : questions) {
        ++byTopic[q.topic];
        proven += q.program.isEmpty() ? 0 : 1;
    }
    QStringList lines{QStringLiteral("\n科目B: %1 questions, %2 keys proven by running their programs")
                          .arg(questions.size())
                          .arg(proven)};
    for (const QString &topic : SubjectB::topics())
        lines << QStringLiteral("%1 %2").arg(byTopic.value(topic), 4).arg(topic);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

int main(int argc, char *argv[])
{
    // Figures are rendered without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessaly-bank"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Checks the question bank and builds it into the study database."));
    parser.addHelpOption();
    const QCommandLineOption bankOption(QStringLiteral("bank"), QStringLiteral("The bank's source folder."),
                                        QStringLiteral("dir"));
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("The database file to build or update."),
                                      QStringLiteral("file"));
    const QCommandLineOption stampOption(QStringLiteral("stamp"),
                                         QStringLiteral("Skip the work when the sources are as recorded here."),
                                         QStringLiteral("file"));
    const QCommandLineOption checkOption(QStringLiteral("check"), QStringLiteral("Only check the sources."));
    const QCommandLineOption summaryOption(
        QStringLiteral("summary"), QStringLiteral("Check the sources and print the counts per category and exam."));
    const QCommandLineOption renderOption(
        QStringLiteral("render"), QStringLiteral("With --check: also write every figure as PNG into this folder."),
        QStringLiteral("dir"));
    const QCommandLineOption installOption(
        QStringLiteral("for-install"),
        QStringLiteral("Write a new file holding only the bank, for installing; a file at --db is replaced."));
    parser.addOptions({bankOption, dbOption, stampOption, checkOption, summaryOption, renderOption, installOption});
    parser.process(app);

    const QString bankDir = parser.value(bankOption);
    const QString dbPath = parser.value(dbOption);
    const bool checkOnly = parser.isSet(checkOption) || parser.isSet(summaryOption);
    if (bankDir.isEmpty() || (dbPath.isEmpty() && !checkOnly)) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }

    try {
        const bool useStamp = parser.isSet(stampOption) && !checkOnly;
        const QByteArray digest = sourcesDigest(bankDir);
        const QByteArray hash = useStamp ? sourcesHash(digest, dbPath) : QByteArray();
        if (useStamp && QFileInfo::exists(dbPath) && readStamp(parser.value(stampOption)) == hash) {
            say(QStringLiteral("The question bank is up to date."));
            return 0;
        }
        const QVector<BankQuestion> bank = loadBank(bankDir);
        const QVector<SubjectBQuestion> subjectB = SubjectB::load(bankDir);
        if (checkOnly) {
            const QString renderDir = parser.value(renderOption);
            for (const BankQuestion &q : bank)
                for (const QString &figure : {q.questionFigure, q.explanationFigure})
                    if (!figure.isEmpty())
                        writePreview(renderFigure(figure), renderDir, figure);
            say(parser.isSet(summaryOption) ? summary(bank) + QLatin1Char('\n') + subjectBSummary(subjectB)
                                            : QStringLiteral("%1 questions and %2 科目B questions checked.")
                                                  .arg(bank.size())
                                                  .arg(subjectB.size()));
            return 0;
        }
        const BankUpdate::Stamp stamp{QString::fromLatin1(digest), builtAt()};
        if (parser.isSet(installOption))
            writeInstallBank(bank, subjectB, dbPath, stamp);
        else
            writeBank(bank, dbPath, stamp, subjectB);
        if (useStamp)
            writeStamp(parser.value(stampOption), hash);
        say(QStringLiteral("%1 questions and %2 科目B questions written to %3.")
                .arg(bank.size())
                .arg(subjectB.size())
                .arg(QDir::toNativeSeparators(dbPath)));
        return 0;
    } catch (const AppError &e) {
        std::fputs(qPrintable(e.message() + QLatin1Char('\n')), stderr);
        return 1;
    }
}
