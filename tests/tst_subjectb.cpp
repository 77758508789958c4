// 科目B: keys proven by running every choice, the questions and answers in tables of their own,
// drilling them in their window from the keyboard, and the trace of a completed program.

#include "bank/SubjectBSource.h"
#include "core/AppError.h"
#include "db/StudyDatabase.h"
#include "db/SubjectBStore.h"
#include "subjectb/SubjectBTraceDialog.h"
#include "subjectb/SubjectBWindow.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Counts the elements above a limit: the key イ fills in the bounds and the comparison.
const char *countAbove = R"json({"questions": [{
  "id": 9001, "topic": "プログラムの基本要素", "keyword": "配列の走査",
  "question": "関数 countAbove の a と b に入れる正しい答えの組合せを、解答群の中から選べ。",
  "program": "○整数型: countAbove(整数型の配列: data, 整数型: limit)\n  整数型: count ← 0\n  整数型: i\n  for (i を 1 から 〔a〕 まで 1 ずつ増やす)\n    if (〔b〕)\n      count ← count + 1\n    endif\n  endfor\n  return count",
  "choices": [
    {"text": "a: dataの要素数 − 1　b: data[i] > limit", "fill": {"a": "dataの要素数 − 1", "b": "data[i] > limit"}},
    {"text": "a: dataの要素数　b: data[i] > limit", "fill": {"a": "dataの要素数", "b": "data[i] > limit"}},
    {"text": "a: dataの要素数　b: data[i] ≥ limit", "fill": {"a": "dataの要素数", "b": "data[i] ≥ limit"}},
    {"text": "a: dataの要素数 + 1　b: data[i] > limit", "fill": {"a": "dataの要素数 + 1", "b": "data[i] > limit"}}],
  "correct": "KEY",
  "checks": [{"call": "countAbove({3, 8, 5, 8, 1}, 5)", "returns": "2"}, {"call": "countAbove({9, 2, 7}, 6)", "returns": "2"}],
  "traceCall": "countAbove({3, 8, 5, 8, 1}, 5)",
  "explanation": "正解はイ。", "point": "配列の要素番号は1から要素数まで。"}]})json";

QString writeSource(const QString &bankDir, const QString &key)
{
    QDir(bankDir).mkpath(QStringLiteral("subject-b"));
    QFile file(QDir(bankDir).filePath(QStringLiteral("subject-b/sample.json")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QString::fromUtf8(countAbove).replace(QStringLiteral("KEY"), key).toUtf8());
    return file.fileName();
}

SubjectBStore::Question storedQuestion(qint64 id, const QString &topic, int choices, int correct)
{
    SubjectBStore::Question q;
    q.id = id;
    q.topic = topic;
    q.keyword = QStringLiteral("問%1").arg(id);
    q.question = QStringLiteral("問題文 %1").arg(id);
    for (int i = 0; i < choices; ++i)
        q.choices << QStringLiteral("選択肢 %1").arg(i + 1);
    q.correct = correct;
    q.explanation = QStringLiteral("解説 %1").arg(id);
    q.point = QStringLiteral("ポイント %1").arg(id);
    return q;
}

}  // namespace

class TestSubjectB : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;
    std::unique_ptr<StudyDatabase> m_db;
    std::unique_ptr<SubjectBWindow> m_window;

    template <typename T>
    T *w(const char *name) { return child<T>(*m_window, name); }
    void press(int key)
    {
        QTest::keyClick(w<QWidget>("lstSubjectB"), Qt::Key(key));
    }
    int answers() { return storedValue(f->dbPath(), QStringLiteral("SELECT count(*) FROM \"qorvex:subjectb_answer\"")).toInt(); }

