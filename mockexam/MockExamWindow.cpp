#include "mockexam/MockExamWindow.h"

#include "core/Clock.h"
#include "core/LocaleText.h"
#include "db/Columns.h"
#include "db/FigureStore.h"
#include "db/Marks.h"
#include "db/QuerySet.h"
#include "db/SetResults.h"
#include "db/StoredTime.h"
#include "db/SubjectBStore.h"
#include "ui_MockExamWindow.h"
#include "widgets/ChartView.h"
#include "widgets/Dialogs.h"
#include "widgets/DrillKeys.h"
#include "widgets/FormStyle.h"
#include "widgets/GridView.h"
#include "widgets/Guard.h"
#include "widgets/ProgramView.h"
#include "widgets/RowBinder.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLineSeries>
#include <QMap>
#include <QTableWidget>
#include <QToolButton>
#include <QValueAxis>
#include <algorithm>

namespace {

QString minutesAndSeconds(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString percent(int rights, int total)
{
    return LocaleText::valueText(total ? rights * 100.0 / total : 0.0, LocaleText::Kind::OneDecimal);
}

const QColor answeredColour(132, 198, 251);
const QColor flaggedColour(255, 180, 90);

}  // namespace

MockExamWindow::MockExamWindow(MockExam::Store &store, StudyDatabase &db, Dialogs &dialogs, const Clock &clock,
                               QWidget *parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::MockExamWindow>()), m_store(store), m_dialogs(dialogs),
      m_clock(clock), m_questions(new QuerySet(db, QStringLiteral("qryMockQuestions"), QString(), this)),
      m_binder(new RowBinder(*m_questions, this))
{
    ui->setupUi(this);
    const bool b = subjectB();
    setObjectName(b ? QStringLiteral("MockExamWindowB") : QStringLiteral("MockExamWindow"));
    setWindowModality(Qt::ApplicationModal);
    applyFormStyle(this);
    if (b) {
        // 科目B: the program beside the question in the exam's face, up to ten choices, no figures.
        setWindowTitle(QStringLiteral("模擬試験（科目B）"));
        ui->lblMockTitle->setText(QStringLiteral("模擬試験（科目B）"));
        ui->lblMockRules->setText(QStringLiteral(
            "本番と同じく20問（アルゴリズムとプログラミング16問・情報セキュリティ4問）を100分で解きます。"
            "解答中は正誤も解説も表示しません。「後で見直す」を付けた問題には、下の番号からすぐ戻れます。"
            "合格ラインは600点（60%）です。"));
        m_program = new ProgramView(ui->pageMockExam);
        m_program->setObjectName(QStringLiteral("pgmMockProgram"));
        ui->questionLayout->insertWidget(ui->questionLayout->indexOf(ui->txtMockQuestion) + 1, m_program, 3);
        ui->questionLayout->setStretchFactor(ui->txtMockQuestion, 1);
        ui->questionLayout->setStretchFactor(ui->txtMockChoices, 1);
        ui->grpMockChoice->setTitle(QStringLiteral("解答（1〜9、0 は10番目）"));
        m_reviewProgram = new ProgramView(ui->pageMockReviewQuestion);
        m_reviewProgram->setObjectName(QStringLiteral("pgmMockReviewProgram"));
        ui->reviewQuestionLayout->insertWidget(ui->reviewQuestionLayout->indexOf(ui->txtMockReviewQuestion) + 1,
                                               m_reviewProgram, 3);
        for (QWidget *figure :
             {static_cast<QWidget *>(ui->scrMockFigure), static_cast<QWidget *>(ui->scrMockReviewFigure),
              static_cast<QWidget *>(ui->scrMockExplanationFigure)})
            figure->hide();
        ui->btnMockRedo->hide();
    } else {
        FigureStore::attach(*m_questions, db);
    }
    const struct {
        QWidget *widget;
        QString column;
    } fields[] = {
        {ui->txtMockQuestion, Columns::questionText},
        {ui->txtMockChoices, Columns::choicesText},
        {ui->figMockQuestion, Columns::questionFigure},
        {ui->txtMockReviewQuestion, Columns::questionText},
        {ui->txtMockReviewChoices, Columns::choicesText},
        {ui->figMockReviewQuestion, Columns::questionFigure},
        {ui->txtMockExplanation, Columns::explanation},
        {ui->figMockExplanation, Columns::explanationFigure},
        {ui->txtMockPoint, Columns::point},
    };
    for (const auto &field : fields)
        m_binder->bind(field.widget, field.column);

    auto *choices = new QButtonGroup(this);
    QList<QRadioButton *> radios{ui->rbMockChoice1, ui->rbMockChoice2, ui->rbMockChoice3, ui->rbMockChoice4};
    for (int i = int(radios.size()); i < labels().size(); ++i) {
        auto *radio = new QRadioButton(labels()[i], ui->grpMockChoice);
        radio->setObjectName(QStringLiteral("rbMockChoice%1").arg(i + 1));
        ui->choiceLayout->insertWidget(ui->choiceLayout->indexOf(radios.last()) + 1, radio);
        radios << radio;
    }
    m_radios = radios;
    for (int i = 0; i < radios.size(); ++i)
        choices->addButton(radios[i], i);
    connect(choices, &QButtonGroup::idClicked, this,
            [this](int choice) { guarded(m_dialogs, [&] { choose(choice); }); });
    connect(ui->chkMockFlag, &QCheckBox::clicked, this,
            [this](bool flagged) { guarded(m_dialogs, [&] { setFlag(flagged); }); });
    const struct {
        QPushButton *button;
        void (MockExamWindow::*handler)();
    } handlers[] = {
        {ui->btnMockStart, &MockExamWindow::startExam},     {ui->btnMockResume, &MockExamWindow::resumeExam},
        {ui->btnMockAbandon, &MockExamWindow::abandonExam}, {ui->btnMockSuspend, &MockExamWindow::suspendExam},
        {ui->btnMockSubmit, &MockExamWindow::submitExam},   {ui->btnMockPrev, &MockExamWindow::previousQuestion},
        {ui->btnMockNext, &MockExamWindow::nextQuestion},   {ui->btnMockRedo, &MockExamWindow::redoMisses},
    };
    for (const auto &h : handlers)
        connectHandler(h.button, &QPushButton::clicked, this, h.handler, m_dialogs);
    connect(ui->btnMockClose, &QPushButton::clicked, this, &QWidget::close);

    // The 60 numbers: answered, unanswered and flagged at a glance; a click jumps there.
    for (int i = 0; i < m_store.kind().questionCount; ++i) {
        auto *number = new QToolButton(ui->wgtMockNumbers);
        number->setObjectName(QStringLiteral("btnMockNo%1").arg(i + 1));
        number->setText(QString::number(i + 1));
        number->setMinimumWidth(34);
        static_cast<QGridLayout *>(ui->wgtMockNumbers->layout())->addWidget(number, i / 20, i % 20);
        connect(number, &QToolButton::clicked, this, [this, i] {
            guarded(m_dialogs, [&] {
                leaveQuestion();
                showQuestion(i);
            });
        });
        m_numbers << number;
    }

    auto *keys = new DrillKeys(ui->pageMockExam, b ? QStringLiteral("1234567890") : QStringLiteral("1234aiue"),
                               int(labels().size()), [this](int choice) {
                                   if (m_radios[choice]->isVisible())
                                       m_radios[choice]->click();
                               });
    keys->on({Qt::Key_Right}, DrillKeys::press(ui->btnMockNext));
    keys->on({Qt::Key_Left}, DrillKeys::press(ui->btnMockPrev));

    connect(ui->tblMockAnswers, &QTableWidget::currentCellChanged, this, [this](int row) {
        m_questions->setCurrentRow(row);
        if (m_reviewProgram)
            m_reviewProgram->setProgram(m_questions->currentValue(QStringLiteral("PROGRAM")).toString());
    });
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &MockExamWindow::tick);
    resizeWithinScreen(this, {1100, 760});
}

