#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class AnswerRecorder;
class Clock;
class StudyDatabase;
class TableSet;

// A mock 科目A exam as the database keeps it: the draw of 60 questions by field, every choice, flag
// and time the moment it is made (so a closed or killed exam can be resumed), and at the submit the
// answers recorded as answers on 「問題と解答」 are, with a result row per exam.
namespace MockExam {

// The exam's three fields and how many questions each has in it, by middle-category number.
struct Field {
    QString name;
    int firstCategory;
    int lastCategory;
    int count;
};
const QList<Field> &fields();
constexpr int questionCount = 60;
constexpr int limitSeconds = 90 * 60;
constexpr int passPercent = 60;

enum class Pool { All, UnansweredFirst, WrongFirst };
QString poolName(Pool pool);

struct Item {
    int position = 0;  // from 1
    qint64 questionId = 0;
    QString field;
    QString choice;  // ア–エ, or empty
    bool flagged = false;
    qint64 timeMs = 0;  // time it was shown
};

struct Attempt {
    qint64 id = 0;
    Pool pool = Pool::All;
    QDateTime startedAt;
    qint64 elapsedMs = 0;  // of the 90 minutes
    QList<Item> items;
};

struct FieldScore {
    QString field;
    int rights = 0;
    int total = 0;
};

struct Result {
    qint64 id = 0;
    Pool pool = Pool::All;
    QDateTime startedAt;
    QDateTime endedAt;
    qint64 durationSec = 0;
    int rights = 0;
    int total = 0;
    QList<FieldScore> fields;
};

void createTables(StudyDatabase &db);

class Store {
public:
    Store(StudyDatabase &db, AnswerRecorder &recorder, TableSet &history, const Clock &clock);

    // 41 テクノロジ系, 7 マネジメント系 and 12 ストラテジ系 questions, at random within each, the
    // pool's preferred questions first and the rest after them; a bank too small says what is missing.
    QList<qint64> draw(Pool pool);
    Attempt start(Pool pool);
    // The exam left running (the program was killed) or suspended; the newest one.
    std::optional<Attempt> unfinished();

    void saveChoice(qint64 exam, int position, const QString &choice);
    void saveFlag(qint64 exam, int position, bool flagged);
    // The time a question was shown, and the time of the exam used so far.
    void saveTimes(qint64 exam, int position, qint64 questionMs, qint64 elapsedMs);
    void suspend(qint64 exam, qint64 elapsedMs);
    // Nothing of it is recorded.
    void abandon(qint64 exam);
    // In one transaction: each answered question as an answer (history row, judgement, date; its
    // time as the answer time, the submit as its moment), the judgements, and the result row.
    Result submit(const Attempt &attempt);

    // Every submitted exam, oldest first.
    QList<Result> results();

private:
    StudyDatabase &m_db;
    AnswerRecorder &m_recorder;
    TableSet &m_history;
    const Clock &m_clock;
};

}  // namespace MockExam
