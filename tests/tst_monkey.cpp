// A seeded monkey: random user actions on whatever the window shows, with what must always hold
// checked after each one.

#include "answering/AnswerTimer.h"
#include "app/MainWindow.h"
#include "db/Categories.h"
#include "db/CurrentSet.h"
#include "db/Marks.h"
#include "db/StudyDatabase.h"
#include "db/TableSet.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

// The one error a user can bring about: showing or answering a question while none is shown.
const QString noQuestion = QStringLiteral("'' は有効な浮動小数点数ではありません");

// The id edit each of these buttons reads; an empty one is the expected error.
const QHash<QString, QString> idEditOf{
    {QStringLiteral("Button1"), QStringLiteral("dbeID")},
    {QStringLiteral("Button11"), QStringLiteral("dbeID")},
    {QStringLiteral("Button12"), QStringLiteral("dbeID")},
    {QStringLiteral("Button28"), QStringLiteral("dbeAnsRecordID")},
    {QStringLiteral("Button17"), QStringLiteral("dbeMisID")},
    {QStringLiteral("btnPointSelectDisp"), QStringLiteral("dbeIDDisp")},
};

const QStringList typedPieces{QStringLiteral("問題文"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("%"),
                              QStringLiteral("_"),      QStringLiteral("'"), QStringLiteral("a"), QStringLiteral(" ")};

bool reachable(const QWidget *w)
{
    return w->isVisible() && w->isEnabled();
}

template <typename T>
QList<T *> reachableOf(const QList<T *> &all)
{
    QList<T *> found;
    for (T *w : all)
        if (reachable(w))
            found << w;
    return found;
}

}  // namespace

