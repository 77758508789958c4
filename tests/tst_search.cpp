// The menu's text search with any text at all: the statement against a plain matcher written here.

#include "answering/CurrentSet.h"
#include "app/MainWindow.h"
#include "db/AppError.h"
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
const QStringList alphabet{QStringLiteral("a"),  QStringLiteral("b"),  QStringLiteral("A"),  QStringLiteral("%"),
                           QStringLiteral("_"),  QStringLiteral("'"),  QStringLiteral("\""), QStringLiteral("\\"),
                           QStringLiteral(" "),  QStringLiteral("\t"), QStringLiteral("\n"), QStringLiteral("\x01"),
                           QStringLiteral("\x1f"), QStringLiteral("あ"), QStringLiteral("漢"), QStringLiteral("ー"),
                           QString::fromUcs4(U"\U0001F600"), QString::fromUcs4(U"\U00020BB7")};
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

// LIKE as documented, on whole characters: % any run, _ exactly one, everything else itself.
bool like(const QList<uint> &text, const QList<uint> &pattern)
{
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '_' || (pattern[p] != '%' && pattern[p] == text[t]))) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '%') {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '%')
        ++p;
    return p == pattern.size();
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
            texts.insert(id, text.toString().toUcs4());
    }
    Ids found(const QString &search)
    {
        const BoundStatement s = byScope(Scope::QuestionText, search, 3);
        QSqlQuery q = db.run(s.text, s.bindings);
        Ids ids;
        while (q.next())
            ids << q.value(QStringLiteral("id")).toLongLong();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    Ids expected(const QString &search) const
    {
        const QList<uint> pattern = (QLatin1Char('%') + search + QLatin1Char('%')).toUcs4();
        Ids ids;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            if (like(it.value(), pattern))
                ids << it.key();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    QTemporaryDir dir;
    StudyDatabase db;
    QMap<qint64, QList<uint>> texts;
};

}  // namespace

class TestSearch : public QObject {
    Q_OBJECT

private slots:
    void matcherFollowsLike_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("inside") << "xaby" << "%ab%" << true;
        QTest::newRow("one character") << "a漢b" << "a_b" << true;
        QTest::newRow("a pair is one character") << QString::fromUcs4(U"a\U0001F600b") << "a_b" << true;
        QTest::newRow("_ needs one") << "ab" << "a_b" << false;
        QTest::newRow("case kept") << "ab" << "%A%" << false;
        QTest::newRow("backslash is itself") << "a\\b" << "%\\%" << true;
        QTest::newRow("retry after a false start") << "aab" << "%ab" << true;
    }
    void matcherFollowsLike()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(like(text.toUcs4(), pattern.toUcs4()), matches);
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

        QStringList searches{QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("'"), QStringLiteral("\\"),
                             QStringLiteral("' OR 1=1 --"), nul, QStringLiteral("a") + nul + QStringLiteral("b"),
                             longText.mid(1000, 10000), QString(10000, QLatin1Char('%')), QString(10000, QLatin1Char('_')),
                             randomText(random, 10000, true)};
        for (int i = 0; i < 1500; ++i)
            searches << randomText(random, 1 + int(random.bounded(5)), true);
        for (const QString &search : std::as_const(searches)) {
            Ids found;
            try {
                found = db.found(search);
            } catch (const AppError &e) {
                QFAIL(qPrintable(QStringLiteral("%1 for %2").arg(e.message()).arg(QString::fromLatin1(search.toUtf8().toHex()).left(80))));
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
        const QList<uint> pattern = (QLatin1Char('%') + search + QLatin1Char('%')).toUcs4();
        for (const QVariantList &row : storedRows(f.dbPath(), QStringLiteral("SELECT ID, QUEST_STATE FROM Qorvex ORDER BY ID")))
            if (like(row[1].toString().toUcs4(), pattern))
                expected << row[0].toLongLong();
        QCOMPARE(found, expected);
    }
};

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