MockExamWindow::~MockExamWindow() = default;

bool MockExamWindow::subjectB() const
{
    return m_store.kind().subject == MockExam::Subject::B;
}

const QStringList &MockExamWindow::labels() const
{
    return subjectB() ? Marks::subjectBChoices : Marks::choices;
}

qint64 MockExamWindow::limitMs() const
{
    return m_store.kind().limitSeconds * 1000LL;
}

void MockExamWindow::showStart()
{
    ui->stkMock->setCurrentWidget(ui->pageMockStart);
    const std::optional<MockExam::Attempt> unfinished = m_store.unfinished();
    ui->frmMockResume->setVisible(unfinished.has_value());
    if (unfinished) {
        const auto answered = std::count_if(unfinished->items.begin(), unfinished->items.end(),
                                            [](const MockExam::Item &item) { return !item.choice.isEmpty(); });
        ui->lblMockResume->setText(
            QStringLiteral("中断した模擬試験があります（%1 開始、残り %2、解答済み %3問）。")
                .arg(LocaleText::valueText(StoredTime::dateTime(unfinished->startedAt), LocaleText::Kind::DateTime))
                .arg(minutesAndSeconds(limitMs() - unfinished->elapsedMs))
                .arg(answered));
    }
    showHistory();
}

void MockExamWindow::showHistory()
{
    const QList<MockExam::Result> results = m_store.results();
    QList<QStringList> rows;
    auto *scores = new QLineSeries;
    scores->setPointsVisible(true);
    auto *passLine = new QLineSeries;
    passLine->setPen(QPen(QColor(0, 0, 255), 2));
    for (int i = 0; i < results.size(); ++i) {
        const MockExam::Result &r = results[i];
        rows << QStringList{LocaleText::valueText(StoredTime::dateTime(r.endedAt), LocaleText::Kind::DateTime),
                            MockExam::poolName(r.pool), QStringLiteral("%1 / %2").arg(r.rights).arg(r.total),
                            percent(r.rights, r.total) + QLatin1Char('%'), minutesAndSeconds(r.durationSec * 1000)};
        scores->append(i + 1, r.total ? r.rights * 100.0 / r.total : 0);
    }
    fillTextTable(ui->tblMockHistory,
                  {QStringLiteral("実施日時"), QStringLiteral("出題"), QStringLiteral("正解"), QStringLiteral("得点率"),
                   QStringLiteral("時間")},
                  rows);
    ui->tblMockHistory->scrollToBottom();

    auto *chart = new QChart;
    chart->legend()->hide();
    setChartTitle(chart, QStringLiteral("得点率の推移（青線：合格ライン 60%）"), 13, true);
    auto *rounds = new QValueAxis;
    rounds->setRange(0.5, std::max<double>(results.size(), 1) + 0.5);
    rounds->setLabelFormat(QStringLiteral("%d"));
    rounds->setTickType(QValueAxis::TicksDynamic);
    rounds->setTickAnchor(1);
    rounds->setTickInterval(std::max(1, int(results.size() / 10)));
    auto *rate = new QValueAxis;
    rate->setRange(0, 100);
    rate->setTickCount(6);
    rate->setLabelFormat(QStringLiteral("%d"));
    passLine->append(rounds->min(), MockExam::passPercent);
    passLine->append(rounds->max(), MockExam::passPercent);
    chart->addAxis(rounds, Qt::AlignBottom);
    chart->addAxis(rate, Qt::AlignLeft);
    for (QLineSeries *series : {scores, passLine}) {
        chart->addSeries(series);
        series->attachAxis(rounds);
        series->attachAxis(rate);
    }
    scores->setObjectName(QStringLiteral("seriesMockScores"));
    ui->chartMockHistory->setChart(chart);
    ui->chartMockHistory->setMinimumWidth(420);
}