class TestMonkey : public QObject {
    Q_OBJECT

private slots:
    void randomActionsKeepTheInvariants()
    {
        Fixture f;
        {
            // Beside the fixture's three, questions in many exams and categories, so that most
            // selections find some and some find none.
            StudyDatabase db;
            db.open(f.dbPath());
            const QStringList exams = Categories::examNames();
            for (int i = 0; i < 24; ++i) {
                const MiddleCategory &category = Categories::middle().at(i % Categories::middle().size());
                db.execute(
                    QStringLiteral(
                        "INSERT INTO Qorvex (ID, EXAM_NAME, NUMBER, category_main, CATEGORY, "
                        "category_number, KEYWORD, QUEST_STATE, ANSWER, CORRECT, EXPLAIN_STATE, POINT) "
                        "VALUES (:id, :exam, :number, :major, :category, :n, 'k', :text, 'ア　a', :correct, 'e', 'p')"),
                    {{QStringLiteral("id"), 1000 + i},
                     {QStringLiteral("exam"), exams.at((i * 7) % exams.size())},
                     {QStringLiteral("number"), i + 1},
                     {QStringLiteral("major"), category.major},
                     {QStringLiteral("category"), category.name},
                     {QStringLiteral("n"), category.number},
                     {QStringLiteral("text"), QStringLiteral("問題文 %1 '%%_").arg(1000 + i)},
                     {QStringLiteral("correct"), Marks::choices.at(i % 4)}});
            }
        }
        MainWindow &w = f.openWindow();
        w.show();
        QVERIFY(f.dialogs.errors.isEmpty());
        StudyDatabase checker;
        checker.open(f.dbPath());

        const QList<QPushButton *> buttons = w.findChildren<QPushButton *>();
        const QList<QRadioButton *> radios = w.findChildren<QRadioButton *>();
        const QList<QComboBox *> combos = w.findChildren<QComboBox *>();
        const QList<QTableView *> grids = w.findChildren<QTableView *>();
        QList<QLineEdit *> edits;
        for (QLineEdit *edit : w.findChildren<QLineEdit *>())
            if (!edit->isReadOnly())
                edits << edit;
        auto *tabs = child<QTabWidget>(w, "PageControl1");
        auto *timer = child<AnswerTimer>(w, "answerTimer");
        auto *history = child<TableSet>(w, "tblAnsRecord");
        auto *choice = child<QComboBox>(w, "cbxAns");
        auto *questionId = child<QLineEdit>(w, "dbeID");
        auto *setGrid = child<QTableView>(w, "dbgQuestSelect");
        CurrentSet &set = *child<CurrentSet>(w, "currentSet");
        const QString exportFile = QDir(f.folder()).filePath(QStringLiteral("export.csv"));

        // The position counts the rows the navigation buttons moved over; a row picked in the list
        // grid moves the cursor alone, until the next selection or jump to an end.
        bool positionFollowsCursor = true;
        connect(&set, &CurrentSet::selectionStarted, this, [&] { positionFollowsCursor = true; });

        QRandomGenerator random(20261213);
        QSet<QObject *> used;
        int answers = 0;
        const int actions = 10000;
        for (int done = 0; done < actions;) {
            f.clock.advance(random.bounded(20000));
            QString action;
            bool expectError = false;
            bool expectAnswer = false;
            const int errorsBefore = int(f.dialogs.errors.size());
            const int kind = int(random.bounded(100));
            if (kind < 35) {
                const QList<QPushButton *> candidates = reachableOf(buttons);
                if (candidates.isEmpty())
                    continue;
                // "解答" as often as all the other buttons of its tab together.
                auto *answer = child<QPushButton>(w, "Button1");
                QPushButton *button = candidates.contains(answer) && random.bounded(2)
                                          ? answer
                                          : candidates[random.bounded(candidates.size())];
                const QString name = button->objectName();
                if (name == QStringLiteral("Button1")) {
                    const bool empty = questionId->text().isEmpty();
                    expectError = !choice->currentText().isEmpty() && empty;
                    expectAnswer = !choice->currentText().isEmpty() && !empty;
                } else if (idEditOf.contains(name)) {
                    expectError = child<QLineEdit>(w, qPrintable(idEditOf.value(name)))->text().isEmpty();
                }
                f.dialogs.nextSaveFile = random.bounded(2) ? exportFile : QString();
                action = QStringLiteral("click ") + name;
                button->click();
                if (name == QStringLiteral("Button4") || name == QStringLiteral("Button5"))
                    positionFollowsCursor = true;
                used << button;
            } else if (kind < 47) {
                const QList<QRadioButton *> candidates = reachableOf(radios);
                if (candidates.isEmpty())
                    continue;
                QRadioButton *radio = candidates[random.bounded(candidates.size())];
                action = QStringLiteral("choose ") + radio->objectName();
                radio->click();
                used << radio;
            } else if (kind < 59) {
                const QList<QComboBox *> candidates = reachableOf(combos);
                if (candidates.isEmpty())
                    continue;
                QComboBox *combo = candidates[random.bounded(candidates.size())];
                const int item = int(random.bounded(combo->count()));
                action = QStringLiteral("pick item %1 of %2").arg(item).arg(combo->objectName());
                combo->setCurrentIndex(item);
                used << combo;
            } else if (kind < 67) {
                const QList<QLineEdit *> candidates = reachableOf(edits);
                if (candidates.isEmpty())
                    continue;
                QLineEdit *edit = candidates[random.bounded(candidates.size())];
                QString text;
                for (int n = int(random.bounded(4)); n > 0; --n)
                    text += typedPieces[random.bounded(typedPieces.size())];
                action = QStringLiteral("type '%1' into %2").arg(text, edit->objectName());
                edit->setText(text);
                used << edit;
            } else if (kind < 79) {
                // Mostly the menu and the answer tab, where a user spends the time.
                const int tab = int(random.bounded(2) ? random.bounded(2) : random.bounded(tabs->count()));
                action = QStringLiteral("show tab %1").arg(tab);
                tabs->setCurrentIndex(tab);
            } else if (kind < 93) {
                const QList<QTableView *> candidates = reachableOf(grids);
                if (candidates.isEmpty())
                    continue;
                QTableView *grid = candidates[random.bounded(candidates.size())];
                const int rows = grid->model()->rowCount();
                if (grid == setGrid && random.bounded(3) == 0) {
                    action = QStringLiteral("move over ") + grid->objectName();
                    QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), grid->viewport()->mapToGlobal(QPointF(30, 30)),
                                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                    QCoreApplication::sendEvent(grid->viewport(), &move);
                } else if (rows > 0) {
                    const QModelIndex cell = grid->model()->index(int(random.bounded(rows)),
                                                                  int(random.bounded(grid->model()->columnCount())));
                    action = QStringLiteral("click row %1 of %2").arg(cell.row()).arg(grid->objectName());
                    const int cursor = set.questions().currentRow();
                    grid->scrollTo(cell);
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                                      grid->visualRect(cell).center());
                    if (grid == setGrid && set.questions().currentRow() != cursor)
                        positionFollowsCursor = false;
                } else {
                    continue;
                }
                used << grid;
            } else {
                const int ms = int(random.bounded(random.bounded(10) ? 120000 : 30 * 3600000));
                action = QStringLiteral("wait %1 ms").arg(ms);
                f.clock.advance(ms);
                timer->Timer1Timer();
                QCoreApplication::processEvents();
            }
            ++done;
            if (expectAnswer)
                ++answers;
            const QString where = QStringLiteral("after action %1, %2: ").arg(done).arg(action);

