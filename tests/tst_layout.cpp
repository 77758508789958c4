// Every text of every tab readable: no two painted texts overlap, no caption is cut off by its own
// widget or its panel, and edits show the start of their text. Walked on an empty record and on two
// years of study; CTest runs it once more at twice the scale.

#include "app/MainWindow.h"
#include "db/StudyDatabase.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QtTest>

namespace {

// A text as painted, in the coordinates of the tab page.
struct Painted {
    QString owner;
    QString text;
    QRectF rect;
};

QString describe(const Painted &p)
{
    return QStringLiteral("%1 「%2」 at %3,%4 %5×%6")
        .arg(p.owner, p.text.left(24))
        .arg(p.rect.x(), 0, 'f', 0)
        .arg(p.rect.y(), 0, 'f', 0)
        .arg(p.rect.width(), 0, 'f', 0)
        .arg(p.rect.height(), 0, 'f', 0);
}

// Where a widget draws its text and how much room that text needs, in the widget's coordinates.
struct TextBox {
    QString text;
    QRectF drawn;   // the text's rectangle as laid out
    QRectF room;    // what the widget gives it
};

std::optional<TextBox> textBox(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return std::nullopt;
        const int margin = label->margin();
        const QRectF room = QRectF(label->contentsRect()).adjusted(margin, margin, -margin, -margin);
        QSizeF needed;
        QString text = label->text();
        if (Qt::mightBeRichText(text)) {
            QTextDocument doc;
            doc.setDocumentMargin(0);
            doc.setDefaultFont(label->font());
            doc.setHtml(text);
            text = doc.toPlainText();
            if (label->wordWrap())
                doc.setTextWidth(room.width());
            needed = QSizeF(doc.idealWidth(), doc.size().height());
        } else {
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
            needed = label->fontMetrics()
                         .boundingRect(QRect(0, 0, label->wordWrap() ? int(room.width()) : 100000, 100000), flags, text)
                         .size();
        }
        QRectF drawn(QPointF(), needed);
        const Qt::Alignment a = label->alignment();
        drawn.moveLeft(a & Qt::AlignRight ? room.right() - needed.width()
                       : a & Qt::AlignHCenter ? room.center().x() - needed.width() / 2
                                             : room.left());
        drawn.moveTop(a & Qt::AlignBottom ? room.bottom() - needed.height()
                      : a & Qt::AlignTop  ? room.top()
                                          : room.center().y() - needed.height() / 2);
        return TextBox{text, drawn, room};
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        if (button->text().isEmpty())
            return std::nullopt;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool choice = qobject_cast<QRadioButton *>(button) || qobject_cast<QCheckBox *>(button);
        const QStyle::SubElement element = qobject_cast<QRadioButton *>(button) ? QStyle::SE_RadioButtonContents
                                           : qobject_cast<QCheckBox *>(button) ? QStyle::SE_CheckBoxContents
                                                                                : QStyle::SE_PushButtonContents;
        const QRectF room = button->style()->subElementRect(element, &option, button);
        const QSizeF needed =
            button->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), Qt::TextShowMnemonic, option.text).size();
        QRectF drawn(QPointF(), needed);
        drawn.moveCenter(room.center());
        if (choice)
            drawn.moveLeft(room.left());
        return TextBox{option.text, drawn, room};
    }
    if (auto *box = qobject_cast<QGroupBox *>(w)) {
        if (box->title().isEmpty())
            return std::nullopt;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRectF room = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        const QSizeF needed = box->fontMetrics().boundingRect(option.text).size();
        return TextBox{option.text, QRectF(room.topLeft(), needed), room};
    }
    return std::nullopt;
}

}  // namespace

class TestLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

    // Every text painted on the tab page: captions of its widgets and the texts inside its charts.
    QList<Painted> paintedTexts(QWidget *page, QStringList &problems)
    {
        QList<Painted> texts;
        for (QWidget *w : page->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(page))
                continue;
            if (auto *view = qobject_cast<QChartView *>(w)) {
                for (QGraphicsItem *item : view->scene()->items()) {
                    if (!item->isVisible())
                        continue;
                    QString text;
                    QRectF rect = item->sceneBoundingRect();
                    if (auto *simple = dynamic_cast<QGraphicsSimpleTextItem *>(item))
                        text = simple->text();
                    else if (auto *rich = dynamic_cast<QGraphicsTextItem *>(item)) {
                        text = rich->toPlainText();
                        const qreal margin = rich->document()->documentMargin();
                        rect.adjust(margin, margin, -margin, -margin);
                    }
                    if (text.trimmed().isEmpty())
                        continue;
                    const QRectF inView = view->mapFromScene(rect).boundingRect();
                    if (!inView.intersects(view->viewport()->rect()))
                        continue;
                    texts.append({view->objectName() + QStringLiteral(" chart"), text,
                                  inView.translated(view->mapTo(page, QPoint()))});
                    if (!QRectF(view->viewport()->rect()).adjusted(-1, -1, 1, 1).contains(inView))
                        problems << QStringLiteral("cut off by its chart: ") + describe(texts.constLast());
                }
                continue;
            }
            const std::optional<TextBox> box = textBox(w);
            if (!box)
                continue;
            const QRectF drawn = box->drawn.translated(w->mapTo(page, QPoint()));
            texts.append({w->objectName(), box->text, drawn});
            // Cut off by its own widget, or by a panel it stands on.
            if (box->drawn.width() > box->room.width() + 1 || box->drawn.height() > box->room.height() + 1)
                problems << QStringLiteral("cut off by its widget: ") + describe(texts.constLast());
            for (QWidget *parent = w->parentWidget(); parent && parent != page->parentWidget();
                 parent = parent->parentWidget()) {
                const QRectF visible = QRectF(parent->rect()).translated(parent->mapTo(page, QPoint()));
                if (!visible.adjusted(-1, -1, 1, 1).contains(drawn)) {
                    problems << QStringLiteral("cut off by %1: ").arg(parent->objectName()) + describe(texts.constLast());
                    break;
                }
            }
        }
        return texts;
    }

    void walkEveryTab()
    {
        MainWindow &window = f->openWindow();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *tabs = child<QTabWidget>(window, "PageControl1");
        QStringList problems;
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QTest::qWait(50);
            QWidget *page = tabs->widget(i);
            const QList<Painted> texts = paintedTexts(page, problems);
            for (int a = 0; a < texts.size(); ++a)
                for (int b = a + 1; b < texts.size(); ++b) {
                    const QRectF both = texts[a].rect.intersected(texts[b].rect);
                    if (both.width() > 1 && both.height() > 1)
                        problems << QStringLiteral("%1: %2 overlaps %3")
                                        .arg(tabs->tabText(i), describe(texts[a]), describe(texts[b]));
                }
            // A bound edit shows the start of its text.
            for (QLineEdit *edit : page->findChildren<QLineEdit *>())
                if (edit->isVisibleTo(page) && edit->cursorPosition() != 0 &&
                    edit->fontMetrics().horizontalAdvance(edit->text()) > edit->width())
                    problems << QStringLiteral("%1: %2 shows the end of 「%3」").arg(tabs->tabText(i), edit->objectName(), edit->text());
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

private slots:
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    void emptyRecord() { walkEveryTab(); }

    // Two years of study: a few answers and a run on most days, and a question with a long
    // middle-category name on screen.
    void twoYearsOfStudy()
    {
        {
            StudyDatabase db;
            db.open(f->dbPath());
            StudyDatabase::Transaction transaction(db);
            db.execute(QStringLiteral("UPDATE Qorvex SET CATEGORY = 'アルゴリズムとプログラミング', category_number = 2"));
            const QDate first(2024, 12, 13);
            for (int day = 0; day < 730; ++day) {
                if (day % 9 == 4)
                    continue;
                const QString date = first.addDays(day).toString(Qt::ISODate);
                for (int k = 0; k < 3; ++k)
                    db.execute(QStringLiteral(
                                   "INSERT INTO \"qorvex:qvrecord\" (EXAM_NAME, NUMBER, CATEGORY, category_number, "
                                   "category_main, KEYWORD, ANS, HANTEI, DATE_TIME, ID, MIS, STUDY_DATE, ans_time) "
                                   "SELECT EXAM_NAME, NUMBER, CATEGORY, category_number, category_main, KEYWORD, 'ア', "
                                   ":mark, :date || ' 21:00:00', ID, :mis, :date, '00:01:05' FROM Qorvex WHERE ID = :id"),
                               {{QStringLiteral("mark"), (day + k) % 3 ? QStringLiteral("○") : QStringLiteral("×")},
                                {QStringLiteral("mis"), (day + k) % 3 ? 0 : 1},
                                {QStringLiteral("date"), date},
                                {QStringLiteral("id"), QList<int>{101, 102, 201}[k]}});
                db.execute(QStringLiteral("INSERT INTO \"qorvex:gcount\" VALUES (:d || ' 20:00:00', :d || ' 21:10:00', "
                                          "'01:10:00', :d, :s)"),
                           {{QStringLiteral("d"), date}, {QStringLiteral("s"), 600 + (day * 37) % 4000}});
            }
            transaction.commit();
        }
        walkEveryTab();
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
