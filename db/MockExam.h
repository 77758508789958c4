#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class AnswerRecorder;
class Clock;
class StudyDatabase;
class TableSet;

// A mock exam as the database keeps it: the draw of its questions by field, every choice, flag and
// time the moment it is made (so a closed or killed exam can be resumed), and at the submit the
// answers recorded as the drill records them (科目A on 「問題と解答」, 科目B in its window), with a
// result row per exam.
namespace MockExam {

enum class Subject { A, B };

// A field of the exam and how many questions it has in it, by category number (科目A: middle
// category; 科目B: topic).
struct Field {
    QString name;
    int firstCategory;
    int lastCategory;
    int count;
};

// 科目A: 60 questions (41 テクノロジ系, 7 マネジメント系, 12 ストラテジ系) in 90 minutes;
// 科目B: 20 (16 algorithm and programming, 4 security) in 100 minutes. Both pass at 60 %.
struct Kind {
    Subject subject;
    QString name;  // 科目A, 科目B
    QList<Field> fields;
    int questionCount;
    int limitSeconds;
};
const Kind &kind(Subject subject);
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
    Store(StudyDatabase &db, AnswerRecorder &recorder, TableSet &history, const Clock &clock,
          Subject subject = Subject::A);
    const Kind &kind() const { return MockExam::kind(m_subject); }

    // The kind's count of questions in each field, at random within each, the pool's preferred
    // questions first and the rest after them; a bank too small says what is missing.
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
    // In one transaction: each answered question as an answer as the drill records it (its time as
    // the answer time, the submit as its moment), the judgements, and the result row.
    Result submit(const Attempt &attempt);

    // Every submitted exam, oldest first.
    QList<Result> results();

private:
    QString kindKey() const;

    StudyDatabase &m_db;
    AnswerRecorder &m_recorder;
    TableSet &m_history;
    const Clock &m_clock;
    Subject m_subject;
};

}  // namespace MockExam