            // No error box but the expected one.
            const QStringList errors = f.dialogs.errors.mid(errorsBefore);
            QVERIFY2(errors == (expectError ? QStringList{noQuestion} : QStringList{}),
                     qPrintable(where + errors.join(QStringLiteral(" | "))));

            // Every answer recorded, in the database and in the history grid, and nothing else.
            QSqlQuery count = checker.run(QStringLiteral("SELECT count(*) FROM \"qorvex:qvrecord\""));
            QVERIFY(count.next());
            QVERIFY2(count.value(0).toInt() == answers, qPrintable(where + count.value(0).toString()));
            QVERIFY2(history->recordCount() == answers, qPrintable(where + QString::number(history->recordCount())));
            const QString mismatch = latestAnswerMismatch(checker);
            QVERIFY2(mismatch.isEmpty(), qPrintable(where + mismatch));

            // The question shown is the set's current row; the position lies within the set, or the
            // set is empty (1/0, or 0/0 after "最後の問題"), or closed after a failed show.
            const QuerySet &questions = set.questions();
            const int rows = questions.recordCount();
            const int cursor = questions.currentRow();
            const int position = set.position();
            QVERIFY2(rows == 0 ? cursor == -1 : (cursor >= 0 && cursor < rows),
                     qPrintable(where + QString::number(cursor)));
            QVERIFY2(questionId->text() == questions.currentValue(QStringLiteral("ID")).toString(),
                     qPrintable(where + questionId->text()));
            if (questions.isOpen()) {
                const QString state = QStringLiteral("%1 at %2/%3").arg(where).arg(position).arg(rows);
                if (rows == 0)
                    QVERIFY2(position == 0 || position == 1, qPrintable(state));
                else if (positionFollowsCursor)
                    QVERIFY2(position == cursor + 1, qPrintable(state));
                else
                    QVERIFY2(position >= 1, qPrintable(state));
            }
        }

        // Every control was reached: none of them is out of the monkey's hands.
        QStringList untouched;
        for (const QList<QWidget *> &group :
             {QList<QWidget *>(buttons.cbegin(), buttons.cend()), QList<QWidget *>(radios.cbegin(), radios.cend()),
              QList<QWidget *>(combos.cbegin(), combos.cend()), QList<QWidget *>(edits.cbegin(), edits.cend()),
              QList<QWidget *>(grids.cbegin(), grids.cend())})
            for (QWidget *widget : group)
                if (!used.contains(widget))
                    untouched << widget->objectName();
        QVERIFY2(untouched.isEmpty(), qPrintable(untouched.join(QLatin1Char(' '))));
        QVERIFY2(answers > 50, qPrintable(QString::number(answers)));
        QSqlQuery integrity = checker.run(QStringLiteral("PRAGMA integrity_check"));
        QVERIFY(integrity.next());
        QCOMPARE(integrity.value(0).toString(), QStringLiteral("ok"));
    }
};

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
