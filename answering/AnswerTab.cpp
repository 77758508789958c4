#include "answering/AnswerTab.h"

#include "db/AnswerRecorder.h"
#include "db/Columns.h"
#include "db/CurrentSet.h"
#include "db/Marks.h"
#include "ui_AnswerTab.h"
#include "widgets/DrillKeys.h"
#include "widgets/FormStyle.h"
#include "widgets/Guard.h"

#include <QApplication>

namespace {
const QColor blue(0, 0, 255);
const QColor red(255, 0, 0);
const QColor navy(0, 0, 128);
}  // namespace

AnswerTab::AnswerTab(CurrentSet &set, AnswerRecorder &recorder, Dialogs &dialogs, const Clock &clock, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::AnswerTab>()), m_set(set), m_recorder(recorder), m_dialogs(dialogs),
      m_binder(set.questions())
{
    ui->setupUi(this);
    applyFormStyle(this);
    m_timer = new AnswerTimer(ui->edtTimer, clock, this);

    const struct {
        QWidget *widget;
        QString column;
    } fields[] = {
        {ui->dbeID, Columns::id},
        {ui->dbeExam_name, Columns::examName},
        {ui->dbeNumber, Columns::number},
        {ui->dbeKeyword, Columns::keyword},
        {ui->dbeCategory_main, Columns::categoryMain},
        {ui->dbeCategory_number, Columns::categoryNumber},
        {ui->dbeCategory, Columns::category},
        {ui->dbeCheck, Columns::checkMark},
        {ui->dbmQuest_state, Columns::questionText},
        {ui->dbiQuest_fig, Columns::questionFigure},
        {ui->dbmAnswer, Columns::choicesText},
        {ui->dbeCorrect, Columns::correct},
        {ui->dbmExplain_state, Columns::explanation},
        {ui->dbiExpain_fig, Columns::explanationFigure},
        {ui->dbmPoint, Columns::point},
    };
    for (const auto &field : fields)
        m_binder.bind(field.widget, field.column);
    m_binder.refresh();

    // The answer's texts are hidden by painting them in their background, the window colour.
    const QColor window = palette().color(QPalette::Window);
    for (QWidget *w : {static_cast<QWidget *>(ui->dbmExplain_state), static_cast<QWidget *>(ui->dbmPoint),
                       static_cast<QWidget *>(ui->dbeCorrect), static_cast<QWidget *>(ui->dbeCheck)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, window);
        w->setPalette(p);
    }
    ResetAnswerPanel();
    followCurrentQuestion();
    // 1–4 or a i u e choose; Enter answers, or moves on once answered; → ← Home End move; C marks.
    auto *keys = new DrillKeys(this, QStringLiteral("1234aiue"), 4, [this](int choice) {
        if (ui->cbxAns->isEnabled())
            ui->cbxAns->setCurrentIndex(choice);
    });
    keys->on({Qt::Key_Return, Qt::Key_Enter}, DrillKeys::pressFirstEnabled(ui->Button1, ui->Button2));
    keys->on({Qt::Key_Right}, DrillKeys::press(ui->Button2));
    keys->on({Qt::Key_Left}, DrillKeys::press(ui->Button3));
    keys->on({Qt::Key_Home}, DrillKeys::press(ui->Button4));
    keys->on({Qt::Key_End}, DrillKeys::press(ui->Button5));
    keys->on({Qt::Key_C},
             [this] { DrillKeys::press(ui->dbeCheck->text() == Marks::checked ? ui->Button12 : ui->Button11)(); });

    connectHandler(ui->Button1, &QPushButton::clicked, this, &AnswerTab::Button1Click, m_dialogs);
    connectHandler(ui->Button2, &QPushButton::clicked, this, &AnswerTab::Button2Click, m_dialogs);
    connectHandler(ui->Button3, &QPushButton::clicked, this, &AnswerTab::Button3Click, m_dialogs);
    connectHandler(ui->Button4, &QPushButton::clicked, this, &AnswerTab::Button4Click, m_dialogs);
    connectHandler(ui->Button5, &QPushButton::clicked, this, &AnswerTab::Button5Click, m_dialogs);
    connectHandler(ui->Button11, &QPushButton::clicked, this, &AnswerTab::Button11Click, m_dialogs);
    connectHandler(ui->Button12, &QPushButton::clicked, this, &AnswerTab::Button12Click, m_dialogs);
    connect(&set, &CurrentSet::selectionStarted, this, &AnswerTab::selectionStarted);
    connect(&set.questions(), &RowSet::currentRowChanged, this, &AnswerTab::followCurrentQuestion);
    connect(&set, &CurrentSet::singleQuestionShown, this, [this] { ui->Button2->setEnabled(false); });
    connect(&set, &CurrentSet::positionChanged, this,
            [this](int position) { ui->edtSnow->setText(QString::number(position)); });
}

AnswerTab::~AnswerTab() = default;

