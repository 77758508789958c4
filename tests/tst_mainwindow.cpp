// The main window: its tabs, start-up, the menu strip, the usage tab and start-up failures.

#include "app/MainWindow.h"
#include "db/StudyDatabase.h"
#include "tests/support/TestSupport.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class TestMainWindow : public QObject {
    Q_OBJECT

    static QString text(QObject &root, const char *name)
    {
        if (auto *label = root.findChild<QLabel *>(QString::fromLatin1(name)))
            return label->text();
        return child<QLineEdit>(root, name)->text();
    }

private slots:
    void windowAndTabs()
    {
        Fixture f;
        MainWindow &w = f.openWindow();
        QCOMPARE(w.objectName(), QStringLiteral("Form1"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Tessaly 1.0"));
        auto *tabs = child<QTabWidget>(w, "PageControl1");
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
        QCOMPARE(captions,
                 (QStringList{"メニュー", "問題と解答", "選択問題一覧", "全解答履歴", "問題別正解率", "中分類別正解率",
                              "試験別・解答日別正解率", "ポイント", "学習時間", "学習方法"}));
        QCOMPARE(tabs->currentIndex(), 0);
    }

    void startUpFillsTheMenuStrip()
    {
        Fixture f;
        MainWindow &w = f.openWindow();
        QVERIFY(f.dialogs.errors.isEmpty());
        QVERIFY(f.dialogs.messages.isEmpty());
        QCOMPARE(text(w, "edtAllRC"), QStringLiteral("3"));
        QCOMPARE(text(w, "edtRC"), QString());
        QCOMPARE(text(w, "Label46") + text(w, "Label44") + text(w, "Label47"),
                 QStringLiteral("今日は、2026年12月13日(日曜日)です。"));
    }

    void dateLabelKeepsTheStartDate()
    {
        Fixture f;
        f.clock.set(QDateTime(QDate(2027, 1, 1), QTime(23, 59, 59)));
        MainWindow &w = f.openWindow();
        f.clock.advance(2000);
        QCOMPARE(text(w, "Label44"), QStringLiteral("2027年1月1日(金曜日)"));
    }

    void usageTabTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        const char *rows[][2] = {
            {"Label53", "１．【メニュー】から、学習したい問題を選択"},
            {"Label54", "・プルダウンとラジオボタンを選択して、［選択実行］ボタンをクリックします。"},
            {"Label55", "・選択した問題は、【選択問題一覧】で確認することができます。"},
            {"Label56", "２．【問題と解答】で学習　　【問題と解答】の画面を表示するとタイマーがスタートします。"},
            {"Label137", "タイマーの時間は、[00:01:30]からオレンジ色に変わります。"},
            {"Label57", "・プルダウンで、ア、イ、ウ、エを選択して、［解答］ボタンをクリックします。［解答］ボタンをクリ"
                        "ックするとタイマーがストップします。"},
            {"Label58", "・正解だと　○　間違えると　×　が表示されます。"},
            {"Label59", "・画面の右半分に、解説とポイントが表示されます。"},
            {"Label60", "・後からふりかえりたい問題は、［チェックをつける］ボタンをクリックします。"},
            {"Label61", "・ふりかえる必要がなくなった問題は、［チェックをはずす］ボタンをクリックします。"},
            {"Label62", "・次の問題に進む場合は、［次問題］ボタンをクリックします。［次問題］ボタンをクリックするとタイ"
                        "マーがスタートします。"},
            {"Label63", "・［次問題］が押せなくなると選択した問題に全て解答したことになります。"},
            {"Label64", "※［チェックをつける］と【メニュー】から問題を簡単に表示することができます。"},
            {"Label65", "３．【全解答履歴】で確認"},
            {"Label66", "・学習した問題の解答結果一覧は、【全解答履歴】で確認できます。"},
            {"Label67", "４．【問題別正解率】【中分類別正解率】【試験別正解率】で弱点を克服"},
            {"Label68",
             "・正解率は、【全解答履歴】を集計した一覧です。正解率が低い問題を重点的に学習して、弱点を克服します。"},
            {"Label153", "５．【ポイント】で整理"},
            {"Label154", "・問題毎のポイントを整理します。CSVファイルに出力後、EXCEL等で編集加工してご活用ください。"},
            {"Label69", "一般的な学習方法は、未解答問題をなくす→間違えている問題（※）を復習する→チェックした問題の復習"
                        "、弱点を克服する　となります。"},
            {"Label119", "合格圏として一般的に言われている70%を表示していますが、合格を確実なものにするためには75%"
                         "以上を目指してください。"},
            {"Label70", "※間違えている問題とは、最後の解答で間違えている問題のことです。"},
            {"Label84", "最後の解答で正解の場合は、間違えている問題にはなりません。"},
            {"Label111", "試験の最新情報（IPA 情報処理推進機構）"},
            {"Label112", "https://www.ipa.go.jp/shiken/kubun/fe.html"},
        };
        for (const auto &row : rows)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromUtf8(row[1]);
    }
    void usageTabTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        Fixture f;
        MainWindow &w = f.openWindow();
        auto *label = w.findChild<QLabel *>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
    }

    void usageTabStyles()
    {
        Fixture f;
        MainWindow &w = f.openWindow();
        auto color = [&](const char *name) { return child<QLabel>(w, name)->palette().color(QPalette::WindowText); };
        QVERIFY(child<QLabel>(w, "Label53")->font().bold());
        QVERIFY(!child<QLabel>(w, "Label54")->font().bold());
        QCOMPARE(color("Label137"), QColor(247, 80, 0));
        QCOMPARE(color("Label69"), QColor(255, 0, 0));
        QCOMPARE(color("Label70"), QColor(0, 0, 255));
        QCOMPARE(color("Label112"), QColor(0, 0, 255));
        QVERIFY(child<QLabel>(w, "Label112")->font().underline());
        // Item 5 shares the line of item 4, to its right.
        auto *item4 = child<QLabel>(w, "Label56");
        auto *item5 = child<QLabel>(w, "Label137");
        QCOMPARE(item5->y(), item4->y());
        QCOMPARE(item5->x(), 590);
    }

    void linkOpensTheAddressAndTurnsPurple()
    {
        Fixture f;
        MainWindow &w = f.openWindow();
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        auto *link = child<QLabel>(w, "Label112");
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(link, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(catcher.opened, (QList<QUrl>{QUrl(QStringLiteral("https://www.ipa.go.jp/shiken/kubun/fe.html")),
                                              QUrl(QStringLiteral("https://www.ipa.go.jp/shiken/kubun/fe.html"))}));
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    }

    // On a screen smaller than the window (the offscreen screen is 800 × 600) the window stays inside
    // its available area and the tab area scrolls: the far corner can still be reached.
    void windowFitsTheScreen()
    {
        Fixture f;
        MainWindow &w = f.openWindow();
        w.placeOnScreen();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect area = w.screen()->availableGeometry();
        QVERIFY2(area.contains(w.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3×%4").arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())));
        QCOMPARE(child<QTabWidget>(w, "PageControl1")->size(), QSize(1016, 714));
        auto *tabArea = child<QScrollArea>(w, "tabArea");
        QVERIFY(tabArea->verticalScrollBar()->maximum() > 0);
        QVERIFY(tabArea->horizontalScrollBar()->maximum() > 0);
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        auto *last = child<QPushButton>(w, "Button2");
        tabArea->ensureWidgetVisible(last);
        const QRect inView(last->mapTo(tabArea->viewport(), QPoint()), last->size());
        QVERIFY(tabArea->viewport()->rect().contains(inView));
    }

    // Qt's own dialogs and buttons speak the user's language.
    void qtTextsInJapanese()
    {
        Fixture f;
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
        QFileDialog dialog;
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("名前を付けて保存"));
    }

    void showButtonsBringTheQuestionToTheFront_data();
    void showButtonsBringTheQuestionToTheFront();

    void unusableDatabaseIsReportedAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("not a database") << QByteArray(8192, 'z') << true;
        QTest::newRow("truncated header") << QByteArray("SQLite format 3\0", 16) << true;
    }
    void unusableDatabaseIsReportedAndLeftAlone()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        Fixture f;
        QFile::remove(f.dbPath());
        if (exists) {
            QFile file(f.dbPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        MainWindow &w = f.openWindow();
        QCOMPARE(f.dialogs.errors.size(), 1);
        QVERIFY(!f.dialogs.errors.first().isEmpty());
        QCOMPARE(text(w, "edtAllRC"), QString());
        QCOMPARE(QFile::exists(f.dbPath()), exists);
        if (exists) {
            QFile file(f.dbPath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
    }
};

// The show button of each of three tabs makes the set that question and brings it to the front.
void TestMainWindow::showButtonsBringTheQuestionToTheFront_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("button");
    QTest::newRow("全解答履歴") << 3 << "Button28";
    QTest::newRow("問題別正解率") << 4 << "Button17";
    QTest::newRow("ポイント") << 7 << "btnPointSelectDisp";
}
void TestMainWindow::showButtonsBringTheQuestionToTheFront()
{
    QFETCH(int, tab);
    QFETCH(QString, button);
    Fixture f;
    {
        StudyDatabase db;
        db.open(f.dbPath());
        db.execute(QStringLiteral(
            "INSERT INTO \"qorvex:qvrecord\" (ID, EXAM_NAME, NUMBER, CATEGORY, KEYWORD, ANS, HANTEI, MIS) "
            "VALUES (102, '2019年秋期基本情報', 2, 'データベース', 'SQL', 'ア', '×', 1)"));
    }
    MainWindow &w = f.openWindow();
    auto *tabs = child<QTabWidget>(w, "PageControl1");
    tabs->setCurrentIndex(tab);
    const QString id = tab == 7 ? QStringLiteral("101") : QStringLiteral("102");
    child<QPushButton>(w, qPrintable(button))->click();
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(text(w, "dbeID"), id);
    QVERIFY(f.dialogs.errors.isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
