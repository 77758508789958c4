#include "app/UsageTab.h"

#include "ui_UsageTab.h"
#include "widgets/FormStyle.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

UsageTab::UsageTab(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::UsageTab>())
{
    ui->setupUi(this);
    applyFormStyle(this);
    ui->Label112->installEventFilter(this);
}

UsageTab::~UsageTab() = default;

bool UsageTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Label112 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label112Click(watched);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void UsageTab::Label112Click(QObject *sender)
{
    auto *label = qobject_cast<QLabel *>(sender);
    if (!label)
        return;
    // The system's handler may fail to open it; nothing is reported then.
    QDesktopServices::openUrl(QUrl(label->text()));
    QPalette p = ui->Label112->palette();
    p.setColor(QPalette::WindowText, QColor(128, 0, 128));
    ui->Label112->setPalette(p);
}