void MockExamWindow::startExam()
{
    const MockExam::Pool pool = ui->rbMockPoolUnanswered->isChecked() ? MockExam::Pool::UnansweredFirst
                                : ui->rbMockPoolWrong->isChecked()    ? MockExam::Pool::WrongFirst
                                                                      : MockExam::Pool::All;
    begin(m_store.start(pool));
}

void MockExamWindow::resumeExam()
{
    if (std::optional<MockExam::Attempt> unfinished = m_store.unfinished())
        begin(*unfinished);
}

void MockExamWindow::abandonExam()
{
    const std::optional<MockExam::Attempt> unfinished = m_store.unfinished();
    if (!unfinished || !m_dialogs.ask(QStringLiteral("中断した模擬試験を破棄しますか？ 解答は記録されません。")))
        return;
    m_store.abandon(unfinished->id);
    showStart();
}

void MockExamWindow::begin(MockExam::Attempt attempt)
{
    QList<qint64> ids;
    for (const MockExam::Item &item : attempt.items)
        ids << item.questionId;
    const BoundStatement inOrder = subjectB() ? SubjectBStore::mockRowsInOrder(ids) : SetResults::questionsInOrder(ids);
    m_questions->issue(inOrder.text, inOrder.bindings);
    m_elapsedBeforeMs = attempt.elapsedMs;
    m_resumedAtMs = m_clock.steadyMs();
    m_attempt = std::move(attempt);
    m_ticks = 0;
    ui->stkMock->setCurrentWidget(ui->pageMockExam);
    showQuestion(0);
    tick();
    m_ticker.start();
}

