#pragma once

#include "bank/BankSource.h"

#include <QMap>
#include <QVector>

// Figures a reviewer reads before new questions land: whether the key can be guessed from the
// choices' lengths, how the keys spread over ア–エ, and which questions ask nearly the same thing.
namespace BankReview {

// Questions where one choice is clearly the longest (at least 5 characters longer than every
// other), and how many of them have it as the key.
struct LongestChoice {
    int clearlyLongest = 0;
    int isTheKey = 0;
};
LongestChoice longestChoice(const QVector<BankQuestion> &bank);

QMap<QString, int> keySpread(const QVector<BankQuestion> &bank);

// Two questions whose texts with their choices share this share of character trigrams (numbers
// counted as one sign, blanks and punctuation left out) ask nearly the same thing.
constexpr double similarFrom = 0.30;
struct SimilarPair {
    qint64 first = 0;
    qint64 second = 0;
    double similarity = 0;
};
QVector<SimilarPair> similarPairs(const QVector<BankQuestion> &bank, double from = similarFrom);

}  // namespace BankReview
