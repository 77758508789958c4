// The bank tool: checking the sources, and writing them without touching what the user stored.

#include "bank/BankReview.h"
#include "bank/BankSource.h"
#include "bank/BankWriter.h"
#include "core/AppError.h"
#include "db/Categories.h"
#include "db/StudyDatabase.h"
#include "tests/support/StudyFiles.h"

#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

QJsonObject goodQuestion()
{
    return QJsonObject{
        {QStringLiteral("id"), 2019201},
        {QStringLiteral("number"), 1},
        {QStringLiteral("category"), QStringLiteral("基礎理論")},
        {QStringLiteral("keyword"), QStringLiteral("2進数")},
        {QStringLiteral("question"), QStringLiteral("どれか。")},
        {QStringLiteral("choices"),
         QJsonArray{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {QStringLiteral("correct"), QStringLiteral("イ")},
        {QStringLiteral("explanation"), QStringLiteral("解説")},
        {QStringLiteral("point"), QStringLiteral("ポイント")},
    };
}

void writeExam(const QString &bankDir, const QString &name, const QString &exam, const QJsonArray &questions)
{
    QDir(bankDir).mkpath(QStringLiteral("exams"));
    QFile f(QDir(bankDir).filePath(QStringLiteral("exams/") + name));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(
        QJsonDocument(QJsonObject{{QStringLiteral("exam"), exam}, {QStringLiteral("questions"), questions}}).toJson());
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

class TestBank : public QObject {
    Q_OBJECT

private slots:
    void mistakesNameFileQuestionAndProblem_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("question");  // by its id, or by its place when the id is unusable
        const auto row = [](const char *name, const char *key, const QJsonValue &value, const char *problem,
                            const char *question = "question 2019201") {
            QTest::newRow(name) << key << value << problem << question;
        };
        const QString nul(QChar(0));
        row("unknown category", "category", QStringLiteral("雑学"), "middle categories");
        row("correct not a choice", "correct", QStringLiteral("オ"), "correct choice");
        row("three choices", "choices", QJsonArray{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
            "four");
        row("empty choice", "choices",
            QJsonArray{QStringLiteral("a"), QStringLiteral(""), QStringLiteral("c"), QStringLiteral("d")}, "non-empty");
        row("empty point", "point", QStringLiteral(" "), "'point'");
        row("number zero", "number", 0, "'number'");
        row("missing figure", "questionFigure", QStringLiteral("nothere.svg"), "does not exist");
        row("figure outside the folder", "questionFigure", QStringLiteral("../x.svg"), "under figures/");
        row("figure not SVG", "explanationFigure", QStringLiteral("x.png"), ".svg file");
        row("broken figure", "questionFigure", QStringLiteral("broken.svg"), "not a valid SVG");
        row("no keyword", "keyword", QJsonValue(), "'keyword'");
        row("question not a text", "question", 7, "'question'");
        row("choice not a text", "choices",
            QJsonArray{1, QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}, "non-empty");
        row("NUL in the question", "question", QStringLiteral("どれ") + nul + QStringLiteral("か。"), "NUL");
        row("NUL in a choice", "choices",
            QJsonArray{QStringLiteral("a"), QStringLiteral("b") + nul, QStringLiteral("c"), QStringLiteral("d")},
            "NUL");
        row("no id", "id", QJsonValue(), "'id'", "question #1");
        row("id with a fraction", "id", 2019201.5, "'id'", "question #1");
        row("negative id", "id", -2019201, "'id'", "question #1");
    }
    void mistakesNameFileQuestionAndProblem()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, problem);
        QFETCH(QString, question);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("figures"));
        QFile broken(QDir(dir.path()).filePath(QStringLiteral("figures/broken.svg")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("<svg");
        broken.close();
        QJsonObject q = goodQuestion();
        q.insert(key, value);
        writeExam(dir.path(), QStringLiteral("2019-autumn.json"), QStringLiteral("2019年秋期基本情報"), {q});
        try {
            loadBank(dir.path());
            QFAIL("a bad source was accepted");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("2019-autumn.json")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(question), qPrintable(e.message()));
            QVERIFY2(e.message().contains(problem), qPrintable(e.message()));
        }
    }

    void structuralMistakesNameTheFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty file") << QByteArray() << "offset 0";
        QTest::newRow("a list at the top") << QByteArray("[]") << "exam";
        QTest::newRow("no questions") << QByteArray("{\"exam\": \"2019年秋期基本情報\"}") << "no questions";
        QTest::newRow("question not an object")
            << QByteArray("{\"exam\": \"2019年秋期基本情報\", \"questions\": [1]}") << "question #1: not an object";
    }
    void structuralMistakesNameTheFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("exams"));
        QFile f(QDir(dir.path()).filePath(QStringLiteral("exams/x.json")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        try {
            loadBank(dir.path());
            QFAIL("a bad source was accepted");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("x.json")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(problem), qPrintable(e.message()));
        }
    }

    void theToolStopsAtAMistakeWithTheDatabaseUntouched()
    {
        FixtureFolder fixture;
        const QByteArray before = fileHash(fixture.dbPath());
        QTemporaryDir bank;
        QJsonObject bad = goodQuestion();
        bad.insert(QStringLiteral("correct"), QStringLiteral("オ"));
        QJsonObject good = goodQuestion();
        good.insert(QStringLiteral("id"), 2019202);
        good.insert(QStringLiteral("number"), 2);
        writeExam(bank.path(), QStringLiteral("2019-autumn.json"), QStringLiteral("2019年秋期基本情報"), {good, bad});
        const QString stamp = QDir(bank.path()).filePath(QStringLiteral("bank.stamp"));
        QProcess tool;
        tool.start(QStringLiteral(TESSALY_BANK_TOOL), {QStringLiteral("--bank"), bank.path(), QStringLiteral("--db"),
                                                       fixture.dbPath(), QStringLiteral("--stamp"), stamp});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 1);
        const QString message = QString::fromLocal8Bit(tool.readAllStandardError());
        QVERIFY2(message.contains(QStringLiteral("2019-autumn.json: question 2019201: correct choice")),
                 qPrintable(message));
        QCOMPARE(fileHash(fixture.dbPath()), before);
        QVERIFY(!QFile::exists(stamp));
    }

    void idsAndNumbersMustBeUnique()
    {
        QTemporaryDir dir;
        QJsonObject second = goodQuestion();
        second.insert(QStringLiteral("id"), 2019202);
        writeExam(dir.path(), QStringLiteral("a.json"), QStringLiteral("2019年秋期基本情報"), {goodQuestion(), second});
        QVERIFY_THROWS_EXCEPTION(AppError, loadBank(dir.path()));  // number 1 twice in one exam

        second.insert(QStringLiteral("number"), 2);
        writeExam(dir.path(), QStringLiteral("a.json"), QStringLiteral("2019年秋期基本情報"), {goodQuestion(), second});
        QCOMPARE(loadBank(dir.path()).size(), 2);

        // The same number in another exam is fine; the same id anywhere is not.
        writeExam(dir.path(), QStringLiteral("b.json"), QStringLiteral("2019年春期基本情報"), {goodQuestion()});
        try {
            loadBank(dir.path());
            QFAIL("an id used twice was accepted");
        } catch (const AppError &e) {
            QVERIFY(e.message().contains(QStringLiteral("b.json")));
            QVERIFY(e.message().contains(QStringLiteral("a.json")));
        }
    }

    void unknownExamAndBrokenJsonAreNamed()
    {
        QTemporaryDir dir;
        writeExam(dir.path(), QStringLiteral("x.json"), QStringLiteral("2030年秋期基本情報"), {goodQuestion()});
        QVERIFY_THROWS_EXCEPTION(AppError, loadBank(dir.path()));
        QFile f(QDir(dir.path()).filePath(QStringLiteral("exams/x.json")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{ \"exam\": ");
        f.close();
        try {
            loadBank(dir.path());
            QFAIL("broken JSON was accepted");
        } catch (const AppError &e) {
            QVERIFY(e.message().contains(QStringLiteral("x.json")));
        }
    }

    void badFigureLeavesTheDatabaseUntouched()
    {
        FixtureFolder fixture;
        const QByteArray before = fileHash(fixture.dbPath());
        QVector<BankQuestion> bank = fixtureBank(fixture.folder());
        const QString broken = QDir(fixture.folder()).filePath(QStringLiteral("broken.svg"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<svg");
        f.close();
        bank[1].question = QStringLiteral("changed");
        bank[2].explanationFigure = broken;
        QVERIFY_THROWS_EXCEPTION(AppError, writeBank(bank, fixture.dbPath()));
        QCOMPARE(fileHash(fixture.dbPath()), before);

        const QString newDb = QDir(fixture.folder()).filePath(QStringLiteral("new.nx1"));
        QVERIFY_THROWS_EXCEPTION(AppError, writeBank(bank, newDb));
        QVERIFY(!QFile::exists(newDb));
    }

    void writesQuestionsWithDerivedColumnsAndFigures()
    {
        FixtureFolder fixture;
        const QList<QVariantList> rows = storedRows(
            fixture.dbPath(),
            QStringLiteral("SELECT id, exam_name, number, category_main, category, category_number, answer, correct, "
                           "quest_fig, explain_fig, hantei, ckmark, study_date FROM Qorvex ORDER BY id"));
        QCOMPARE(rows.size(), 3);
        const QVariantList first = rows[0];
        QCOMPARE(first[0].toLongLong(), 101);
        QCOMPARE(first[3].toString(), QStringLiteral("基礎理論"));
        QCOMPARE(first[5].toInt(), 1);
        QCOMPARE(first[6].toString(), QStringLiteral("ア　選択肢1\nイ　選択肢2\nウ　選択肢3\nエ　選択肢4"));
        QCOMPARE(QImage::fromData(first[8].toByteArray()).size(), QSize(120, 60));
        QVERIFY(!first[9].toByteArray().isEmpty());
        QVERIFY(first[10].isNull() && first[11].isNull() && first[12].isNull());
        QCOMPARE(rows[1][3].toString(), QStringLiteral("技術要素"));
        QCOMPARE(rows[1][5].toInt(), 9);
        QVERIFY(rows[1][8].isNull());
    }

    void rewriteKeepsEverythingTheUserStored()
    {
        FixtureFolder fixture;
        {
            StudyDatabase db;
            db.open(fixture.dbPath());
            db.execute(
                QStringLiteral("UPDATE Qorvex SET HANTEI='×', CKMARK='◆', STUDY_DATE='2026-12-01' WHERE ID=101"));
            db.execute(QStringLiteral("INSERT INTO \"qorvex:qvrecord\" (ID, MIS) VALUES (101, 1)"));
            db.execute(
                QStringLiteral("INSERT INTO \"qorvex:gcount\" (START_DATE_TIME) VALUES ('2026-12-01 09:00:00')"));
        }
        QVector<BankQuestion> bank = fixtureBank(fixture.folder());
        bank[0].question = QStringLiteral("改訂した問題文");
        bank.append(bank[2]);
        bank.last().id = 202;
        bank.last().number = 2;
        writeBank(bank, fixture.dbPath());

        const QList<QVariantList> rows =
            storedRows(fixture.dbPath(),
                       QStringLiteral("SELECT quest_state, hantei, ckmark, study_date FROM Qorvex WHERE id=101"));
        QCOMPARE(rows[0], (QVariantList{QStringLiteral("改訂した問題文"), QStringLiteral("×"), QStringLiteral("◆"),
                                        QStringLiteral("2026-12-01")}));
        QCOMPARE(storedValue(fixture.dbPath(), QStringLiteral("SELECT count(*) FROM Qorvex")).toInt(), 4);
        QCOMPARE(storedValue(fixture.dbPath(), QStringLiteral("SELECT count(*) FROM \"qorvex:qvrecord\"")).toInt(), 1);
        QCOMPARE(storedValue(fixture.dbPath(), QStringLiteral("SELECT count(*) FROM \"qorvex:gcount\"")).toInt(), 1);
    }

    // The reviewer's figures: a key given away by length, and the same question asked twice with
    // other numbers.
    void reviewFigures()
    {
        const auto question = [](qint64 id, const QString &text, const QStringList &choices, const char *correct) {
            BankQuestion q;
            q.id = id;
            q.question = text;
            q.choices = choices;
            q.correct = QString::fromUtf8(correct);
            return q;
        };
        const QVector<BankQuestion> bank{
            question(1,
                     QStringLiteral("5段のパイプラインで、各ステージが2ナノ秒のとき、10命令の実行時間は何ナノ秒か。"),
                     {QStringLiteral("20"), QStringLiteral("28"), QStringLiteral("50"), QStringLiteral("100")}, "イ"),
            question(2,
                     QStringLiteral("5段のパイプラインで、各ステージが4ナノ秒のとき、20命令の実行時間は何ナノ秒か。"),
                     {QStringLiteral("80"), QStringLiteral("96"), QStringLiteral("100"), QStringLiteral("400")}, "イ"),
            question(3, QStringLiteral("OSI基本参照モデルで、ルータが中継に用いる層はどれか。"),
                     {QStringLiteral("ネットワーク層で経路を選んで中継する"), QStringLiteral("物理層"),
                      QStringLiteral("データリンク層"), QStringLiteral("トランスポート層")},
                     "ア"),
            question(4, QStringLiteral("稼働率の説明はどれか。"),
                     {QStringLiteral("平均故障間隔の長さを示す値である"), QStringLiteral("修理時間"),
                      QStringLiteral("故障率"), QStringLiteral("保守性")},
                     "エ"),
        };
        const BankReview::LongestChoice longest = BankReview::longestChoice(bank);
        QCOMPARE(longest.clearlyLongest, 2);
        QCOMPARE(longest.isTheKey, 1);
        QCOMPARE(BankReview::keySpread(bank), (QMap<QString, int>{{"ア", 1}, {"イ", 2}, {"ウ", 0}, {"エ", 1}}));
        const QVector<BankReview::SimilarPair> similar = BankReview::similarPairs(bank);
        QCOMPARE(similar.size(), 1);
        QCOMPARE(similar[0].first, 1);
        QCOMPARE(similar[0].second, 2);
    }

    // The shipped bank keeps what a whole preparation needs.
    void shippedBankIsValid()
    {
        const QVector<BankQuestion> bank = loadBank(QStringLiteral(TESSALY_BANK_DIR));
        QVERIFY(bank.size() >= 640);
        QMap<QString, int> perCategory;
        int questionFigures = 0;
        for (const BankQuestion &q : bank) {
            ++perCategory[q.category];
            questionFigures += q.questionFigure.isEmpty() ? 0 : 1;
            for (const QString &figure : {q.questionFigure, q.explanationFigure})
                if (!figure.isEmpty())
                    QVERIFY(!renderFigure(figure).isEmpty());
        }
        for (const QString &category : Categories::middleNames())
            QVERIFY2(perCategory.value(category) >= 20, qPrintable(category));
        QVERIFY(perCategory.value(QStringLiteral("セキュリティ")) >= 60);
        QVERIFY(questionFigures >= 100);
        const BankReview::LongestChoice longest = BankReview::longestChoice(bank);
        QVERIFY(longest.isTheKey * 100 <= longest.clearlyLongest * 35);
        const QVector<BankReview::SimilarPair> similar = BankReview::similarPairs(bank);
        QVERIFY2(similar.isEmpty(),
                 qPrintable(QStringLiteral("%1 ~ %2").arg(similar.value(0).first).arg(similar.value(0).second)));
    }
};

QTEST_MAIN(TestBank)
#include "tst_bank.moc"