qint64 MockExamWindow::elapsedMs() const
{
    return m_elapsedBeforeMs + (m_clock.steadyMs() - m_resumedAtMs);
}

void MockExamWindow::showQuestion(int index)
{
    m_current = std::clamp(index, 0, int(m_attempt->items.size()) - 1);
    m_shownAtMs = m_clock.steadyMs();
    m_questions->setCurrentRow(m_current);
    const MockExam::Item &item = m_attempt->items[m_current];
    ui->lblMockNumber->setText(QStringLiteral("問 %1 / %2").arg(m_current + 1).arg(m_attempt->items.size()));
    const QString category = m_questions->currentValue(Columns::category).toString();
    ui->lblMockField->setText(category == item.field ? item.field
                                                     : QStringLiteral("%1（%2）").arg(item.field, category));
    ui->chkMockFlag->setChecked(item.flagged);
    if (subjectB()) {
        m_program->setProgram(m_questions->currentValue(QStringLiteral("PROGRAM")).toString());
        m_program->setVisible(!m_program->toPlainText().isEmpty());
    }
    const int count = subjectB() ? m_questions->currentValue(QStringLiteral("CHOICE_COUNT")).toInt() : 4;
    // An unanswered question shows no choice: the group lets go of its checked button meanwhile.
    m_radios.first()->group()->setExclusive(false);
    for (int i = 0; i < m_radios.size(); ++i) {
        m_radios[i]->setChecked(labels().value(i) == item.choice);
        m_radios[i]->setVisible(i < count);
    }
    m_radios.first()->group()->setExclusive(true);
    ui->btnMockPrev->setEnabled(m_current > 0);
    ui->btnMockNext->setEnabled(m_current + 1 < m_attempt->items.size());
    paintNumbers();
}

void MockExamWindow::leaveQuestion()
{
    if (!running())
        return;
    const qint64 now = m_clock.steadyMs();
    MockExam::Item &item = m_attempt->items[m_current];
    item.timeMs += now - m_shownAtMs;
    m_shownAtMs = now;
    m_store.saveTimes(m_attempt->id, item.position, item.timeMs, elapsedMs());
}

void MockExamWindow::previousQuestion()
{
    leaveQuestion();
    showQuestion(m_current - 1);
}

void MockExamWindow::nextQuestion()
{
    leaveQuestion();
    showQuestion(m_current + 1);
}

