// Choosing the current set on the menu: the nine panels and their statements.

#include "app/MainWindow.h"
#include "db/CurrentSet.h"
#include "db/Marks.h"
#include "db/Schema.h"
#include "db/SelectionStatements.h"
#include "db/StudyDatabase.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QtTest>

using namespace SelectionStatements;
using Ids = QList<qint64>;

namespace {

// A bare question table with a history, for the statements alone.
class StatementDb {
public:
    StatementDb()
    {
        db.open(QDir(dir.path()).filePath(QStringLiteral("s.nx1")), StudyDatabase::OpenMode::CreateIfMissing);
        Schema::create(db);
        // Thousands of answers go in faster without the totals' triggers; the totals are rebuilt
        // from the history before each statement, as at a start.
        for (const char *trigger : {"rates_insert", "rates_delete", "rates_update"})
            db.execute(QStringLiteral("DROP TRIGGER \"qorvex:%1\"").arg(QLatin1String(trigger)));
    }

    void addQuestion(qint64 id, const QString &text = QString(),
                     const QString &exam = QStringLiteral("2019年秋期基本情報"))
    {
        db.execute(
            QStringLiteral("insert into Qorvex (ID, EXAM_NAME, NUMBER, CATEGORY, category_main, category_number, "
                           "QUEST_STATE) values (:id, :exam, :id, '基礎理論', '基礎理論', 1, :text)"),
            {{"id", id}, {"exam", exam}, {"text", text}});
    }
    void setLast(qint64 id, const QVariant &judgement, const QVariant &date)
    {
        db.execute(QStringLiteral("update Qorvex set HANTEI=:h, STUDY_DATE=:d where ID=:id"),
                   {{"h", judgement}, {"d", date}, {"id", id}});
    }
    void addAnswers(qint64 id, int right, int wrong)
    {
        StudyDatabase::Transaction t(db);
        for (int i = 0; i < right + wrong; ++i)
            db.execute(QStringLiteral("insert into \"qorvex:qvrecord\" (ID, EXAM_NAME, NUMBER, CATEGORY, KEYWORD, MIS) "
                                      "select ID, EXAM_NAME, NUMBER, CATEGORY, KEYWORD, :mis from Qorvex where ID=:id"),
                       {{"mis", i < wrong ? 1 : 0}, {"id", id}});
        t.commit();
    }
    Ids ids(const BoundStatement &s)
    {
        Schema::upgrade(db);
        for (const char *trigger : {"rates_insert", "rates_delete", "rates_update"})
            db.execute(QStringLiteral("DROP TRIGGER \"qorvex:%1\"").arg(QLatin1String(trigger)));
        QSqlQuery q = db.run(s.text, s.bindings);
        Ids found;
        while (q.next())
            found << q.value(QStringLiteral("id")).toLongLong();
        return found;
    }

    QTemporaryDir dir;
    StudyDatabase db;
};

Ids sorted(Ids ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

class TestSelection : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

    CurrentSet &set() { return *child<CurrentSet>(f->window(), "currentSet"); }
    QString selectedCount() { return child<QLineEdit>(f->window(), "edtRC")->text(); }
    Ids setIds()
    {
        Ids ids;
        for (int row = 0; row < set().questions().recordCount(); ++row)
            ids << set().questions().value(row, QStringLiteral("id")).toLongLong();
        return ids;
    }

    // "rgpAll=1" chooses a radio item, "cbxExamSelect2=<text>" a combo item, "edtQuestChar=<text>" types.
    void apply(const QString &setting)
    {
        const QString name = setting.section('=', 0, 0);
        const QString value = setting.section('=', 1);
        QWidget *control = f->window().findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        if (auto *combo = qobject_cast<QComboBox *>(control)) {
            const int index = combo->findText(value);
            QVERIFY2(index >= 0 || value.isEmpty(), qPrintable(value));
            combo->setCurrentIndex(index);
        } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            edit->setText(value);
        } else {
            child<QRadioButton>(f->window(), qPrintable(name + "Item" + value))->setChecked(true);
        }
    }
    void press(const char *button) { child<QPushButton>(f->window(), button)->click(); }

private slots:
    void init()
    {
        f = std::make_unique<Fixture>();
        // Beside the fixture's 101, 102 (2019秋) and 201 (2019春): three 2023 questions and one 2018秋.
        StudyDatabase db;
        db.open(f->dbPath());
        const struct {
            qint64 id;
            const char *exam, *category, *major;
            int number, categoryNumber;
        } extra[] = {
            {401, "2023年基本情報科目A", "基礎理論", "基礎理論", 2, 1},
            {402, "2023年基本情報科目A", "データベース", "技術要素", 1, 9},
            {403, "2023年基本情報科目A", "ネットワーク", "技術要素", 3, 10},
            {501, "2018年秋期基本情報", "プロジェクトマネジメント", "プロジェクトマネジメント", 1, 14},
        };
        for (const auto &q : extra)
            db.execute(QStringLiteral("insert into Qorvex (ID, EXAM_NAME, NUMBER, CATEGORY, category_main, "
                                      "category_number, QUEST_STATE) values (:id, :e, :n, :c, :m, :cn, 'x')"),
                       {{"id", q.id},
                        {"e", QString::fromUtf8(q.exam)},
                        {"n", q.number},
                        {"c", QString::fromUtf8(q.category)},
                        {"m", QString::fromUtf8(q.major)},
                        {"cn", q.categoryNumber}});
        const struct {
            qint64 id;
            const char *judgement, *mark;
        } states[] = {{101, "○", nullptr}, {102, "×", nullptr}, {201, nullptr, "◆"},
                      {401, "×", " "},     {403, nullptr, " "}, {501, "×", "◆"}};
        for (const auto &s : states)
            db.execute(QStringLiteral("update Qorvex set HANTEI=:h, CKMARK=:m where ID=:id"),
                       {{"h", s.judgement ? QVariant(QString::fromUtf8(s.judgement)) : QVariant()},
                        {"m", s.mark ? QVariant(QString::fromUtf8(s.mark)) : QVariant()},
                        {"id", s.id}});
        f->openWindow();
    }

