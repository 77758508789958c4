// "問題と解答": judging an answer, both records of it, and the check mark.

#include "answering/AnswerTab.h"
#include "answering/AnswerTimer.h"
#include "app/MainWindow.h"
#include "db/QuerySet.h"
#include "db/TableSet.h"
#include "tests/support/TestSupport.h"
#include "widgets/FigureView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

QColor textColor(QWidget *w)
{
    return w->palette().color(QPalette::Text);
}

}  // namespace

class TestAnswering : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

    QWidget *w(const char *name) { return child<QWidget>(f->window(), name); }
    QLineEdit *edit(const char *name) { return child<QLineEdit>(f->window(), name); }
    QComboBox *choice() { return child<QComboBox>(f->window(), "cbxAns"); }
    QPushButton *button(const char *name) { return child<QPushButton>(f->window(), name); }

    void answerWith(const QString &text)
    {
        choice()->setCurrentText(text);
        button("Button1")->click();
    }
    int historyCount()
    {
        return storedValue(f->dbPath(), QStringLiteral("SELECT count(*) FROM \"qorvex:qvrecord\"")).toInt();
    }

private slots:
    void init()
    {
        f = std::make_unique<Fixture>();
        f->openWindow();
        QVERIFY(f->dialogs.errors.isEmpty());
    }
    void cleanup() { f.reset(); }

    void startsUnansweredOnTheFirstQuestion()
    {
        QCOMPARE(edit("dbeID")->text(), QStringLiteral("101"));
        QCOMPARE(edit("dbeCategory_number")->text(), QStringLiteral("1"));
        QCOMPARE(choice()->currentIndex(), -1);
        QVERIFY(button("Button1")->isEnabled());
        QVERIFY(edit("edtHantei")->text().isEmpty());
        QVERIFY(w("dbiExpain_fig")->isHidden());
        // Figures are read by id when shown, on this tab and on the points tab.
        QVERIFY(!child<FigureView>(f->window(), "dbiQuest_fig")->figure().isEmpty());
        QVERIFY(!child<FigureView>(f->window(), "dbiExpain_fig")->figure().isEmpty());
        QVERIFY(!child<FigureView>(f->window(), "dbiQuestFigDisp")->figure().isEmpty());
        // The next question has no figures: none of the first one's stays behind.
        button("Button2")->click();
        QVERIFY(child<FigureView>(f->window(), "dbiQuest_fig")->figure().isEmpty());
        QVERIFY(child<FigureView>(f->window(), "dbiExpain_fig")->figure().isEmpty());
        button("Button4")->click();
        for (const char *hidden : {"dbmExplain_state", "dbmPoint", "dbeCorrect"})
            QCOMPARE(textColor(w(hidden)), w(hidden)->palette().color(QPalette::Base));
        QCOMPARE(edit("dbeCorrect")->text(), QStringLiteral("ア"));  // there, but painted invisible
    }

    // Memos and figures of a tab that is not shown take the current question when the tab is shown.
    void hiddenTabShowsTheCurrentQuestionWhenShown()
    {
        f->window().show();
        auto *tabs = child<QTabWidget>(f->window(), "PageControl1");
        auto *answerTab = child<QWidget>(f->window(), "TabSheet2");
        const auto memo = [&](const char *name) { return child<QPlainTextEdit>(f->window(), name)->toPlainText(); };
        const auto figure = [&] { return child<FigureView>(f->window(), "dbiQuest_fig")->pixmap(); };
        const auto stored = [&](const char *column, int id) {
            return storedValue(f->dbPath(),
                               QStringLiteral("SELECT %1 FROM Qorvex WHERE ID=%2").arg(QLatin1String(column)).arg(id));
        };
        tabs->setCurrentWidget(answerTab);
        QCOMPARE(memo("dbmAnswer").left(6), QStringLiteral("ア　選択肢1"));
        QCOMPARE(figure().size(), QImage::fromData(stored("QUEST_FIG", 101).toByteArray()).size());

        tabs->setCurrentIndex(0);
        button("Button2")->click();  // to a question without figures, while the tab is hidden
        tabs->setCurrentWidget(answerTab);
        QCOMPARE(memo("dbmQuest_state"), stored("QUEST_STATE", 102).toString());
        QVERIFY(figure().isNull());

        tabs->setCurrentIndex(0);
        button("Button3")->click();
        tabs->setCurrentWidget(answerTab);
        QCOMPARE(memo("dbmQuest_state"), stored("QUEST_STATE", 101).toString());
        QVERIFY(!figure().isNull());
        QVERIFY(memo("dbmExplain_state").isEmpty());  // not laid out while it cannot be seen
        answerWith(QStringLiteral("ア"));
        QCOMPARE(memo("dbmExplain_state"), stored("EXPLAIN_STATE", 101).toString());
        QVERIFY(!child<FigureView>(f->window(), "dbiExpain_fig")->pixmap().isNull());
    }

    void answerIsJudgedRevealedAndRecorded_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("mis");
        QTest::newRow("right") << QStringLiteral("ア") << QStringLiteral("○") << QColor(0, 0, 255) << 0;
        QTest::newRow("wrong") << QStringLiteral("エ") << QStringLiteral("×") << QColor(255, 0, 0) << 1;
    }
    void answerIsJudgedRevealedAndRecorded()
    {
        QFETCH(QString, given);
        QFETCH(QString, mark);
        QFETCH(QColor, color);
        QFETCH(int, mis);
        f->clock.set(QDateTime(QDate(2026, 12, 13), QTime(21, 5, 9)));
        answerWith(given);

        QCOMPARE(edit("edtHantei")->text(), mark);
        QCOMPARE(textColor(edit("edtHantei")), color);
        QVERIFY(!button("Button1")->isEnabled());
        QVERIFY(!choice()->isEnabled());
        QCOMPARE(choice()->currentText(), given);
        QVERIFY(!w("dbiExpain_fig")->isHidden());
        QCOMPARE(textColor(w("dbmPoint")), QColor(0, 0, 128));
        QCOMPARE(textColor(w("dbmExplain_state")), QApplication::palette().color(QPalette::Text));
        QCOMPARE(textColor(w("dbeCorrect")), QApplication::palette().color(QPalette::Text));

        QCOMPARE(storedRows(f->dbPath(), QStringLiteral("SELECT hantei, study_date FROM Qorvex WHERE id=101")).first(),
                 (QVariantList{mark, QStringLiteral("2026-12-13")}));
        QVERIFY(storedValue(f->dbPath(), QStringLiteral("SELECT hantei FROM Qorvex WHERE id=102")).isNull());
        const QList<QVariantList> history =
            storedRows(f->dbPath(), QStringLiteral("SELECT * FROM \"qorvex:qvrecord\""));
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.first(), (QVariantList{QStringLiteral("2019年秋期基本情報"), 1, QStringLiteral("基礎理論"), 1,
                                                QStringLiteral("基礎理論"), QStringLiteral("2進数"), given, mark,
                                                QStringLiteral("2026-12-13 21:05:09"), 101, mis,
                                                QStringLiteral("2026-12-13"), QStringLiteral("00:00:00")}));

        auto *history_ = f->window().findChild<TableSet *>(QStringLiteral("tblAnsRecord"));
        QCOMPARE(history_->recordCount(), 1);
        QCOMPARE(history_->currentRow(), 0);
    }

    void noChoiceOnlySaysSo()
    {
        button("Button1")->click();
        QCOMPARE(f->dialogs.messages, QStringList{QStringLiteral("解答が選択されていません")});
        QVERIFY(button("Button1")->isEnabled());
        QVERIFY(w("dbiExpain_fig")->isHidden());
        QVERIFY(edit("edtHantei")->text().isEmpty());
        QCOMPARE(historyCount(), 0);
        QVERIFY(storedValue(f->dbPath(), QStringLiteral("SELECT hantei FROM Qorvex WHERE id=101")).isNull());
    }

    void answeringAgainAppendsAndOverwrites()
    {
        answerWith(QStringLiteral("ア"));
        child<AnswerTab>(f->window(), "TabSheet2")->ResetAnswerPanel();
        f->clock.advance(24 * 3600 * 1000);
        answerWith(QStringLiteral("イ"));
        QCOMPARE(historyCount(), 2);
        QCOMPARE(storedRows(f->dbPath(), QStringLiteral("SELECT hantei, study_date FROM Qorvex WHERE id=101")).first(),
                 (QVariantList{QStringLiteral("×"), QStringLiteral("2026-12-14")}));
        QCOMPARE(f->window().findChild<TableSet *>(QStringLiteral("tblAnsRecord"))->currentRow(), 1);
    }

    void checkMarkIsShownAndStored()
    {
        button("Button11")->click();
        QCOMPARE(edit("dbeCheck")->text(), QStringLiteral("◆"));
        QCOMPARE(storedValue(f->dbPath(), QStringLiteral("SELECT ckmark FROM Qorvex WHERE id=101")).toString(),
                 QStringLiteral("◆"));
        button("Button12")->click();
        QCOMPARE(edit("dbeCheck")->text(), QString());
        const QVariant removed = storedValue(f->dbPath(), QStringLiteral("SELECT ckmark FROM Qorvex WHERE id=101"));
        QVERIFY(!removed.isNull());
        QCOMPARE(removed.toString(), QStringLiteral(" "));
        QVERIFY(f->dialogs.errors.isEmpty());
    }

    void failedHistoryWriteStoresNoJudgement()
    {
        {
            StudyDatabase other;
            other.open(f->dbPath());
            other.execute(QStringLiteral("ALTER TABLE \"qorvex:qvrecord\" RENAME TO moved"));
        }
        answerWith(QStringLiteral("ア"));
        QCOMPARE(f->dialogs.errors.size(), 1);
        QVERIFY(storedValue(f->dbPath(), QStringLiteral("SELECT hantei FROM Qorvex WHERE id=101")).isNull());
        QVERIFY(storedValue(f->dbPath(), QStringLiteral("SELECT study_date FROM Qorvex WHERE id=101")).isNull());
    }

    // On an empty set every control that acts on the current question is off, so no press and no
    // tab change can raise a conversion error or write anything.
    void emptySetOffersNothingToActOn()
    {
        auto *set = f->window().findChild<QuerySet *>(QStringLiteral("qryQuestSelect"));
        child<QTabWidget>(f->window(), "PageControl1")->setCurrentIndex(1);
        set->issue(QStringLiteral("select * from Qorvex where id < 0"));
        QVERIFY(edit("dbeID")->text().isEmpty());
        for (const char *name : {"Button1", "Button2", "Button3", "Button4", "Button5", "Button11", "Button12"}) {
            QVERIFY2(!button(name)->isEnabled(), name);
            button(name)->click();
        }
        QVERIFY(!choice()->isEnabled());
        child<QTabWidget>(f->window(), "PageControl1")->setCurrentIndex(0);
        child<QTabWidget>(f->window(), "PageControl1")->setCurrentIndex(1);
        QVERIFY(!child<AnswerTimer>(f->window(), "answerTimer")->isTicking());
        QVERIFY(f->dialogs.errors.isEmpty());
        QCOMPARE(historyCount(), 0);
        QCOMPARE(
            storedValue(f->dbPath(),
                        QStringLiteral("SELECT count(*) FROM Qorvex WHERE hantei IS NOT NULL OR ckmark IS NOT NULL"))
                .toInt(),
            0);

        // A set with questions again: everything is back.
        set->issue(QStringLiteral("select * from Qorvex"));
        for (const char *name : {"Button1", "Button3", "Button4", "Button5", "Button11", "Button12"})
            QVERIFY2(button(name)->isEnabled(), name);
        QVERIFY(choice()->isEnabled());
    }

    // Each key presses its button (or chooses in the combo box), whichever control of the tab has
    // the focus: "keys => state" with the state as "position/count choice judgement mark id".
    void keys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("steps");
        const QStringList drill{"1 => 1/3 ア   101", "Enter => 1/3 ア ○  101", "Enter => 2/3    102",
                                "e => 2/3 エ   102", "Enter => 2/3 エ ×  102", "Right => 3/3    201",
                                "Left => 2/3    102", "End => 3/3    201", "Home => 1/3    101",
                                "C => 1/3   ◆ 101", "C => 1/3    101", "u => 1/3 ウ   101", "a => 1/3 ア   101"};
        for (const char *focus : {"cbxAns", "dbmQuest_state", "Button1", "dbeID", "AnswerTab"})
            QTest::newRow(focus) << QString::fromLatin1(focus) << drill;
        QTest::newRow("disabled buttons do nothing")
            << "cbxAns"
            << QStringList{"End => 3/3    201", "Right => 3/3    201", "3 => 3/3 ウ   201", "Enter => 3/3 ウ ×  201",
                           "2 => 3/3 ウ ×  201", "Enter => 3/3 ウ ×  201", "Enter => 3/3 ウ ×  201"};
        QTest::newRow("a key with Ctrl is not an answer key") << "cbxAns" << QStringList{"Ctrl+1 => 1/3    101"};
    }
    void keys()
    {
        QFETCH(QString, focus);
        QFETCH(QStringList, steps);
        f->window().show();
        QApplication::setActiveWindow(&f->window());
        QVERIFY(QTest::qWaitForWindowActive(&f->window()));
        child<QTabWidget>(f->window(), "PageControl1")->setCurrentIndex(1);
        QWidget *tab = w("TabSheet2");
        (focus == "AnswerTab" ? tab : w(qPrintable(focus)))->setFocus();
        const auto state = [this] {
            return QStringLiteral("%1/%2 %3 %4 %5 %6")
                .arg(edit("edtSnow")->text(), edit("edtSall")->text(), choice()->currentText(),
                     edit("edtHantei")->text(), edit("dbeCheck")->text(), edit("dbeID")->text());
        };
        for (const QString &step : steps) {
            const QStringList parts = step.split(" => ");
            const QKeySequence key(parts[0]);
            // Wherever the focus went: a control that was disabled has passed it on, as in real use.
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : tab;
            QVERIFY2(tab->isAncestorOf(target) || target == tab, qPrintable(target->objectName()));
            QTest::keyClick(target, Qt::Key(key[0].key()), key[0].keyboardModifiers());
            QCOMPARE(state(), parts[1]);
        }
        QVERIFY(f->dialogs.errors.isEmpty());
    }

    void enterWithoutAChoiceSaysSo()
    {
        QTest::keyClick(choice(), Qt::Key_Return);
        QCOMPARE(f->dialogs.messages, QStringList{QStringLiteral("解答が選択されていません")});
        QCOMPARE(historyCount(), 0);
        // "1, Enter, Enter" answers ア and moves on.
        for (Qt::Key key : {Qt::Key_1, Qt::Key_Return, Qt::Key_Return})
            QTest::keyClick(choice(), key);
        QCOMPARE(historyCount(), 1);
        QCOMPARE(edit("dbeID")->text(), QStringLiteral("102"));
    }

    void eachButtonNamesItsKey()
    {
        const struct {
            const char *button;
            const char *key;
        } buttons[] = {{"Button1", "Enter"}, {"Button2", "→"},   {"Button3", "←"}, {"Button4", "Home"},
                       {"Button5", "End"},   {"Button11", "C"}, {"Button12", "C"}};
        for (const auto &b : buttons)
            QVERIFY2(button(b.button)->toolTip().contains(QString::fromUtf8(b.key)), b.button);
    }

    void positionDisplayIsReadOnly()
    {
        for (const char *name : {"edtSnow", "edtSall"}) {
            QLineEdit *display = edit(name);
            const QString shown = display->text();
            display->setFocus();
            QTest::keyClicks(display, "3");
            QTest::keyClick(display, Qt::Key_Return);
            QCOMPARE(display->text(), shown);
        }
    }
};

QTEST_MAIN(TestAnswering)
#include "tst_answering.moc"