void MockExamWindow::choose(int choice)
{
    if (!running())
        return;
    MockExam::Item &item = m_attempt->items[m_current];
    item.choice = labels().value(choice);
    m_store.saveChoice(m_attempt->id, item.position, item.choice);
    paintNumbers();
}

void MockExamWindow::setFlag(bool flagged)
{
    if (!running())
        return;
    MockExam::Item &item = m_attempt->items[m_current];
    item.flagged = flagged;
    m_store.saveFlag(m_attempt->id, item.position, flagged);
    paintNumbers();
}

void MockExamWindow::paintNumbers()
{
    for (int i = 0; i < m_numbers.size(); ++i) {
        const bool shown = running() && i < m_attempt->items.size();
        m_numbers[i]->setVisible(shown);
        if (!shown)
            continue;
        const MockExam::Item &item = m_attempt->items[i];
        const QColor ground = item.flagged             ? flaggedColour
                              : !item.choice.isEmpty() ? answeredColour
                                                       : QColor(Qt::white);
        m_numbers[i]->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: %2px solid %3; }")
                                        .arg(ground.name())
                                        .arg(i == m_current ? 2 : 1)
                                        .arg(i == m_current ? QStringLiteral("#000080") : QStringLiteral("#999999")));
        m_numbers[i]->setToolTip(item.flagged            ? QStringLiteral("後で見直す")
                                 : item.choice.isEmpty() ? QStringLiteral("未解答")
                                                         : QStringLiteral("解答済み（%1）").arg(item.choice));
    }
}

void MockExamWindow::tick()
{
    if (!running())
        return;
    const qint64 remaining = limitMs() - elapsedMs();
    ui->lblMockRemain->setText(QStringLiteral("残り %1").arg(minutesAndSeconds(remaining)));
    if (remaining <= 0) {
        guarded(m_dialogs, [this] {
            m_dialogs.message(QStringLiteral("時間になりました。採点します。"));
            finish();
        });
        return;
    }
    // The times go to the database now and then, so a killed exam resumes close to where it was.
    if (++m_ticks % 15 == 0)
        guarded(m_dialogs, [this] { leaveQuestion(); });
}

void MockExamWindow::suspendExam()
{
    if (!running())
        return;
    leaveQuestion();
    m_store.suspend(m_attempt->id, elapsedMs());
    m_ticker.stop();
    m_attempt.reset();
    showStart();
}

void MockExamWindow::submitExam()
{
    if (!running())
        return;
    const auto open = std::count_if(m_attempt->items.begin(), m_attempt->items.end(),
                                    [](const MockExam::Item &item) { return item.choice.isEmpty(); });
    const QString question =
        open ? QStringLiteral("採点しますか？ 未解答の問題が %1問あります（不正解として数えます）。").arg(open)
             : QStringLiteral("採点しますか？");
    if (m_dialogs.ask(question))
        finish();
}

void MockExamWindow::finish()
{
    m_ticker.stop();
    leaveQuestion();
    m_attempt->elapsedMs = std::min<qint64>(elapsedMs(), limitMs());
    m_finished = *m_attempt;
    m_attempt.reset();
    const MockExam::Result result = m_store.submit(m_finished);
    emit recorded();
    showResult(result);
}

