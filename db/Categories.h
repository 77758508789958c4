#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The exam's classification: the one table that the bank, the combo boxes and the statistics share.
struct MiddleCategory {
    int number;     // 1..23, the order of the syllabus
    QString name;   // value of CATEGORY
    QString major;  // value of category_main
};

namespace Categories {
const QVector<MiddleCategory> &middle();
QStringList middleNames();
QStringList majorNames();
QStringList examNames();
const MiddleCategory *findMiddle(const QString &name);
}  // namespace Categories
