#include "subjectb/SubjectBTraceDialog.h"

#include "ui_SubjectBTraceDialog.h"
#include "widgets/DrillKeys.h"
#include "widgets/FormStyle.h"

#include "pseudo/Error.h"
#include "pseudo/Interpreter.h"

namespace {

void addVariables(QTreeWidgetItem *parent, const QList<pseudo::VariableView> &variables)
{
    for (const pseudo::VariableView &variable : variables) {
        auto *item = new QTreeWidgetItem(parent, {variable.name, variable.text});
        QFont font = item->font(1);
        font.setBold(variable.changed);
        item->setFont(0, font);
        item->setFont(1, font);
        item->setToolTip(1, variable.text);
    }
}

}  // namespace

SubjectBTraceDialog::SubjectBTraceDialog(const QString &program, const QString &call, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::SubjectBTraceDialog>())
{
    ui->setupUi(this);
    ui->pgmTrace->setProgram(program);
    ui->lblTraceCall->setText(QStringLiteral("実行する呼び出し: %1").arg(call));
    try {
        m_trace = pseudo::Interpreter(program).trace(call);
    } catch (const pseudo::Error &e) {
        m_trace.error = e;
    }
    if (m_trace.error)
        ui->lblTraceError->setText(QStringLiteral("実行時のエラー（%1）").arg(m_trace.error->text()));
    else if (m_trace.truncated)
        ui->lblTraceError->setText(QStringLiteral("長い実行のため、最初の %1 ステップだけを記録しました。").arg(stepCount()));
    ui->lblTraceError->setVisible(!ui->lblTraceError->text().isEmpty());
    ui->sldTrace->setRange(0, qMax(0, stepCount() - 1));
    ui->treTraceVariables->header()->setStretchLastSection(true);
    ui->treTraceVariables->setColumnWidth(0, 160);

    connect(ui->sldTrace, &QSlider::valueChanged, this, &SubjectBTraceDialog::showStep);
    connect(ui->btnTraceFirst, &QPushButton::clicked, this, [this] { showStep(0); });
    connect(ui->btnTraceBack, &QPushButton::clicked, this, [this] { showStep(m_current - 1); });
    connect(ui->btnTraceStep, &QPushButton::clicked, this, [this] { showStep(m_current + 1); });
    connect(ui->btnTraceEnd, &QPushButton::clicked, this, [this] { showStep(stepCount() - 1); });
    connect(ui->btnTraceClose, &QPushButton::clicked, this, &QDialog::accept);
    for (QPushButton *button : {ui->btnTraceFirst, ui->btnTraceBack, ui->btnTraceStep, ui->btnTraceEnd})
        button->setAutoDefault(false);
    ui->btnTraceClose->setDefault(true);
    auto *keys = new DrillKeys(this, QString(), 0, {});
    keys->on({Qt::Key_Right}, DrillKeys::press(ui->btnTraceStep));
    keys->on({Qt::Key_Left}, DrillKeys::press(ui->btnTraceBack));
    keys->on({Qt::Key_Home}, DrillKeys::press(ui->btnTraceFirst));
    keys->on({Qt::Key_End}, DrillKeys::press(ui->btnTraceEnd));
    resizeWithinScreen(this, size());
    showStep(0);
}

SubjectBTraceDialog::~SubjectBTraceDialog() = default;

void SubjectBTraceDialog::showStep(int index)
{
    if (stepCount() == 0 || index < 0 || index >= stepCount()) {
        ui->lblTraceStep->setText(QStringLiteral("ステップ 0 / 0"));
        for (QPushButton *button : {ui->btnTraceFirst, ui->btnTraceBack, ui->btnTraceStep, ui->btnTraceEnd})
            button->setEnabled(stepCount() > 0 && m_current >= 0);
        return;
    }
    m_current = index;
    const pseudo::Step &step = m_trace.steps[index];
    ui->pgmTrace->markLine(step.line);
    ui->treTraceVariables->clear();
    for (const pseudo::FrameView &frame : step.stack) {
        auto *item = new QTreeWidgetItem(ui->treTraceVariables, {frame.function});
        addVariables(item, frame.variables);
    }
    if (!step.globals.isEmpty()) {
        auto *item = new QTreeWidgetItem(ui->treTraceVariables, {QStringLiteral("大域変数")});
        addVariables(item, step.globals);
    }
    ui->treTraceVariables->expandAll();
    ui->txtTraceOutput->setPlainText(step.output.join(QLatin1Char('\n')));
    ui->lblTraceStep->setText(QStringLiteral("ステップ %1 / %2（%3行目）").arg(index + 1).arg(stepCount()).arg(step.line));
    ui->btnTraceFirst->setEnabled(index > 0);
    ui->btnTraceBack->setEnabled(index > 0);
    ui->btnTraceStep->setEnabled(index + 1 < stepCount());
    ui->btnTraceEnd->setEnabled(index + 1 < stepCount());
    const QSignalBlocker quiet(ui->sldTrace);
    ui->sldTrace->setValue(index);
}