void AnswerTab::setTextColor(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Text, color);
    // A selection must not show hidden text either.
    p.setColor(QPalette::HighlightedText, color == p.color(QPalette::Base) ? p.color(QPalette::Highlight) : color);
    widget->setPalette(p);
}

void AnswerTab::ResetAnswerPanel()
{
    const QColor window = palette().color(QPalette::Window);
    setTextColor(ui->dbmExplain_state, window);
    setTextColor(ui->dbmPoint, window);
    ui->dbiExpain_fig->hide();
    ui->Button1->setEnabled(hasQuestion());
    ui->cbxAns->setEnabled(hasQuestion());
    ui->cbxAns->setCurrentIndex(-1);
    setTextColor(ui->dbeCorrect, window);
    ui->edtHantei->clear();
}

void AnswerTab::Button1Click()
{
    const QString choice = ui->cbxAns->currentText();
    if (choice.isEmpty()) {
        m_dialogs.message(QStringLiteral("解答が選択されていません"));
        return;
    }
    m_timer->stop();
    const QColor text = QApplication::palette().color(QPalette::Text);
    setTextColor(ui->dbmExplain_state, text);
    setTextColor(ui->dbmPoint, navy);
    ui->dbiExpain_fig->show();
    ui->Button1->setEnabled(false);
    ui->cbxAns->setEnabled(false);
    setTextColor(ui->dbeCorrect, text);

    const bool right = choice == ui->dbeCorrect->text();
    ui->edtHantei->setText(right ? Marks::right : Marks::wrong);
    setTextColor(ui->edtHantei, right ? blue : red);

    m_recorder.recordAnswer({ui->dbeID->text(), ui->dbeExam_name->text(), ui->dbeNumber->text(),
                             ui->dbeCategory->text(), ui->dbeCategory_number->text(), ui->dbeCategory_main->text(),
                             ui->dbeKeyword->text(), choice, ui->edtHantei->text(), ui->edtTimer->text()});
    if (m_afterAnswer)
        m_afterAnswer();
    const QuerySet &questions = m_set.questions();
    if (questions.currentRow() == questions.recordCount() - 1 && !m_set.isSingleQuestionShown())
        emit setAnswered();
}

void AnswerTab::Button11Click()
{
    ui->dbeCheck->setText(Marks::checked);
    m_recorder.recordCheckMark(ui->dbeID->text(), Marks::checked);
}

void AnswerTab::Button12Click()
{
    ui->dbeCheck->clear();
    m_recorder.recordCheckMark(ui->dbeID->text(), Marks::unchecked);
}

void AnswerTab::reopenQuestion()
{
    ResetAnswerPanel();
    ui->Button2->setEnabled(hasQuestion());
}

bool AnswerTab::hasQuestion() const
{
    return m_set.questions().currentRow() >= 0;
}

// An empty or closed set has no question to answer, mark, time or move through; a set that gets
// one again starts unanswered.
void AnswerTab::followCurrentQuestion()
{
    const bool present = hasQuestion();
    const bool appeared = present && !m_hadQuestion;
    m_hadQuestion = present;
    if (appeared)
        reopenQuestion();
    for (QWidget *control :
         std::initializer_list<QWidget *>{ui->Button3, ui->Button4, ui->Button5, ui->Button11, ui->Button12})
        control->setEnabled(present);
    if (present)
        return;
    m_timer->stop();
    ui->Button1->setEnabled(false);
    ui->Button2->setEnabled(false);
    ui->cbxAns->setEnabled(false);
    ui->cbxAns->setCurrentIndex(-1);
}

void AnswerTab::tabChanged()
{
    if (ui->Button1->isEnabled())
        m_timer->start();
}

void AnswerTab::showStartPosition()
{
    ui->edtSall->setText(QString::number(m_set.questions().recordCount()));
    m_set.setPosition(1);
}

void AnswerTab::selectionStarted(int recordCount)
{
    reopenQuestion();
    ui->edtSall->setText(QString::number(recordCount));
}

void AnswerTab::Button2Click()
{
    const QString noted = ui->dbeID->text();
    m_set.questions().next();
    m_timer->start();
    // "次問題" that stays on the same question has reached the end of the set.
    if (ui->dbeID->text() == noted) {
        m_timer->stop();
        ui->Button1->setEnabled(false);
        ui->Button2->setEnabled(false);
        return;
    }
    ResetAnswerPanel();
    m_set.setPosition(m_set.position() + 1);
}

void AnswerTab::Button3Click()
{
    reopenQuestion();
    m_set.questions().prior();
    m_timer->start();
    // Never below 1, also after "最後の問題" on an empty set.
    m_set.setPosition(qMax(1, m_set.position() - 1));
}

void AnswerTab::Button4Click()
{
    reopenQuestion();
    m_set.questions().first();
    m_timer->start();
    m_set.setPosition(1);
}

void AnswerTab::Button5Click()
{
    ResetAnswerPanel();
    ui->Button2->setEnabled(false);
    m_set.questions().last();
    m_timer->start();
    m_set.setPosition(m_set.questions().recordCount());
}
