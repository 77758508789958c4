#include "app/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {
const QString title = QStringLiteral("Tessaly");
}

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
