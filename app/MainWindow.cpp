#include "app/MainWindow.h"

#include "answering/AnswerTab.h"
#include "answering/QuestionListTab.h"
#include "answering/SetSummaryDialog.h"
#include "app/MainMenu.h"
#include "app/MenuTab.h"
#include "app/RecordActions.h"
#include "app/UsageTab.h"
#include "core/Clock.h"
#include "core/LocaleText.h"
#include "db/FigureStore.h"
#include "db/ReviewSchedule.h"
#include "db/Schema.h"
#include "db/SetResults.h"
#include "db/Statements.h"
#include "mockexam/MockExamWindow.h"
#include "points/PointsTab.h"
#include "selection/SelectionPanels.h"
#include "stats/CategoryRateTab.h"
#include "stats/CategoryTable.h"
#include "stats/ExamDateRateTab.h"
#include "stats/HistoryTab.h"
#include "stats/QuestionRateTab.h"
#include "studytime/StudyTimeTab.h"
#include "subjectb/SubjectBWindow.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStyle.h"
#include "widgets/Guard.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProxyStyle>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Ten captions side by side on a 1016-pixel window: a narrower tab padding keeps them all visible.
class CompactTabStyle : public QProxyStyle {
public:
    explicit CompactTabStyle(QObject *parent) : QProxyStyle() { setParent(parent); }
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return 14;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

Dialogs &chooseDialogs(Dialogs *given, std::unique_ptr<Dialogs> &own, QWidget *window)
{
    if (given)
        return *given;
    own = std::make_unique<WidgetDialogs>(window);
    return *own;
}

}  // namespace

MainWindow::MainWindow(const QString &folder, const Clock &clock, Dialogs *dialogs, QWidget *parent)
    : QMainWindow(parent), m_clock(clock), m_dialogs(chooseDialogs(dialogs, m_ownDialogs, this)),
      tblAnsRecord(m_db, QStringLiteral("tblAnsRecord"), Tables::history, this),
      tblProgSCount(m_db, QStringLiteral("tblProgSCount"), Tables::runLog, this), m_currentSet(m_db, this),
      qryPointSelect(m_db, QStringLiteral("qryPointSelect"), Statements::pointsAtStart, this), m_rateViews(m_db, this),
      m_recorder(m_db, tblAnsRecord, clock), m_runLog(tblProgSCount, clock),
      m_mockStore(m_db, m_recorder, tblAnsRecord, clock),
      m_mockStoreB(m_db, m_recorder, tblAnsRecord, clock, MockExam::Subject::B)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tessaly 1.0"));
    m_menu = new MainMenu(this);
    setMenuBar(m_menu);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tab area keeps its 1016 × 714 pixels, centred in a larger window and scrolled in a
    // smaller one, so that nothing is out of reach on a small or scaled screen; the window grows
    // by the menu bar.
    PageControl1->setFixedSize(1016, 714);
    auto *centre = new QWidget;
    auto *layout = new QGridLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1, 0, 0, Qt::AlignCenter);
    auto *tabArea = new QScrollArea;
    tabArea->setObjectName(QStringLiteral("tabArea"));
    tabArea->setFrameShape(QFrame::NoFrame);
    tabArea->setWidgetResizable(true);
    tabArea->setWidget(centre);
    setCentralWidget(tabArea);
    resize(1016, 714 + m_menu->sizeHint().height());
    PageControl1->tabBar()->setStyle(new CompactTabStyle(PageControl1));

    m_menuTab = new MenuTab;
    m_answerTab = new AnswerTab(m_currentSet, m_recorder, m_dialogs, clock);
    m_listTab = new QuestionListTab(m_currentSet.questions());
    m_historyTab = new HistoryTab(tblAnsRecord, m_currentSet, m_dialogs);
    m_pointsTab = new PointsTab(qryPointSelect, m_currentSet, m_dialogs);
    m_studyTimeTab = new StudyTimeTab(tblProgSCount, m_db);
    m_usageTab = new UsageTab;
    const struct {
        QWidget *page;
        const char *caption;
    } tabs[] = {
        {m_menuTab, "メニュー"},
        {m_answerTab, "問題と解答"},
        {m_listTab, "選択問題一覧"},
        {m_historyTab, "全解答履歴"},
        {new QuestionRateTab(m_rateViews.questionRates(), m_currentSet, m_dialogs), "問題別正解率"},
        {new CategoryRateTab(m_rateViews.categoryRates()), "中分類別正解率"},
        {new ExamDateRateTab(m_rateViews.examRates(), m_rateViews.dateRates()), "試験別・解答日別正解率"},
        {m_pointsTab, "ポイント"},
        {m_studyTimeTab, "学習時間"},
        {m_usageTab, "学習方法"},
    };
    for (const auto &tab : tabs)
        PageControl1->addTab(tab.page, QString::fromUtf8(tab.caption));

    FigureStore::attach(m_currentSet.questions(), m_db);
    FigureStore::attach(qryPointSelect, m_db);
    m_menuTab->selectionPanels().attach(m_currentSet, m_dialogs, clock);
    m_menuTab->categoryTable().attach(m_db);
    m_answerTab->setAfterAnswer([this] { afterAnswer(); });
    connect(m_listTab, &QuestionListTab::questionReopened, m_answerTab, &AnswerTab::reopenQuestion);
    connect(&m_currentSet, &CurrentSet::selectionStarted, m_menuTab, &MenuTab::showSelectionCount);
    // The show buttons of the history, per-question and points tabs bring the question to the front.
    connect(&m_currentSet, &CurrentSet::singleQuestionShown, this,
            [this] { PageControl1->setCurrentWidget(m_answerTab); });
    connectHandler(PageControl1, &QTabWidget::currentChanged, this, &MainWindow::PageControl1Change, m_dialogs);

    m_recordActions = new RecordActions(m_db, m_dialogs, clock,
                                        {[this] { m_runLog.complete(); }, [this] { fillViews(); },
                                         [this] {
                                             openRecord();
                                             showRecord();
                                         }},
                                        this);
    connectMenu();

    // A session that ends may quit the application without closing the window first.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::FormClose);
    FormCreate(folder);
}