private slots:
    void init()
    {
        f = std::make_unique<Fixture>();
        m_db = std::make_unique<StudyDatabase>();
        m_db->open(f->dbPath());
        SubjectBStore::createTables(*m_db);
        QTemporaryDir bank;
        writeSource(bank.path(), QStringLiteral("イ"));
        const SubjectBQuestion source = SubjectB::load(bank.path()).first();
        SubjectBStore::Question program = storedQuestion(9001, source.topic, 4, source.correct);
        program.program = source.program;
        program.traceProgram = SubjectB::completed(source.program, source.choices[source.correct]);
        program.traceCall = source.traceCall;
        SubjectBStore::write(*m_db, {program, storedQuestion(401, QStringLiteral("情報セキュリティ"), 6, 5),
                                    storedQuestion(402, QStringLiteral("情報セキュリティ"), 10, 9)});
        m_window = std::make_unique<SubjectBWindow>(*m_db, f->dialogs, f->clock);
        m_window->showStart();
    }
    void cleanup()
    {
        m_window.reset();
        m_db.reset();
        f.reset();
    }

    void theBankRefusesAKeyThatIsNotTheOnlyPassingChoice_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the one passing choice") << QStringLiteral("イ") << true;
        QTest::newRow("a choice that fails") << QStringLiteral("ウ") << false;
        QTest::newRow("off by one") << QStringLiteral("ア") << false;
    }
    void theBankRefusesAKeyThatIsNotTheOnlyPassingChoice()
    {
        QFETCH(QString, key);
        QFETCH(bool, accepted);
        // The shipped 科目A sources beside the one 科目B sample, as the tool reads a whole bank.
        QTemporaryDir bank;
        for (const QString &part : {QStringLiteral("exams"), QStringLiteral("figures")})
            QVERIFY(QFile::link(QStringLiteral(TESSALY_BANK_DIR "/") + part, QDir(bank.path()).filePath(part)));
        writeSource(bank.path(), key);
        QProcess tool;
        tool.start(QStringLiteral(TESSALY_BANK_TOOL), {QStringLiteral("--bank"), bank.path(), QStringLiteral("--check")});
        QVERIFY(tool.waitForFinished(30000));
        const QString message = QString::fromLocal8Bit(tool.readAllStandardError());
        QCOMPARE(tool.exitCode(), accepted ? 0 : 1);
        if (!accepted)
            QVERIFY2(message.contains(QStringLiteral("9001")), qPrintable(message));
    }

    void theShippedKeysAreProven()
    {
        const QVector<SubjectBQuestion> bank = SubjectB::load(QStringLiteral(TESSALY_BANK_DIR));
        QVERIFY(bank.size() >= 64);
        int programs = 0;
        for (const SubjectBQuestion &q : bank) {
            if (q.program.isEmpty())
                continue;
            ++programs;
            QCOMPARE(SubjectB::judge(q).passing, QVector<int>{q.correct});
        }
        QVERIFY(programs >= 48);
    }

    void setsByFilter()
    {
        using SubjectBStore::Filter;
        const auto ids = [&](Filter filter, const QString &topic = {}, int count = 0) {
            QList<qint64> list;
            for (const SubjectBStore::Listed &q : SubjectBStore::select(*m_db, filter, topic, count))
                list << q.id;
            return list;
        };
        QCOMPARE(ids(Filter::All), (QList<qint64>{401, 402, 9001}));
        QCOMPARE(ids(Filter::Topic, QStringLiteral("情報セキュリティ")), (QList<qint64>{401, 402}));
        SubjectBStore::recordAnswer(*m_db, 401, 0, false, 5000, f->clock.now());
        SubjectBStore::recordAnswer(*m_db, 402, 0, false, 5000, f->clock.now());
        f->clock.advance(1000);
        SubjectBStore::recordAnswer(*m_db, 402, 9, true, 5000, f->clock.now());
        QCOMPARE(ids(Filter::Unanswered), QList<qint64>{9001});
        // Wrong last time: the latest answer counts, not any earlier one.
        QCOMPARE(ids(Filter::WrongLast), QList<qint64>{401});
        QCOMPARE(ids(Filter::Random, {}, 2).size(), 2);
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT ANS_TIME FROM \"qorvex:subjectb_answer\" LIMIT 1")),
                 QVariant(QStringLiteral("00:00:05")));
    }

    void answeringFromTheKeyboard()
    {
        // The set starts on 401, a security question with six choices and no program.
        QCOMPARE(w<QLabel>("lblSubjectBPosition")->text(), QStringLiteral("1 / 3"));
        QVERIFY(w<QRadioButton>("rbSubjectBChoice6")->isVisible() || !m_window->isVisible());
        QVERIFY(w<QRadioButton>("rbSubjectBChoice7")->isHidden());
        QVERIFY(!w<QPushButton>("btnTrace")->isEnabled());
        press(Qt::Key_Return);  // nothing chosen: the same message as the button
        QCOMPARE(f->dialogs.messages.last(), QStringLiteral("解答を選んでください。"));
        press(Qt::Key_8);  // beyond the six choices: nothing
        QCOMPARE(answers(), 0);
        press(Qt::Key_6);
        QVERIFY(w<QRadioButton>("rbSubjectBChoice6")->isChecked());
        f->clock.advance(42000);
        press(Qt::Key_Return);
        QCOMPARE(answers(), 1);
        QCOMPARE(w<QLabel>("lblSubjectBJudgement")->text(), QStringLiteral("○"));
        QCOMPARE(storedRows(f->dbPath(), QStringLiteral("SELECT ID, CHOICE, HANTEI, ANS_TIME FROM \"qorvex:subjectb_answer\"")),
                 (QList<QVariantList>{{401, 5, QStringLiteral("○"), QStringLiteral("00:00:42")}}));
        QVERIFY(w<QListWidget>("lstSubjectB")->item(0)->text().endsWith(QStringLiteral("○")));
        QVERIFY(!w<QRadioButton>("rbSubjectBChoice1")->isEnabled());
        press(Qt::Key_Return);  // answered: on to the next question
        QCOMPARE(w<QLabel>("lblSubjectBPosition")->text(), QStringLiteral("2 / 3"));
        press(Qt::Key_0);  // the tenth choice
        QVERIFY(w<QRadioButton>("rbSubjectBChoice10")->isChecked());
        press(Qt::Key_Left);
        QCOMPARE(w<QLabel>("lblSubjectBPosition")->text(), QStringLiteral("1 / 3"));
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QCOMPARE(w<QLabel>("lblSubjectBPosition")->text(), QStringLiteral("3 / 3"));
        press(Qt::Key_1);
        press(Qt::Key_Return);
        QCOMPARE(w<QLabel>("lblSubjectBJudgement")->text(), QStringLiteral("×"));
        QVERIFY(w<QPushButton>("btnTrace")->isEnabled());
    }

    void traceStepsThroughTheCompletedProgram()
    {
        const SubjectBStore::Question q = SubjectBStore::question(*m_db, 9001);
        SubjectBTraceDialog trace(q.traceProgram, q.traceCall);
        QVERIFY(trace.stepCount() > 10);
        QCOMPARE(trace.currentStep(), 0);
        const auto valueOf = [&](const QString &name) {
            const QList<QTreeWidgetItem *> found =
                child<QTreeWidget>(trace, "treTraceVariables")->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
            return found.isEmpty() ? QString() : found.first()->text(1);
        };
        child<QPushButton>(trace, "btnTraceEnd")->click();
        QCOMPARE(trace.currentStep(), trace.stepCount() - 1);
        QCOMPARE(valueOf(QStringLiteral("count")), QStringLiteral("2"));
        QVERIFY(!child<QPushButton>(trace, "btnTraceStep")->isEnabled());
        child<QPushButton>(trace, "btnTraceBack")->click();
        QCOMPARE(trace.currentStep(), trace.stepCount() - 2);
        child<QPushButton>(trace, "btnTraceFirst")->click();
        QCOMPARE(valueOf(QStringLiteral("count")), QStringLiteral("0"));
        QVERIFY(!child<QPushButton>(trace, "btnTraceBack")->isEnabled());
        // A chosen step: after the first pass through the loop body, i is 1.
        for (int step = 0; step < trace.stepCount(); ++step) {
            trace.showStep(step);
            if (valueOf(QStringLiteral("i")) == QStringLiteral("2"))
                break;
        }
        QCOMPARE(valueOf(QStringLiteral("limit")), QStringLiteral("5"));
        QCOMPARE(valueOf(QStringLiteral("data")), QStringLiteral("{3, 8, 5, 8, 1}"));
    }
};

QTEST_MAIN(TestSubjectB)
#include "tst_subjectb.moc"