    void panels_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<Ids>("expected");
        const auto row = [](const char *name, const char *button, QStringList settings, Ids expected) {
            QTest::newRow(name) << QByteArray(button) << settings << expected;
        };
        row("all unanswered", "Button8", {}, {402, 403, 201});
        row("all wrong", "Button8", {"rgpAll=1"}, {401, 102, 501});
        row("all checked (a removed mark is not)", "Button8", {"rgpAll=2"}, {201, 501});
        row("all", "Button8", {"rgpAll=3"}, {402, 401, 403, 101, 102, 201, 501});
        row("major: category number first", "Button6", {"cbxCategorySelect=技術要素", "rgpExamCate=3"},
            {402, 102, 403});
        row("major unanswered", "Button6", {"cbxCategorySelect=技術要素"}, {402, 403});
        row("major wrong", "Button6", {"cbxCategorySelect=基礎理論", "rgpExamCate=1"}, {401});
        row("major checked", "Button6", {"cbxCategorySelect=プロジェクトマネジメント", "rgpExamCate=2"}, {501});
        row("middle", "Button10", {"cbxCategorySelect2=基礎理論", "rgpCategory=3"}, {401, 101, 201});
        row("middle wrong", "Button10", {"cbxCategorySelect2=データベース", "rgpCategory=1"}, {102});
        row("middle empty result", "Button10", {"cbxCategorySelect2=法務", "rgpCategory=3"}, {});
        row("exam by id", "Button9", {"cbxExamSelect2=2023年基本情報科目A", "rgpExam=3"}, {401, 402, 403});
        row("exam unanswered", "Button9", {"cbxExamSelect2=2023年基本情報科目A"}, {402, 403});
        row("exam checked", "Button9", {"cbxExamSelect2=2019年春期基本情報", "rgpExam=2"}, {201});
        row("text", "Button19", {"edtQuestChar=問題文 1", "rgpQuestChar=3"}, {101, 102});
        row("text wrong", "Button19", {"edtQuestChar=問題文", "rgpQuestChar=1"}, {102});
        row("text with a quote", "Button19", {"edtQuestChar=it's", "rgpQuestChar=3"}, {});
    }
    void panels()
    {
        QFETCH(QByteArray, button);
        QFETCH(QStringList, settings);
        QFETCH(Ids, expected);
        for (const QString &s : settings)
            apply(s);
        set().setPosition(3);
        press(button);
        QVERIFY(f->dialogs.errors.isEmpty());
        QVERIFY(f->dialogs.messages.isEmpty());
        QCOMPARE(setIds(), expected);
        QCOMPARE(selectedCount(), QString::number(expected.size()));
        QCOMPARE(set().position(), 1);
    }

    void emptyValueShowsOnlyItsMessage_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("major") << QByteArray("Button6") << "大分類が選択されていません";
        QTest::newRow("middle") << QByteArray("Button10") << "中分類が選択されていません";
        QTest::newRow("exam") << QByteArray("Button9") << "試験が選択されていません";
        QTest::newRow("text") << QByteArray("Button19") << "検索する文字列が入力されていません";
    }
    void emptyValueShowsOnlyItsMessage()
    {
        QFETCH(QByteArray, button);
        QFETCH(QString, message);
        press("Button8");
        set().setPosition(2);
        press(button);
        QCOMPARE(f->dialogs.messages, QStringList{message});
        QCOMPARE(setIds(), (Ids{402, 403, 201}));
        QCOMPARE(selectedCount(), QStringLiteral("3"));
        QCOMPARE(set().position(), 2);
    }

    void controlsStartAsSpecified()
    {
        for (const char *name : {"cbxCategorySelect", "cbxCategorySelect2", "cbxExamSelect2"}) {
            QComboBox *combo = child<QComboBox>(f->window(), name);
            QCOMPARE(combo->currentText(), QString());
            QVERIFY(!combo->isEditable());
        }
        QCOMPARE(child<QComboBox>(f->window(), "cbxExamSelect2")->count(), 33);
        QCOMPARE(child<QComboBox>(f->window(), "cbxExamSelect2")->maxVisibleItems(), 8);
        QCOMPARE(child<QComboBox>(f->window(), "cbxCategorySelect2")->count(), 23);
        QCOMPARE(child<QComboBox>(f->window(), "cbxCategorySelect")->count(), 9);
        for (const char *group : {"rgpAll", "rgpExamCate", "rgpCategory", "rgpExam", "rgpQuestChar", "rgpAllM1",
                                  "rgpRand", "rgpMistake", "rgpCRate", "rgpCorM", "rgpCount"})
            QVERIFY2(child<QRadioButton>(f->window(), qPrintable(QString::fromLatin1(group) + "Item0"))->isChecked(),
                     group);
    }

    void failingStatementKeepsTheCount()
    {
        press("Button8");
        StudyDatabase other;
        other.open(f->dbPath());
        other.execute(QStringLiteral("drop table \"qorvex:rate_question\""));
        press("Button18");
        QCOMPARE(f->dialogs.errors.size(), 1);
        QVERIFY(f->dialogs.errors[0].contains("qorvex:rate_question"));
        QCOMPARE(selectedCount(), QStringLiteral("3"));
        QVERIFY(!set().questions().isOpen());
        press("Button8");
        QCOMPARE(setIds(), (Ids{402, 403, 201}));
    }

    void historyPanelsFollowTheHistory()
    {
        // Answered wrong twice, then right: offered by "間違い" "2回", by "正解" "1回" and by rate 20–39.
        StudyDatabase db;
        db.open(f->dbPath());
        for (int mis : {1, 1, 0})
            db.execute(QStringLiteral("insert into \"qorvex:qvrecord\" (ID, EXAM_NAME, NUMBER, CATEGORY, KEYWORD, MIS) "
                                      "values (102, '2019年秋期基本情報', 2, 'データベース', 'SQL', :mis)"),
                       {{"mis", mis}});
        apply("rgpCount=1");
        press("Button14");
        QCOMPARE(setIds(), Ids{102});
        apply("rgpCorM=1");
        apply("rgpCount=0");
        press("Button14");
        QCOMPARE(setIds(), Ids{102});
        apply("rgpCRate=2");
        press("Button18");
        QCOMPARE(setIds(), Ids{102});
        apply("rgpAllM1=1");
        press("Button31");
        QCOMPARE(setIds(), Ids{102});
        db.execute(QStringLiteral("update Qorvex set STUDY_DATE='2026-12-12' where ID=102"));
        apply("rgpMistake=1");
        press("Button7");
        QCOMPARE(setIds(), Ids{102});
        QCOMPARE(selectedCount(), QStringLiteral("1"));
    }

    void dayBands_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::newRow("mid-month") << QDate(2026, 12, 20);
        QTest::newRow("month boundary") << QDate(2026, 3, 2);
        QTest::newRow("year boundary") << QDate(2027, 1, 1);
    }
    void dayBands()
    {
        QFETCH(QDate, today);
        StatementDb s;
        const QList<int> offsets{-1, 0, 1, 2, 3, 7, 8, 14, 15, 400};
        for (int i = 0; i < offsets.size(); ++i) {
            s.addQuestion(i);
            s.setLast(i, Marks::wrong, today.addDays(-offsets[i]).toString(Qt::ISODate));
        }
        s.addQuestion(100);
        s.setLast(100, Marks::wrong, QVariant());  // wrong without a date
        s.addQuestion(101);
        s.setLast(101, Marks::right, today.toString(Qt::ISODate));  // right today
        const QList<QPair<int, int>> bands{{0, 0}, {1, 1}, {2, 2}, {3, 7}, {8, 14}, {15, 100000}};
        for (int band = 0; band < bands.size(); ++band) {
            Ids expected;
            for (int i = 0; i < offsets.size(); ++i)
                if (offsets[i] >= bands[band].first && offsets[i] <= bands[band].second)
                    expected << i;
            QCOMPARE(sorted(s.ids(wrongByDay(WrongDays(band), today))), expected);
        }
    }

    void rateBands()
    {
        StatementDb s;
        // right, wrong → band
        const struct {
            int right, wrong, band;
        } cases[] = {{0, 1, 0}, {0, 3, 0},       {1, 199, 1}, {1, 99, 1}, {1999, 8001, 1}, {1, 4, 2},
                     {1, 1, 3}, {5999, 4001, 3}, {3, 2, 4},   {4, 1, 5},  {5, 0, 5},       {1, 0, 5}};
        for (int i = 0; i < int(std::size(cases)); ++i) {
            s.addQuestion(i);
            s.addAnswers(i, cases[i].right, cases[i].wrong);
        }
        s.addQuestion(100);  // never answered: in no band
        for (int band = 0; band < 6; ++band) {
            Ids expected;
            for (int i = 0; i < int(std::size(cases)); ++i)
                if (cases[i].band == band)
                    expected << i;
            QCOMPARE(sorted(s.ids(byRateBand(RateBand(band)))), expected);
        }
    }

    void answerCounts()
    {
        StatementDb s;
        // Question k (1..9) has k wrong answers and 10 - k right ones; question 0 only right, 10 only wrong.
        for (int k = 0; k <= 10; ++k) {
            s.addQuestion(k);
            s.addAnswers(k, k == 10 ? 0 : 10 - k, k);
        }
        for (int item = 0; item < 8; ++item) {
            Ids wrong, right;
            for (int k = 0; k <= 10; ++k) {
                const int w = k, r = k == 10 ? 0 : 10 - k;
                if (item < 7 ? w == item + 1 : w >= 8)
                    wrong << k;
                if (item < 7 ? r == item + 1 : r >= 8)
                    right << k;
            }
            QCOMPARE(sorted(s.ids(byAnswerCount(AnswerKind::Wrong, item + 1))), wrong);
            QCOMPARE(sorted(s.ids(byAnswerCount(AnswerKind::Right, item + 1))), right);
        }
    }

    void randomDraws()
    {
        StatementDb s;
        for (int i = 0; i < 120; ++i)
            s.addQuestion(i);
        for (int i = 0; i < 40; ++i) {
            s.setLast(i, Marks::right, QStringLiteral("2026-12-01"));
            s.addAnswers(i, 1, i < 30 ? 1 : 0);
        }
        const auto inRange = [](const Ids &ids, int from, int to) {
            return std::all_of(ids.begin(), ids.end(), [&](qint64 id) { return id >= from && id < to; });
        };
        for (int size = 0; size < 4; ++size) {
            const Ids all = s.ids(randomDraw(DrawPool::All, 25 * (size + 1)));
            QCOMPARE(all.size(), 25 * (size + 1));
            QCOMPARE(QSet<qint64>(all.begin(), all.end()).size(), all.size());
            const Ids everWrong = s.ids(randomDraw(DrawPool::EverWrong, 25 * (size + 1)));
            QCOMPARE(everWrong.size(), qMin(30, 25 * (size + 1)));
            QVERIFY(inRange(everWrong, 0, 30));
            const Ids unanswered = s.ids(randomDraw(DrawPool::NeverAnswered, 25 * (size + 1)));
            QCOMPARE(unanswered.size(), qMin(80, 25 * (size + 1)));
            QVERIFY(inRange(unanswered, 40, 120));
        }
        // A pool smaller than the size comes whole, in a fresh order each time.
        const Ids first = s.ids(randomDraw(DrawPool::EverWrong, 100)),
                  second = s.ids(randomDraw(DrawPool::EverWrong, 100));
        QCOMPARE(sorted(first), sorted(second));
        QVERIFY(first != second);
    }

    void searchText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Ids>("expected");
        QTest::newRow("plain") << "SQL" << Ids{1, 2};
        QTest::newRow("case matters") << "sql" << Ids{};
        QTest::newRow("quote") << "'" << Ids{2};
        QTest::newRow("quote and keyword") << "' or '1'='1" << Ids{};
        QTest::newRow("percent is itself") << "%" << Ids{6};
        QTest::newRow("underscore is itself") << "S_L" << Ids{};
        QTest::newRow("blanks only") << "  " << Ids{4};
        QTest::newRow("leading blank") << " 文" << Ids{4};
        QTest::newRow("trailing blank") << "空白 " << Ids{4};
        QTest::newRow("full width") << "ＳＱＬ" << Ids{3};
        QTest::newRow("backslash") << "C:\\" << Ids{5};
    }
    void searchText()
    {
        QFETCH(QString, text);
        QFETCH(Ids, expected);
        StatementDb s;
        const QStringList texts{"SQLの問題", "SQL's quote", "ＳＱＬ全角", "空白  文", "C:\\path", "100%"};
        for (int i = 0; i < texts.size(); ++i)
            s.addQuestion(i + 1, texts[i]);
        QCOMPARE(sorted(s.ids(byScope(Scope::QuestionText, text, AnswerStatus::All))), expected);
    }
};

QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
