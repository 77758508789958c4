// The menu's text search with any text at all: the statement against a plain substring filter.

#include "app/MainWindow.h"
#include "core/AppError.h"
#include "db/CurrentSet.h"
#include "db/Schema.h"
#include "db/SelectionStatements.h"
#include "db/StudyDatabase.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QtTest>

using namespace SelectionStatements;
using Ids = QList<qint64>;

namespace {

// Quotes, backslashes, both wildcards, blanks and control characters, both cases, Japanese, and
// characters beyond the BMP (surrogate pairs in UTF-16).
const QStringList alphabet{QStringLiteral("a"),
                           QStringLiteral("b"),
                           QStringLiteral("A"),
                           QStringLiteral("%"),
                           QStringLiteral("_"),
                           QStringLiteral("'"),
                           QStringLiteral("\""),
                           QStringLiteral("\\"),
                           QStringLiteral(" "),
                           QStringLiteral("\t"),
                           QStringLiteral("\n"),
                           QStringLiteral("\x01"),
                           QStringLiteral("\x1f"),
                           QStringLiteral("あ"),
                           QStringLiteral("漢"),
                           QStringLiteral("ー"),
                           QString::fromUcs4(U"\U0001F600"),
                           QString::fromUcs4(U"\U00020BB7")};
const QString nul(QChar(0));

QString randomText(QRandomGenerator &random, int length, bool withNul)
{
    QString text(QLatin1String(""));  // empty, not null: a null text is stored as NULL
    while (text.size() < length) {
        const int pick = int(random.bounded(alphabet.size() + (withNul ? 1 : 0)));
        text += pick < alphabet.size() ? alphabet[pick] : nul;
    }
    return text;
}

// The search as a learner reads it: the text typed, found literally, case kept. A NUL, which no
// question text holds, finds nothing.
bool contains(const QString &text, const QString &search)
{
    return !search.contains(QChar(0)) && text.contains(search, Qt::CaseSensitive);
}

class SearchDb {
public:
    SearchDb()
    {
        db.open(QDir(dir.path()).filePath(QStringLiteral("s.nx1")), StudyDatabase::OpenMode::CreateIfMissing);
        Schema::create(db);
    }
    void add(qint64 id, const QVariant &text)
    {
        db.execute(QStringLiteral("insert into Qorvex (ID, EXAM_NAME, NUMBER, QUEST_STATE) values (:id, 'e', :id, :t)"),
                   {{QStringLiteral("id"), id}, {QStringLiteral("t"), text}});
        if (!text.isNull())
            texts.insert(id, text.toString());
    }
    Ids found(const QString &search)
    {
        const BoundStatement s = byScope(Scope::QuestionText, search, AnswerStatus::All);
        QSqlQuery q = db.run(s.text, s.bindings);
        Ids ids;
        while (q.next())
            ids << q.value(QStringLiteral("id")).toLongLong();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    Ids expected(const QString &search) const
    {
        Ids ids;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            if (contains(it.value(), search))
                ids << it.key();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    QTemporaryDir dir;
    StudyDatabase db;
    QMap<qint64, QString> texts;
};

}  // namespace

class TestSearch : public QObject {
    Q_OBJECT

private slots:
    // Wildcards and the usual escape character are searched for as themselves.
    void searchIsLiteral_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<Ids>("found");
        QTest::newRow("a percentage") << "60%" << Ids{2};
        QTest::newRow("the number alone") << "60" << Ids{1, 2};
        QTest::newRow("percent sign") << "%" << Ids{2};
        QTest::newRow("underscore") << "_" << Ids{3};
        QTest::newRow("identifier") << "max_len" << Ids{3};
        QTest::newRow("no wildcard letter") << "maxXlen" << Ids{};
        QTest::newRow("backslash") << "\\" << Ids{4};
        QTest::newRow("case kept") << "SQL" << Ids{4};
        QTest::newRow("lower case") << "sql" << Ids{};
    }
    void searchIsLiteral()
    {
        QFETCH(QString, search);
        QFETCH(Ids, found);
        SearchDb db;
        db.add(1, QStringLiteral("稼働率は60パーセントである"));
        db.add(2, QStringLiteral("稼働率60%のとき"));
        db.add(3, QStringLiteral("変数 max_len の値"));
        db.add(4, QStringLiteral("SQL の \\ はエスケープ"));
        QCOMPARE(db.found(search), found);
    }

    void anySearchTextFindsWhatAPlainFilterFinds()
    {
        QRandomGenerator random(1213);
        SearchDb db;
        for (qint64 id = 1; id <= 60; ++id)
            db.add(id, randomText(random, int(random.bounded(13)), false));
        db.add(61, QVariant());  // a question without text matches nothing
        const QString longText = randomText(random, 12000, false);
        db.add(62, longText);

        QStringList searches{QStringLiteral("%"),
                             QStringLiteral("_"),
                             QStringLiteral("'"),
                             QStringLiteral("\\"),
                             QStringLiteral("' OR 1=1 --"),
                             nul,
                             QStringLiteral("a") + nul + QStringLiteral("b"),
                             longText.mid(1000, 10000),
                             QString(10000, QLatin1Char('%')),
                             QString(10000, QLatin1Char('_')),
                             randomText(random, 10000, true)};
        for (int i = 0; i < 1500; ++i)
            searches << randomText(random, 1 + int(random.bounded(5)), true);
        for (const QString &search : std::as_const(searches)) {
            Ids found;
            try {
                found = db.found(search);
            } catch (const AppError &e) {
                QFAIL(qPrintable(QStringLiteral("%1 for %2")
                                     .arg(e.message())
                                     .arg(QString::fromLatin1(search.toUtf8().toHex()).left(80))));
            }
            const Ids expected = db.expected(search);
            if (found != expected)
                QFAIL(qPrintable(QStringLiteral("search %1: %2 found, %3 expected")
                                     .arg(QString::fromLatin1(search.toUtf8().toHex()).left(80))
                                     .arg(found.size())
                                     .arg(expected.size())));
        }
    }

    void theSearchEditTakesAnyText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("quotes and wildcards") << QStringLiteral("'%_\"\\");
        QTest::newRow("with NUL") << QStringLiteral("101") + nul;
        QTest::newRow("surrogate pair") << QString::fromUcs4(U"\U00020BB7");
        QTest::newRow("as long as the edit takes") << QString(40000, QChar(0x554F));
    }
    void theSearchEditTakesAnyText()
    {
        QFETCH(QString, typed);
        Fixture f;
        MainWindow &w = f.openWindow();
        auto *edit = child<QLineEdit>(w, "edtQuestChar");
        edit->setText(typed);
        child<QRadioButton>(w, "rgpQuestCharItem3")->setChecked(true);
        child<QPushButton>(w, "Button19")->click();
        QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
        const QString search = edit->text();
        Ids found;
        CurrentSet &set = *child<CurrentSet>(w, "currentSet");
        for (int row = 0; row < set.questions().recordCount(); ++row)
            found << set.questions().value(row, QStringLiteral("id")).toLongLong();
        std::sort(found.begin(), found.end());
        Ids expected;
        for (const QVariantList &row :
             storedRows(f.dbPath(), QStringLiteral("SELECT ID, QUEST_STATE FROM Qorvex ORDER BY ID")))
            if (contains(row[1].toString(), search))
                expected << row[0].toLongLong();
        QCOMPARE(found, expected);
    }
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
