#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// One question as the bank's JSON sources hold it.
struct BankQuestion {
    QString file;  // the source it came from, for messages
    qint64 id = 0;
    QString exam;
    int number = 0;
    QString category;
    QString keyword;
    QString question;
    QStringList choices;
    QString correct;
    QString explanation;
    QString point;
    QString questionFigure;     // path of the SVG source, or empty
    QString explanationFigure;  // path of the SVG source, or empty
};

// Reads every exam file under bankDir/exams and checks the whole bank. A mistake throws AppError
// naming the file, the question and the problem.
QVector<BankQuestion> loadBank(const QString &bankDir);

// The files that make up the bank, sorted: what a rebuild depends on.
QStringList bankSourceFiles(const QString &bankDir);
