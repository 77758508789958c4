#include "widgets/Dialogs.h"

#include "widgets/GridView.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString title = QStringLiteral("Tessaly");

// Appears once the work has lasted half a second, keeps the window painted, and blocks every
// other input to it meanwhile, so nothing else starts in the middle of the work.
class DialogProgress : public Progress {
public:
    DialogProgress(QWidget *parent, const QString &label, bool cancellable)
        : m_parent(parent), m_label(label), m_cancellable(cancellable)
    {
        m_started.start();
        m_sinceUpdate.start();
    }

    bool advance(qint64 done, qint64 total) override
    {
        // A few updates a second are plenty; each one lets the window paint.
        if (m_sinceUpdate.elapsed() < 50)
            return !cancelled();
        m_sinceUpdate.restart();
        if (!m_dialog && m_started.elapsed() >= 500)
            show();
        if (m_dialog) {
            // Counts of a million rows and more: shown in per mille.
            m_dialog->setMaximum(total > 0 ? 1000 : 0);
            m_dialog->setValue(total > 0 ? int(done * 1000 / total) : 0);
        }
        // Until the dialog stands in front, no click may start other work in the middle of this one.
        QApplication::processEvents(m_dialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        return !cancelled();
    }

private:
    bool cancelled() const { return m_dialog && m_dialog->wasCanceled(); }

    // Modal, so that nothing else starts in the middle of the work.
    void show()
    {
        m_dialog = std::make_unique<QProgressDialog>(m_label, m_cancellable ? QStringLiteral("キャンセル") : QString(),
                                                     0, 0, m_parent);
        m_dialog->setObjectName(QStringLiteral("dlgProgress"));
        m_dialog->setWindowTitle(title);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_dialog->setMinimumDuration(0);
        if (!m_cancellable)
            m_dialog->setCancelButton(nullptr);
        m_dialog->show();
    }

    QWidget *m_parent;
    QString m_label;
    bool m_cancellable;
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_started;
    QElapsedTimer m_sinceUpdate;
};

}  // namespace

WidgetDialogs::WidgetDialogs(QWidget *parent) : m_parent(parent) {}

void WidgetDialogs::message(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, m_parent);
    box.exec();
}

void WidgetDialogs::error(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool WidgetDialogs::ask(const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void WidgetDialogs::information(const QString &boxTitle, const QString &richText)
{
    QMessageBox box(QMessageBox::Information, boxTitle, richText, QMessageBox::Ok, m_parent);
    box.setTextFormat(Qt::RichText);
    box.exec();
}

QString WidgetDialogs::saveFileName()
{
    // One dialog for both exports: it proposes the name last chosen by either.
    if (!m_saveDialog) {
        m_saveDialog = new QFileDialog(m_parent);
        m_saveDialog->setObjectName(QStringLiteral("SaveDialog1"));
        m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_saveDialog->setNameFilter(QStringLiteral("CSVファイル(*.csv)"));
        m_saveDialog->setDefaultSuffix(QStringLiteral("csv"));
        m_saveDialog->setOption(QFileDialog::DontConfirmOverwrite);
    }
    if (m_saveDialog->exec() != QDialog::Accepted || m_saveDialog->selectedFiles().isEmpty())
        return {};
    const QString chosen = m_saveDialog->selectedFiles().constFirst();
    m_saveDialog->selectFile(chosen);
    return chosen;
}

std::unique_ptr<Progress> WidgetDialogs::progress(const QString &label, bool cancellable)
{
    return std::make_unique<DialogProgress>(m_parent, label, cancellable);
}

QString WidgetDialogs::recordFileName(RecordFile use, const QString &suggested)
{
    const QString filter = QStringLiteral("学習記録(*.nx1)");
    if (use == RecordFile::Read)
        return QFileDialog::getOpenFileName(m_parent, QStringLiteral("取り込む学習記録"), QDir::homePath(), filter);
    return QFileDialog::getSaveFileName(m_parent, QStringLiteral("学習記録の書き出し先"),
                                        QDir::home().filePath(suggested), filter);
}

int WidgetDialogs::chooseRow(const QString &boxTitle, const QString &text, const QStringList &headers,
                             const QList<QStringList> &rows)
{
    QDialog dialog(m_parent);
    dialog.setObjectName(QStringLiteral("dlgChooseRow"));
    dialog.setWindowTitle(boxTitle);
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *table = new QTableWidget;
    table->setObjectName(QStringLiteral("tblChooseRow"));
    fillTextTable(table, headers, rows);
    table->selectRow(0);
    layout->addWidget(table);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);
    dialog.resize(480, 360);
    if (dialog.exec() != QDialog::Accepted || table->selectionModel()->selectedRows().isEmpty())
        return -1;
    return table->selectionModel()->selectedRows().constFirst().row();
}