void MockExamWindow::showResult(const MockExam::Result &result)
{
    ui->stkMock->setCurrentWidget(ui->pageMockResult);
    const bool passed = result.rights * 100 >= MockExam::passPercent * result.total;
    ui->lblMockScore->setText(QStringLiteral("%1 / %2 問正解 (%3%) — 合格ライン %4%")
                                  .arg(result.rights)
                                  .arg(result.total)
                                  .arg(LocaleText::valueText(result.total ? result.rights * 100.0 / result.total : 0.0,
                                                             LocaleText::Kind::OneDecimal))
                                  .arg(MockExam::passPercent));
    ui->lblMockVerdict->setText(passed ? QStringLiteral("合格圏") : QStringLiteral("合格圏に届きませんでした"));
    ui->lblMockVerdict->setStyleSheet(passed ? QStringLiteral("color: #0000ff") : QStringLiteral("color: #ff0000"));
    ui->lblMockTime->setText(QStringLiteral("解答時間 %1 / %2:00")
                                 .arg(minutesAndSeconds(result.durationSec * 1000))
                                 .arg(m_store.kind().limitSeconds / 60));

    QList<QStringList> fieldRows;
    for (const MockExam::FieldScore &f : result.fields)
        fieldRows << QStringList{f.field, QString::number(f.rights), QString::number(f.total),
                                 percent(f.rights, f.total) + QLatin1Char('%')};
    fillTextTable(ui->tblMockFields,
                  {QStringLiteral("分野"), QStringLiteral("正解"), QStringLiteral("出題"), QStringLiteral("正解率")},
                  fieldRows);

    // Per middle category, the weakest first; and the 60 with what was answered.
    struct Tally {
        int number = 0;
        int rights = 0;
        int total = 0;
    };
    QMap<QString, Tally> categories;
    QList<QStringList> answerRows;
    for (int i = 0; i < m_finished.items.size(); ++i) {
        const MockExam::Item &item = m_finished.items[i];
        const QString category = m_questions->value(i, Columns::category).toString();
        const QString correct = m_questions->value(i, Columns::correct).toString();
        const bool right = !item.choice.isEmpty() && item.choice == correct;
        Tally &t = categories[category];
        t.number = m_questions->value(i, Columns::categoryNumber).toInt();
        t.total += 1;
        t.rights += right ? 1 : 0;
        answerRows << QStringList{QString::number(item.position),
                                  right ? Marks::right : Marks::wrong,
                                  item.choice.isEmpty() ? QStringLiteral("未解答") : item.choice,
                                  correct,
                                  minutesAndSeconds(item.timeMs),
                                  category,
                                  m_questions->value(i, Columns::keyword).toString()};
    }
    QList<QPair<QString, Tally>> ordered;
    for (auto it = categories.begin(); it != categories.end(); ++it)
        ordered.append({it.key(), it.value()});
    std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) {
        const double ra = double(a.second.rights) / a.second.total, rb = double(b.second.rights) / b.second.total;
        return ra != rb ? ra < rb : a.second.number < b.second.number;
    });
    QList<QStringList> categoryRows;
    for (const auto &[name, t] : ordered)
        categoryRows << QStringList{name, QString::number(t.rights), QString::number(t.total),
                                    percent(t.rights, t.total) + QLatin1Char('%')};
    fillTextTable(ui->tblMockCategories,
                  {subjectB() ? QStringLiteral("分野（弱い順）") : QStringLiteral("中分類（弱い順）"),
                   QStringLiteral("正解"), QStringLiteral("出題"), QStringLiteral("正解率")},
                  categoryRows);
    fillTextTable(ui->tblMockAnswers,
                  {QStringLiteral("問"), QStringLiteral("判定"), QStringLiteral("解答"), QStringLiteral("正解"),
                   QStringLiteral("時間"), subjectB() ? QStringLiteral("分野") : QStringLiteral("中分類"),
                   QStringLiteral("キーワード")},
                  answerRows);
    ui->tblMockAnswers->selectRow(0);
    ui->btnMockRedo->setEnabled(result.rights < result.total);
}

void MockExamWindow::redoMisses()
{
    QList<qint64> misses;
    for (int i = 0; i < m_finished.items.size(); ++i)
        if (m_finished.items[i].choice != m_questions->value(i, Columns::correct).toString())
            misses << m_finished.items[i].questionId;
    close();
    emit redoRequested(misses);
}

void MockExamWindow::closeEvent(QCloseEvent *event)
{
    if (running()) {
        if (!m_dialogs.ask(QStringLiteral("模擬試験を中断しますか？ 次に開いたときに、残り時間から再開できます。"))) {
            event->ignore();
            return;
        }
        guarded(m_dialogs, [this] { suspendExam(); });
    }
    event->accept();
}
