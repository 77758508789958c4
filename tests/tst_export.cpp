// The answer history tab, the points tab and their CSV files.

#include "app/MainWindow.h"
#include "core/CsvFile.h"
#include "db/CsvExport.h"
#include "db/CurrentSet.h"
#include "db/QuerySet.h"
#include "db/StudyDatabase.h"
#include "db/TableSet.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {

void addHistoryRow(StudyDatabase &db, qint64 id, const QVariant &answerTime,
                   const QString &dateTime = "2024-06-02 10:11:12")
{
    db.execute(QStringLiteral(
                   "insert into \"qorvex:qvrecord\" select EXAM_NAME, NUMBER, CATEGORY, category_number, "
                   "category_main, KEYWORD, 'ア', '○', :dt, ID, 0, substr(:dt, 1, 10), :t from Qorvex where ID=:id"),
               {{"dt", dateTime}, {"t", answerTime}, {"id", id}});
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestExport : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

    QString outPath(const char *name) { return QDir(f->folder()).filePath(QString::fromLatin1(name)); }
    TableSet &history() { return *child<TableSet>(f->window(), "tblAnsRecord"); }
    QuerySet &points() { return *child<QuerySet>(f->window(), "qryPointSelect"); }
    QString text(const char *edit) { return child<QLineEdit>(f->window(), edit)->text(); }
    void press(const char *button) { child<QPushButton>(f->window(), button)->click(); }
    QList<qint64> pointIds()
    {
        QList<qint64> ids;
        for (int row = 0; row < points().recordCount(); ++row)
            ids << points().value(row, "ID").toLongLong();
        return ids;
    }

private slots:
    void init() { f = std::make_unique<Fixture>(); }

    void quoting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << "SQL" << QByteArray("SQL");
        QTest::newRow("comma") << "a,b" << QByteArray("\"a,b\"");
        QTest::newRow("quote") << "say \"hi\"" << QByteArray("\"say \"\"hi\"\"\"");
        QTest::newRow("half-width blank") << "a b" << QByteArray("\"a b\"");
        QTest::newRow("line break") << "a\r\nb" << QByteArray("\"a\r\nb\"");
        QTest::newRow("tab") << "a\tb" << QByteArray("\"a\tb\"");
        QTest::newRow("full-width text and U+3000")
            << "基礎\u3000理論" << QByteArray("\x8a\xee\x91\x62\x81\x40\x97\x9d\x98\x5f");
        QTest::newRow("wave dash") << "～" << QByteArray("\x81\x60");
        QTest::newRow("minus") << "−" << QByteArray("\x81\x7c");
        QTest::newRow("circled one") << "①" << QByteArray("\x87\x40");
        QTest::newRow("taka") << "髙" << QByteArray("\xfb\xfc");
        QTest::newRow("emoji") << "a😀b" << QByteArray("a?b");
        QTest::newRow("empty") << "" << QByteArray();
    }
    void quoting()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, bytes);
        QCOMPARE(CsvFile::toCp932(CsvFile::field(value)), bytes);
    }

    void historyLineAsAJapaneseSpreadsheetReadsIt()
    {
        {
            StudyDatabase db;
            db.open(f->dbPath());
            addHistoryRow(db, 101, "00:01:05");
            addHistoryRow(db, 102, QVariant(), "2024-06-03 00:00:00");
        }
        f->openWindow();
        QCOMPARE(text("edtAnsRC"), QStringLiteral("2"));
        history().first();
        f->dialogs.nextSaveFile = outPath("history.csv");
        press("Button30");
        QVERIFY(f->dialogs.errors.isEmpty());
        const QByteArray expected = CsvFile::toCp932(QStringLiteral(
            "試験,問題,中分類,中分類番号,大分類,キーワード,解答,判定,解答日時,ID,正解0不正解1,解答日,解答時間\r\n"
            "2019年秋期基本情報,1,基礎理論,1,基礎理論,2進数,ア,○,\"2024/06/02 10:11:12\",101,0,2024/06/02,0:01:05\r\n"
            "2019年秋期基本情報,2,データベース,9,技術要素,SQL,ア,○,2024/06/03,102,0,2024/06/03,\r\n"));
        QCOMPARE(fileBytes(outPath("history.csv")), expected);
        QCOMPARE(history().currentRow(), 1);
    }

    void exportEdges()
    {
        f->openWindow();
        QCOMPARE(text("edtAnsRC"), QStringLiteral("0"));
        // Cancel: nothing written.
        f->dialogs.nextSaveFile.clear();
        press("Button30");
        QVERIFY(QDir(f->folder()).entryList({"*.csv"}).isEmpty());
        // Empty history: the header alone, over an existing file without a question.
        QFile old(outPath("old.csv"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier contents");
        old.close();
        f->dialogs.nextSaveFile = outPath("old.csv");
        press("Button30");
        QCOMPARE(fileBytes(outPath("old.csv")),
                 CsvFile::toCp932(QStringLiteral("試験,問題,中分類,中分類番号,大分類,キーワード,解答,判定,"
                                                 "解答日時,ID,正解0不正解1,解答日,解答時間\r\n")));
        // A target that cannot be created: the I/O error naming the file, nothing written.
        f->dialogs.nextSaveFile = outPath("missing/points.csv");
        press("btnPointCSV");
        QCOMPARE(f->dialogs.errors.size(), 1);
        QVERIFY(f->dialogs.errors[0].contains("points.csv"));
        QVERIFY(!QFileInfo::exists(outPath("missing")));
    }

    void failedExportKeepsTheEarlierFile()
    {
        f->openWindow();
        f->dialogs.nextSaveFile = outPath("list.csv");
        press("btnPointCSV");
        const QByteArray before = fileBytes(outPath("list.csv"));
        QVERIFY(before.startsWith("No.,"));
        // A disk that fills up after 64 bytes (as a file-size limit, which binds root too).
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &small);
        press("btnPointCSV");
        setrlimit(RLIMIT_FSIZE, &saved);
        QCOMPARE(f->dialogs.errors.size(), 1);
        QCOMPARE(fileBytes(outPath("list.csv")), before);
        QCOMPARE(QDir(f->folder()).entryList({"list.csv*"}), QStringList{"list.csv"});
    }

    void slowAnswersInOrange()
    {
        {
            StudyDatabase db;
            db.open(f->dbPath());
            addHistoryRow(db, 101, "00:01:29");
            addHistoryRow(db, 101, "00:01:30");
            addHistoryRow(db, 102, QVariant());
            addHistoryRow(db, 201, "00:02:10");
        }
        f->openWindow();
        f->window().show();
        child<QTabWidget>(f->window(), "PageControl1")->setCurrentIndex(3);
        QTableView *grid = child<QTableView>(f->window(), "dbgAnsRecord");
        const auto pixel = [grid](int row) {
            const QImage image = grid->viewport()->grab().toImage();
            const QRect cell = grid->visualRect(grid->model()->index(row, 1));
            return image.pixelColor(cell.left() + 2, cell.top() + 2);
        };
        const QColor orange(247, 80, 0);
        QVERIFY(pixel(0) != orange);
        QCOMPARE(pixel(1), orange);
        QVERIFY(pixel(2) != orange);
        QVERIFY(pixel(3) != orange);  // the selected row keeps the selection look
        QCOMPARE(history().currentRow(), 3);
        grid->selectRow(0);
        QCOMPARE(pixel(3), orange);
        QCOMPARE(text("dbeAnsRecordID"), QStringLiteral("101"));
    }

    void answerAppendsToTheHistory()
    {
        f->openWindow();
        child<QComboBox>(f->window(), "cbxAns")->setCurrentIndex(0);
        press("Button1");
        QCOMPARE(text("edtAnsRC"), QStringLiteral("1"));
        QCOMPARE(history().currentRow(), 0);
        QCOMPARE(text("dbeAnsRecordID"), QStringLiteral("101"));
    }

    // A long export shows its progress and can be cancelled; the earlier file stays as it was.
    void cancelledExportKeepsTheEarlierFile()
    {
        {
            StudyDatabase db;
            db.open(f->dbPath());
            StudyDatabase::Transaction transaction(db);
            for (int i = 0; i < 10000; ++i)
                addHistoryRow(db, 101 + i % 2, "00:00:10");
            transaction.commit();
        }
        f->openWindow();
        QFile old(outPath("history.csv"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier contents");
        old.close();
        f->dialogs.nextSaveFile = outPath("history.csv");
        f->dialogs.cancelAfter = 1;
        f->dialogs.progressLabels.clear();
        f->dialogs.progressSteps.clear();
        press("Button30");
        QCOMPARE(f->dialogs.progressLabels, QStringList{QStringLiteral("解答履歴を書き出しています…")});
        QCOMPARE(f->dialogs.progressSteps.size(), 2);
        QCOMPARE(f->dialogs.progressSteps[0], qMakePair(qint64(4096), qint64(10000)));
        QVERIFY(f->dialogs.errors.isEmpty());
        QCOMPARE(fileBytes(outPath("history.csv")), QByteArray("earlier contents"));
        QCOMPARE(QDir(f->folder()).entryList({"history.csv*"}), QStringList{"history.csv"});

        f->dialogs.cancelAfter = -1;
        press("Button30");
        QCOMPARE(fileBytes(outPath("history.csv")).count('\n'), 10001);
    }

    void showFromHistoryAndPoints()
    {
        {
            StudyDatabase db;
            db.open(f->dbPath());
            addHistoryRow(db, 102, "00:00:10");
        }
        f->openWindow();
        CurrentSet &set = *child<CurrentSet>(f->window(), "currentSet");
        press("Button28");
        QCOMPARE(set.questions().recordCount(), 1);
        QCOMPARE(set.questions().value(0, "id").toInt(), 102);
        points().setCurrentRow(2);
        const qint64 shown = points().currentValue("ID").toLongLong();
        press("btnPointSelectDisp");
        QCOMPARE(set.questions().value(0, "id").toLongLong(), shown);
        QCOMPARE(points().currentRow(), 2);  // the points list stays as it was
    }

    void pointsLists()
    {
        {
            StudyDatabase db;
            db.open(f->dbPath());
            // 101 and 201 share category 1; keywords reversed against their ids.
            db.execute("update Qorvex set KEYWORD='b', HANTEI='×' where ID=101");
            db.execute("update Qorvex set KEYWORD='a', CKMARK=' ' where ID=201");
            db.execute("update Qorvex set HANTEI='○', CKMARK='◆' where ID=102");
        }
        f->openWindow();
        QCOMPARE(text("edtPointAllRC"), QStringLiteral("3"));
        QCOMPARE(pointIds(), (QList<qint64>{201, 101, 102}));  // start-up: category, keyword, id
        const struct {
            const char *item;
            QList<qint64> ids;
        } all[] = {{"rgpPointAllItem0", {201}},
                   {"rgpPointAllItem1", {101}},
                   {"rgpPointAllItem2", {102}},
                   {"rgpPointAllItem3", {201, 101, 102}}};
        for (const auto &c : all) {
            child<QRadioButton>(f->window(), c.item)->setChecked(true);
            press("btnPointAll");
            QCOMPARE(pointIds(), c.ids);
            QCOMPARE(text("edtPointAllRC"), QString::number(c.ids.size()));
        }
        press("btnPointcategory");
        QCOMPARE(f->dialogs.messages, QStringList{"中分類が選択されていません"});
        QCOMPARE(pointIds(), (QList<qint64>{201, 101, 102}));
        child<QComboBox>(f->window(), "cbxPointCategorySelect")->setCurrentText("基礎理論");
        child<QRadioButton>(f->window(), "rgpPointCategoryItem3")->setChecked(true);
        press("btnPointcategory");
        QCOMPARE(pointIds(), (QList<qint64>{201, 101}));
        child<QRadioButton>(f->window(), "rgpPointCategoryItem2")->setChecked(true);
        press("btnPointcategory");
        QCOMPARE(pointIds(), QList<qint64>{});
        QCOMPARE(text("dbeIDDisp"), QString());
        // The points CSV: seven values, the cursor on the last row afterwards.
        child<QRadioButton>(f->window(), "rgpPointAllItem3")->setChecked(true);
        press("btnPointAll");
        f->dialogs.nextSaveFile = outPath("points.csv");
        press("btnPointCSV");
        QCOMPARE(fileBytes(outPath("points.csv")),
                 CsvFile::toCp932(
                     QStringLiteral("No.,大分類,中分類,キーワード,ID,試験名,ポイント\r\n"
                                    "1,基礎理論,基礎理論,a,201,2019年春期基本情報,\"ポイント 201\"\r\n"
                                    "1,基礎理論,基礎理論,b,101,2019年秋期基本情報,\"ポイント 101\"\r\n"
                                    "9,技術要素,データベース,SQL,102,2019年秋期基本情報,\"ポイント 102\"\r\n")));
        QCOMPARE(points().currentRow(), 2);
    }
};

QTEST_MAIN(TestExport)
#include "tst_export.moc"
