// Progress statistics: the menu's category table.

#include "answering/CurrentSet.h"
#include "app/MainWindow.h"
#include "db/StudyDatabase.h"
#include "stats/RateBands.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QColor pink(255, 155, 255), yellow(255, 255, 128), blue(132, 198, 251);

// Adds questions of one middle category with `right` and `wrong` latest judgements and `open` unanswered.
void addQuestions(StudyDatabase &db, const QString &category, int right, int wrong, int open)
{
    static qint64 nextId = 10000;
    StudyDatabase::Transaction t(db);
    for (int i = 0; i < right + wrong + open; ++i)
        db.execute(QStringLiteral("insert into Qorvex (ID, EXAM_NAME, NUMBER, CATEGORY, HANTEI) "
                                  "values (:id, '2010年春期基本情報', :id, :c, :h)"),
                   {{"id", nextId++}, {"c", category}, {"h", i < right ? QVariant("○") : i < right + wrong ? QVariant("×") : QVariant()}});
    t.commit();
}

}  // namespace

class TestStats : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

    QLineEdit *edit(const QString &name) { return child<QLineEdit>(f->window(), qPrintable(name)); }
    QString row(int n)
    {
        return QStringList{edit(QStringLiteral("edt%1all").arg(n))->text(), edit(QStringLiteral("edt%1ans").arg(n))->text(),
                           edit(QStringLiteral("edt%1ok").arg(n))->text(), edit(QStringLiteral("edtok%1rate").arg(n))->text()}
            .join('/');
    }
    QColor rateColour(int n) { return edit(QStringLiteral("edtok%1rate").arg(n))->palette().color(QPalette::Base); }
    QColor windowColour() { return edit(QStringLiteral("edt1all"))->palette().color(QPalette::Base); }

private slots:
    void init() { f = std::make_unique<Fixture>(); }

    void roundingAndBands_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("62.5") << 62.5 << 62 << yellow;
        QTest::newRow("69.5") << 69.5 << 70 << blue;
        QTest::newRow("12.5") << 12.5 << 12 << pink;
        QTest::newRow("37.5") << 37.5 << 38 << pink;
        QTest::newRow("59.4") << 59.4 << 59 << pink;
        QTest::newRow("0") << 0.0 << 0 << pink;
        QTest::newRow("100") << 100.0 << 100 << blue;
    }
    void roundingAndBands()
    {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QFETCH(QColor, colour);
        QCOMPARE(RateBands::roundHalfEven(value), rounded);
        QCOMPARE(RateBands::bandColour(rounded), colour);
        QVERIFY(!RateBands::bandColour(101).isValid());
    }

    // Fixture bank: 基礎理論 101 and 201, データベース 102; none answered.
    void categoryTable_data()
    {
        QTest::addColumn<QStringList>("questions");  // category:right:wrong:unanswered
        QTest::addColumn<QStringList>("rows");       // row=all/answered/correct/rate
        QTest::addColumn<QList<QColor>>("colours");  // of those rows' rate edits; invalid: window colour
        QTest::newRow("no answers") << QStringList{} << QStringList{"1=2/0/0/0", "9=1/0/0/0", "24=3/0/0/0"}
                                    << QList<QColor>{{}, {}, {}};
        QTest::newRow("answered, none correct") << QStringList{"基礎理論:0:2:0"} << QStringList{"1=4/2/0/0", "24=5/2/0/0"}
                                                << QList<QColor>{pink, pink};
        QTest::newRow("all correct") << QStringList{"データベース:3:0:1"} << QStringList{"9=5/3/3/100", "24=7/3/3/100"}
                                     << QList<QColor>{blue, blue};
        QTest::newRow("5 of 8") << QStringList{"ネットワーク:5:3:0"} << QStringList{"10=8/8/5/62"} << QList<QColor>{yellow};
        QTest::newRow("139 of 200") << QStringList{"セキュリティ:139:61:0"} << QStringList{"11=200/200/139/70"}
                                    << QList<QColor>{blue};
        QTest::newRow("1 of 8 and 3 of 8") << QStringList{"法務:1:7:0", "企業活動:3:5:2"}
                                           << QStringList{"23=8/8/1/12", "22=10/8/3/38", "24=21/16/4/25"}
                                           << QList<QColor>{pink, pink, pink};
        QTest::newRow("unknown category counts in the total only")
            << QStringList{"その他:1:0:0"} << QStringList{"1=2/0/0/0", "24=4/1/1/100"} << QList<QColor>{{}, blue};
    }
    void categoryTable()
    {
        QFETCH(QStringList, questions);
        QFETCH(QStringList, rows);
        QFETCH(QList<QColor>, colours);
        {
            StudyDatabase db;
            db.open(f->dbPath());
            for (const QString &q : questions) {
                const QStringList p = q.split(':');
                addQuestions(db, p[0], p[1].toInt(), p[2].toInt(), p[3].toInt());
            }
        }
        f->openWindow();
        QVERIFY(f->dialogs.errors.isEmpty());
        for (int i = 0; i < rows.size(); ++i) {
            const int n = rows[i].section('=', 0, 0).toInt();
            QCOMPARE(row(n), rows[i].section('=', 1));
            QCOMPARE(rateColour(n), colours[i].isValid() ? colours[i] : windowColour());
        }
    }

    void recountedOnlyAfterAnAnswer()
    {
        f->openWindow();
        {
            StudyDatabase db;
            db.open(f->dbPath());
            db.execute(QStringLiteral("update Qorvex set HANTEI='×' where ID=102"));
        }
        child<QPushButton>(f->window(), "Button8")->click();
        child<QPushButton>(f->window(), "Button2")->click();
        child<CurrentSet>(f->window(), "currentSet")->ShowQuestionById(QStringLiteral("101"));
        QCOMPARE(row(24), QStringLiteral("3/0/0/0"));
        child<QComboBox>(f->window(), "cbxAns")->setCurrentIndex(0);  // ア, right for 101
        child<QPushButton>(f->window(), "Button1")->click();
        QCOMPARE(row(1), QStringLiteral("2/1/1/100"));
        QCOMPARE(row(9), QStringLiteral("1/1/0/0"));
        QCOMPARE(row(24), QStringLiteral("3/2/1/50"));
        QCOMPARE(rateColour(24), pink);
    }
};

QTEST_MAIN(TestStats)
#include "tst_stats.moc"