// The tabs, the mock exam and an unfinished backup go first: their grids and bound edits read the
// sets and the store that the members below hold, and the backup reads through the connection.
MainWindow::~MainWindow()
{
    delete m_recordActions;
    delete m_mockExam;
    delete m_mockExamB;
    delete m_subjectB;
    delete takeCentralWidget();
}

void MainWindow::placeOnScreen()
{
    // A window cut short scrolls up and down: room for that scroll bar rather than need a second.
    resizeWithinScreen(this, size(), style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

// Start-up, in its fixed order; a failing step ends it and the window shows what was filled.
void MainWindow::FormCreate(const QString &folder)
{
    const QString path = QDir(folder).filePath(StudyDatabase::fileName());
    m_dataPath = QFileInfo(path).absoluteFilePath();
    if (!guarded(m_dialogs, [&] {
            m_db.open(path);
            const auto progress =
                m_dialogs.progress(QStringLiteral("解答履歴から正解率の集計を作り直しています…"), false);
            Schema::upgrade(m_db, *progress);
        })) {
        refuseStudy(path);
        return;
    }
    if (guarded(m_dialogs, [this] { fillViews(); }))
        m_recordActions->startDailyBackup();
}

// Without a study database every tab but the usage tab would only fail: they are disabled, and the
// window says why for as long as it is open.
void MainWindow::refuseStudy(const QString &path)
{
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->widget(i) != m_usageTab)
            PageControl1->widget(i)->setEnabled(false);
    auto *reason =
        new QLabel(QStringLiteral("学習データベース %1 を開けませんでした。").arg(QDir::toNativeSeparators(path)));
    reason->setObjectName(QStringLiteral("lblUnusableDatabase"));
    statusBar()->addWidget(reason);
}

// Start-up, and a record put in place of the one open: a run of the program starts in it.
void MainWindow::fillViews()
{
    openRecord();
    m_runLog.start();
    showRecord();
}

void MainWindow::openRecord()
{
    tblAnsRecord.open();
    tblProgSCount.open();
}

void MainWindow::showRecord()
{
    m_currentSet.open();
    qryPointSelect.open();
    m_studyTimeTab->showRunCount();
    m_menuTab->showBankCount(m_currentSet.questions().recordCount());
    m_pointsTab->showPointCount();
    m_historyTab->showNewest();
    m_menuTab->categoryTable().RefreshCategoryTable();
    m_menuTab->showToday(m_clock.today());
    refreshDueCount();
    m_rateViews.RefreshRateViews(RateViews::Form::StartUp);
    m_studyTimeTab->issueStudyMinutes();
    m_answerTab->showStartPosition();
}

// After an answer has been stored, the views that count answers follow, in this order.
void MainWindow::afterAnswer()
{
    m_historyTab->showNewest();
    m_rateViews.RefreshRateViews(RateViews::Form::AfterAnswer);
    m_menuTab->categoryTable().RefreshCategoryTable();
    refreshDueCount();
}

void MainWindow::connectMenu()
{
    connectActions<MainWindow>(this,
                               {
                                   {m_menu->actQuit, &MainWindow::quit},
                                   {m_menu->actRedoMisses, &MainWindow::redoMisses},
                                   {m_menu->actReviewDue, &MainWindow::startReview},
                                   {m_menu->actMockExam, &MainWindow::openMockExam},
                                   {m_menu->actSubjectB, &MainWindow::openSubjectB},
                                   {m_menu->actMockExamB, &MainWindow::openMockExamB},
                                   {m_menu->actKeyboardHelp, &MainWindow::showKeyboardHelp},
                                   {m_menu->actAbout, &MainWindow::showAbout},
                               },
                               m_dialogs);
    connectActions<RecordActions>(m_recordActions,
                                  {
                                      {m_menu->actBackupNow, &RecordActions::backUpNow},
                                      {m_menu->actRestore, &RecordActions::restore},
                                      {m_menu->actImportRecord, &RecordActions::importRecord},
                                      {m_menu->actExportRecord, &RecordActions::exportRecord},
                                  },
                                  m_dialogs);
    connectHandler(m_answerTab, &AnswerTab::setAnswered, this, &MainWindow::showSetSummary, m_dialogs);
    connect(&m_currentSet.questions(), &RowSet::currentRowChanged, this,
            [this] { m_menu->actRedoMisses->setEnabled(m_currentSet.questions().isOpen()); });
    m_menu->actRedoMisses->setEnabled(false);
    // Ctrl+1 … Ctrl+9, Ctrl+0: the ten tabs, from anywhere in the window.
    for (int i = 0; i < PageControl1->count(); ++i) {
        auto *key = new QShortcut(QKeySequence(Qt::CTRL | (i < 9 ? Qt::Key(Qt::Key_1 + i) : Qt::Key_0)), this);
        connect(key, &QShortcut::activated, this, [this, i] { PageControl1->setCurrentIndex(i); });
    }
}

void MainWindow::showTab(QWidget *tab)
{
    PageControl1->setCurrentWidget(tab);
}

void MainWindow::refreshDueCount()
{
    const qint64 due = ReviewSchedule::dueCount(m_db, m_clock.today());
    m_menu->showDueCount(due);
    m_menuTab->showDueCount(due);
}

void MainWindow::quit()
{
    close();
}

void MainWindow::redoMisses()
{
    const QList<SetResults::Answer> answers =
        SetResults::latestAnswers(m_db, m_currentSet.ids(), m_currentSet.startedAfterHistoryRow());
    QList<qint64> misses;
    for (const SetResults::Answer &a : answers)
        if (!a.right)
            misses << a.id;
    if (misses.isEmpty()) {
        m_dialogs.message(QStringLiteral("この問題セットで間違えた問題はありません。"));
        return;
    }
    selectQuestions(misses);
}

// A set of exactly these questions on 「問題と解答」, started as every selection is.
void MainWindow::selectQuestions(const QList<qint64> &ids)
{
    const BoundStatement set = SetResults::questionsInOrder(ids);
    m_currentSet.select(set.text, set.bindings);
    showTab(m_answerTab);
}

void MainWindow::openMockExam()
{
    if (!m_mockExam) {
        m_mockExam = new MockExamWindow(m_mockStore, m_db, m_dialogs, m_clock, this);
        connect(m_mockExam, &MockExamWindow::recorded, this, [this] { guarded(m_dialogs, [this] { afterAnswer(); }); });
        connect(m_mockExam, &MockExamWindow::redoRequested, this,
                [this](const QList<qint64> &ids) { guarded(m_dialogs, [&] { selectQuestions(ids); }); });
    }
    showMockExam(m_mockExam);
}

// 科目B answers live in tables of their own: the main window's views do not change.
void MainWindow::openMockExamB()
{
    if (!m_mockExamB)
        m_mockExamB = new MockExamWindow(m_mockStoreB, m_db, m_dialogs, m_clock, this);
    showMockExam(m_mockExamB);
}

void MainWindow::showMockExam(MockExamWindow *window)
{
    window->showStart();
    window->show();
    window->raise();
}

void MainWindow::openSubjectB()
{
    if (!m_subjectB) {
        m_subjectB = new SubjectBWindow(m_db, m_dialogs, m_clock, this);
        m_subjectB->showStart();
    }
    m_subjectB->show();
    m_subjectB->raise();
}

void MainWindow::startReview()
{
    const QDate today = m_clock.today();
    if (ReviewSchedule::dueCount(m_db, today) == 0) {
        const std::optional<QDate> next = ReviewSchedule::nextDueAfter(m_db, today);
        m_dialogs.message(
            next ? QStringLiteral("今日復習する問題はありません。次の復習は %1 です。")
                       .arg(LocaleText::dateSentence(*next))
                 : QStringLiteral("今日復習する問題はありません。問題に解答すると、復習の予定が立ちます。"));
        return;
    }
    const BoundStatement due = ReviewSchedule::dueQuestions(today);
    m_currentSet.select(due.text, due.bindings);
    showTab(m_answerTab);
}

void MainWindow::showKeyboardHelp()
{
    const QStringList rows{
        QStringLiteral("<tr><th colspan=2 align=left>「問題と解答」</th></tr>"),
        QStringLiteral("<tr><td>1 2 3 4 / a i u e</td><td>ア イ ウ エ を選ぶ</td></tr>"),
        QStringLiteral("<tr><td>Enter</td><td>解答（解答した後は 次問題）</td></tr>"),
        QStringLiteral("<tr><td>→ / ←</td><td>次問題 / 前の問題</td></tr>"),
        QStringLiteral("<tr><td>Home / End</td><td>最初の問題 / 最後の問題</td></tr>"),
        QStringLiteral("<tr><td>C</td><td>チェックをつける / チェックをはずす</td></tr>"),
        QStringLiteral("<tr><th colspan=2 align=left>科目B 演習・模擬試験</th></tr>"),
        QStringLiteral("<tr><td>1 … 9, 0</td><td>ア … コ を選ぶ（0 は10番目）</td></tr>"),
        QStringLiteral("<tr><td>Enter / → / ←</td><td>解答（解答した後は 次問題） / 次問題 / 前の問題</td></tr>"),
        QStringLiteral("<tr><td>→ / ← / Home / End</td><td>トレース: 進む / 戻る / 最初へ / 最後へ</td></tr>"),
        QStringLiteral("<tr><th colspan=2 align=left>どの画面でも</th></tr>"),
        QStringLiteral("<tr><td>Ctrl+1 … Ctrl+9, Ctrl+0</td><td>1番目 … 10番目のタブ</td></tr>"),
        QStringLiteral("<tr><td>Alt+D</td><td>選択中の問題を［問題と解答］画面に表示</td></tr>"),
        QStringLiteral("<tr><td>F1</td><td>キーボード操作（この一覧）</td></tr>"),
        QStringLiteral("<tr><td>Ctrl+Q</td><td>終了</td></tr>"),
    };
    m_dialogs.information(QStringLiteral("キーボード操作"),
                          QStringLiteral("<table cellspacing=6>%1</table>").arg(rows.join(QString())));
}

void MainWindow::showAbout()
{
    m_dialogs.information(
        QStringLiteral("Tessaly について"),
        QStringLiteral("<p><b>Tessaly %1</b><br>基本情報技術者試験の学習ソフト</p>"
                       "<p>学習データ: %2<br>保存場所: %3</p><p>Qt %4<br>SQLite %5</p>")
            .arg(QStringLiteral(TESSALY_VERSION), QDir::toNativeSeparators(m_dataPath).toHtmlEscaped(),
                 RecordPlace::describe(m_placeMode), QString::fromLatin1(qVersion()), StudyDatabase::engineVersion()));
}

void MainWindow::showSetSummary()
{
    auto *summary = new SetSummaryDialog(
        m_currentSet.questions().recordCount(),
        SetResults::latestAnswers(m_db, m_currentSet.ids(), m_currentSet.startedAfterHistoryRow()), this);
    connect(summary, &SetSummaryDialog::redoRequested, m_menu->actRedoMisses, &QAction::trigger);
    summary->show();
}

// Every normal end of the program comes here: closing the window, a log-out, a termination signal.
void MainWindow::FormClose()
{
    guarded(m_dialogs, [this] { m_runLog.complete(); });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

void MainWindow::PageControl1Change()
{
    m_answerTab->tabChanged();
}
