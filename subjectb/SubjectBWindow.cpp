#include "subjectb/SubjectBWindow.h"

#include "core/Clock.h"
#include "db/Marks.h"
#include "subjectb/SubjectBTraceDialog.h"
#include "ui_SubjectBWindow.h"
#include "widgets/DrillKeys.h"
#include "widgets/FormStyle.h"
#include "widgets/Guard.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace {

const QStringList &labels = Marks::subjectBChoices;

enum FilterItem { AllItem, TopicItem, UnansweredItem, WrongLastItem, RandomItem };
constexpr int randomCount = 10;

QString listText(const SubjectBStore::Listed &q)
{
    return QStringLiteral("%1  %2%3")
        .arg(q.id)
        .arg(q.keyword, q.lastJudgement.isEmpty() ? QString() : QStringLiteral("  ") + q.lastJudgement);
}

}  // namespace

SubjectBWindow::SubjectBWindow(StudyDatabase &db, Dialogs &dialogs, const Clock &clock, QWidget *parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::SubjectBWindow>()), m_db(db), m_dialogs(dialogs),
      m_clock(clock)
{
    ui->setupUi(this);
    ui->cbxSubjectBTopic->addItems(SubjectBStore::topics());
    ui->splSubjectB->setStretchFactor(1, 1);
    ui->splSubjectBText->setSizes({110, 420});

    auto *group = new QButtonGroup(this);
    auto *grid = static_cast<QGridLayout *>(ui->grpSubjectBChoices->layout());
    for (int i = 0; i < labels.size(); ++i) {
        auto *choice = new QRadioButton(ui->grpSubjectBChoices);
        choice->setObjectName(QStringLiteral("rbSubjectBChoice%1").arg(i + 1));
        grid->addWidget(choice, i / 2, i % 2);
        group->addButton(choice, i);
        m_choices << choice;
    }

    connect(ui->cbxSubjectBFilter, &QComboBox::currentIndexChanged, this,
            [this](int item) { ui->cbxSubjectBTopic->setEnabled(item == TopicItem); });
    connect(ui->lstSubjectB, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_current)
            guarded(m_dialogs, [&] { showQuestion(row); });
    });
    const struct {
        QPushButton *button;
        void (SubjectBWindow::*handler)();
    } handlers[] = {
        {ui->btnSubjectBSelect, &SubjectBWindow::selectSet},
        {ui->btnSubjectBAnswer, &SubjectBWindow::answer},
        {ui->btnSubjectBPrev, &SubjectBWindow::previousQuestion},
        {ui->btnSubjectBNext, &SubjectBWindow::nextQuestion},
        {ui->btnTrace, &SubjectBWindow::openTrace},
    };
    for (const auto &h : handlers)
        connectHandler(h.button, &QPushButton::clicked, this, h.handler, m_dialogs);

    // Keys as on 「問題と解答」: digits choose (0 for the tenth), Enter answers and then goes on.
    auto *keys = new DrillKeys(this, QStringLiteral("1234567890"), 10, [this](int choice) { this->choose(choice); });
    keys->on({Qt::Key_Return, Qt::Key_Enter}, DrillKeys::pressFirstEnabled(ui->btnSubjectBAnswer, ui->btnSubjectBNext));
    keys->on({Qt::Key_Right}, DrillKeys::press(ui->btnSubjectBNext));
    keys->on({Qt::Key_Left}, DrillKeys::press(ui->btnSubjectBPrev));
    resizeWithinScreen(this, {1180, 820});
}

SubjectBWindow::~SubjectBWindow() = default;

void SubjectBWindow::showStart()
{
    ui->cbxSubjectBFilter->setCurrentIndex(AllItem);
    selectSet();
}

void SubjectBWindow::selectSet()
{
    const int item = ui->cbxSubjectBFilter->currentIndex();
    static const SubjectBStore::Filter filters[] = {SubjectBStore::Filter::All, SubjectBStore::Filter::Topic,
                                                    SubjectBStore::Filter::Unanswered, SubjectBStore::Filter::WrongLast,
                                                    SubjectBStore::Filter::Random};
    m_set = SubjectBStore::select(m_db, filters[item], ui->cbxSubjectBTopic->currentText(), randomCount);
    m_current = -1;
    {
        const QSignalBlocker quiet(ui->lstSubjectB);
        ui->lstSubjectB->clear();
        for (const SubjectBStore::Listed &q : m_set)
            ui->lstSubjectB->addItem(listText(q));
    }
    if (m_set.isEmpty()) {
        ui->lblSubjectBPosition->setText(QStringLiteral("0 問"));
        ui->lblSubjectBHeading->clear();
        ui->txtSubjectBQuestion->clear();
        ui->pgmSubjectB->setProgram(QString());
        ui->txtSubjectBExplanation->clear();
        ui->lblSubjectBJudgement->clear();
        for (QRadioButton *choice : m_choices)
            choice->hide();
        for (QPushButton *button : {ui->btnSubjectBAnswer, ui->btnSubjectBPrev, ui->btnSubjectBNext, ui->btnTrace})
            button->setEnabled(false);
        m_dialogs.message(QStringLiteral("条件に合う科目Bの問題はありません。"));
        return;
    }
    showQuestion(0);
}

