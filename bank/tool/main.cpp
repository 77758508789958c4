// tessaly-bank: checks the question bank's sources and builds them into the study database.

#include "bank/BankSource.h"
#include "bank/BankWriter.h"
#include "db/AppError.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

// Bump when the way sources become rows changes, so that existing databases are rewritten.
constexpr char writerVersion[] = "tessaly-bank 1";

QByteArray sourcesHash(const QString &bankDir, const QString &dbPath)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(writerVersion);
    hash.addData(QFileInfo(dbPath).absoluteFilePath().toUtf8());
    for (const QString &path : bankSourceFiles(bankDir)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw AppError(QStringLiteral("%1: %2").arg(path, file.errorString()));
        hash.addData(QDir(bankDir).relativeFilePath(path).toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result().toHex();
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
    parser.addOptions({bankOption, dbOption, stampOption, checkOption});
    parser.process(app);

    const QString bankDir = parser.value(bankOption);
    const QString dbPath = parser.value(dbOption);
    if (bankDir.isEmpty() || (dbPath.isEmpty() && !parser.isSet(checkOption))) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }

    try {
        const bool useStamp = parser.isSet(stampOption) && !parser.isSet(checkOption);
        const QByteArray hash = useStamp ? sourcesHash(bankDir, dbPath) : QByteArray();
        if (useStamp && QFileInfo::exists(dbPath) && readStamp(parser.value(stampOption)) == hash) {
            say(QStringLiteral("The question bank is up to date."));
            return 0;
        }
        const QVector<BankQuestion> bank = loadBank(bankDir);
        if (parser.isSet(checkOption)) {
            for (const BankQuestion &q : bank)
                for (const QString &figure : {q.questionFigure, q.explanationFigure})
                    if (!figure.isEmpty())
                        renderFigure(figure);
            say(QStringLiteral("%1 questions checked.").arg(bank.size()));
            return 0;
        }
        writeBank(bank, dbPath);
        if (useStamp)
            writeStamp(parser.value(stampOption), hash);
        say(QStringLiteral("%1 questions written to %2.").arg(bank.size()).arg(QDir::toNativeSeparators(dbPath)));
        return 0;
    } catch (const AppError &e) {
        std::fputs(qPrintable(e.message() + QLatin1Char('\n')), stderr);
        return 1;
    }
}
