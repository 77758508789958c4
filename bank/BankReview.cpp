#include "bank/BankReview.h"

#include "db/Marks.h"

#include <QRegularExpression>
#include <algorithm>

namespace BankReview {

namespace {

// Sorted hashes of the trigrams: counting the shared ones is then one walk through two lists.
QVector<size_t> trigrams(const BankQuestion &q)
{
    static const QRegularExpression number(QStringLiteral("[0-9]+(\\.[0-9]+)?"));
    static const QRegularExpression ignored(QStringLiteral("[\\s、。,.（）()「」『』：:・，．？?！!]"));
    QString text =
        (q.question + QLatin1Char('|') + q.choices.join(QLatin1Char('|'))).normalized(QString::NormalizationForm_KC);
    text.replace(number, QStringLiteral("#"));
    text.remove(ignored);
    QVector<size_t> grams;
    for (qsizetype i = 0; i + 3 <= text.size(); ++i)
        grams << qHash(QStringView(text).mid(i, 3));
    if (grams.isEmpty())
        grams << qHash(text);
    std::sort(grams.begin(), grams.end());
    grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
    return grams;
}

}  // namespace

LongestChoice longestChoice(const QVector<BankQuestion> &bank)
{
    LongestChoice figure;
    for (const BankQuestion &q : bank) {
        const auto longest = std::max_element(q.choices.begin(), q.choices.end(),
                                              [](const QString &a, const QString &b) { return a.size() < b.size(); });
        const bool clearly = std::all_of(q.choices.begin(), q.choices.end(), [&](const QString &c) {
            return &c == &*longest || longest->size() - c.size() >= 5;
        });
        if (!clearly)
            continue;
        ++figure.clearlyLongest;
        if (Marks::choices.value(int(longest - q.choices.begin())) == q.correct)
            ++figure.isTheKey;
    }
    return figure;
}

QMap<QString, int> keySpread(const QVector<BankQuestion> &bank)
{
    QMap<QString, int> spread;
    for (const QString &key : Marks::choices)
        spread.insert(key, 0);
    for (const BankQuestion &q : bank)
        ++spread[q.correct];
    return spread;
}

QVector<SimilarPair> similarPairs(const QVector<BankQuestion> &bank, double from)
{
    QVector<QVector<size_t>> grams;
    grams.reserve(bank.size());
    for (const BankQuestion &q : bank)
        grams << trigrams(q);
    QVector<SimilarPair> pairs;
    for (int i = 0; i < bank.size(); ++i)
        for (int j = i + 1; j < bank.size(); ++j) {
            qsizetype shared = 0;
            for (auto a = grams[i].begin(), b = grams[j].begin(); a != grams[i].end() && b != grams[j].end();) {
                if (*a < *b)
                    ++a;
                else if (*b < *a)
                    ++b;
                else
                    ++shared, ++a, ++b;
            }
            const double similarity = double(shared) / double(grams[i].size() + grams[j].size() - shared);
            if (similarity >= from)
                pairs.append({bank[i].id, bank[j].id, similarity});
        }
    std::sort(pairs.begin(), pairs.end(),
              [](const SimilarPair &a, const SimilarPair &b) { return a.similarity > b.similarity; });
    return pairs;
}

}  // namespace BankReview