void SubjectBWindow::showQuestion(int index)
{
    m_question = SubjectBStore::question(m_db, m_set[index].id);
    m_current = index;
    m_answered = false;
    {
        const QSignalBlocker quiet(ui->lstSubjectB);
        ui->lstSubjectB->setCurrentRow(index);
    }
    ui->lblSubjectBPosition->setText(QStringLiteral("%1 / %2").arg(index + 1).arg(m_set.size()));
    ui->lblSubjectBHeading->setText(
        QStringLiteral("問 %1　%2 ― %3").arg(m_question.id).arg(m_question.topic, m_question.keyword));
    ui->txtSubjectBQuestion->setPlainText(m_question.question);
    ui->pgmSubjectB->setProgram(m_question.program);
    ui->pgmSubjectB->setVisible(!m_question.program.isEmpty());
    auto *group = m_choices.first()->group();
    group->setExclusive(false);
    for (int i = 0; i < m_choices.size(); ++i) {
        m_choices[i]->setChecked(false);
        m_choices[i]->setEnabled(true);
        m_choices[i]->setVisible(i < m_question.choices.size());
        if (i < m_question.choices.size())
            m_choices[i]->setText(QStringLiteral("%1　%2").arg(labels[i], m_question.choices[i]));
    }
    group->setExclusive(true);
    ui->lblSubjectBJudgement->clear();
    ui->txtSubjectBExplanation->clear();
    ui->txtSubjectBExplanation->hide();
    ui->btnSubjectBAnswer->setEnabled(true);
    ui->btnTrace->setEnabled(false);
    ui->btnSubjectBPrev->setEnabled(index > 0);
    ui->btnSubjectBNext->setEnabled(index + 1 < m_set.size());
    m_shownAtMs = m_clock.steadyMs();
}

void SubjectBWindow::choose(int choice)
{
    if (m_current >= 0 && !m_answered && choice < m_question.choices.size())
        m_choices[choice]->setChecked(true);
}

int SubjectBWindow::chosen() const
{
    return m_choices.first()->group()->checkedId();
}

void SubjectBWindow::answer()
{
    const int choice = chosen();
    if (choice < 0) {
        m_dialogs.message(QStringLiteral("解答を選んでください。"));
        return;
    }
    const bool right = choice == m_question.correct;
    SubjectBStore::recordAnswer(m_db, m_question.id, choice, right, m_clock.steadyMs() - m_shownAtMs, m_clock.now());
    m_answered = true;
    showJudgement(right);
    refreshListEntry(m_current, right ? Marks::right : Marks::wrong);
}

void SubjectBWindow::showJudgement(bool right)
{
    ui->lblSubjectBJudgement->setText(right ? Marks::right : Marks::wrong);
    ui->lblSubjectBJudgement->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: bold; color: %1")
                                                .arg(right ? QStringLiteral("#0050c0") : QStringLiteral("#c00000")));
    for (QRadioButton *choice : m_choices)
        choice->setEnabled(false);
    ui->txtSubjectBExplanation->setPlainText(
        QStringLiteral("正解: %1\n\n%2\n\n【ポイント】%3")
            .arg(labels[m_question.correct], m_question.explanation, m_question.point));
    ui->txtSubjectBExplanation->show();
    ui->btnSubjectBAnswer->setEnabled(false);
    ui->btnTrace->setEnabled(!m_question.traceProgram.isEmpty());
}

void SubjectBWindow::refreshListEntry(int index, const QString &judgement)
{
    m_set[index].lastJudgement = judgement;
    ui->lstSubjectB->item(index)->setText(listText(m_set[index]));
}

void SubjectBWindow::previousQuestion()
{
    if (m_current > 0)
        showQuestion(m_current - 1);
}

void SubjectBWindow::nextQuestion()
{
    if (m_current + 1 < m_set.size())
        showQuestion(m_current + 1);
}

void SubjectBWindow::openTrace()
{
    SubjectBTraceDialog trace(m_question.traceProgram, m_question.traceCall, this);
    trace.exec();
}
