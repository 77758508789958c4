#include "app/MainMenu.h"

#include <QMenu>

MainMenu::MainMenu(QWidget *parent) : QMenuBar(parent)
{
    setObjectName(QStringLiteral("MainMenu"));
    mnuFile = QMenuBar::addMenu(QStringLiteral("ファイル(&F)"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuStudy = QMenuBar::addMenu(QStringLiteral("学習(&S)"));
    mnuStudy->setObjectName(QStringLiteral("mnuStudy"));
    mnuHelp = QMenuBar::addMenu(QStringLiteral("ヘルプ(&H)"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));

    actBackupNow = addAction(mnuFile, "actBackupNow", QStringLiteral("今すぐバックアップ"));
    actRestore = addAction(mnuFile, "actRestore", QStringLiteral("バックアップから復元…"));
    mnuFile->addSeparator();
    actImportRecord = addAction(mnuFile, "actImportRecord", QStringLiteral("別のPCの学習記録を取り込む…"));
    actExportRecord = addAction(mnuFile, "actExportRecord", QStringLiteral("学習記録を書き出す…"));
    mnuFile->addSeparator();
    actQuit = addAction(mnuFile, "actQuit", QStringLiteral("終了"), QKeySequence(QStringLiteral("Ctrl+Q")));
    actRedoMisses = addAction(mnuStudy, "actRedoMisses", QStringLiteral("この問題セットの間違いをやり直す"));
    actReviewDue = addAction(mnuStudy, "actReviewDue", QString());
    showDueCount(0);
    mnuStudy->addSeparator();
    actMockExam = addAction(mnuStudy, "actMockExam", QStringLiteral("模擬試験…"));
    mnuStudy->addSeparator();
    actSubjectB = addAction(mnuStudy, "actSubjectB", QStringLiteral("科目B 演習…"));
    actMockExamB = addAction(mnuStudy, "actMockExamB", QStringLiteral("科目B 模擬試験…"));
    actKeyboardHelp = addAction(mnuHelp, "actKeyboardHelp", QStringLiteral("キーボード操作"), QKeySequence(Qt::Key_F1));
    actAbout = addAction(mnuHelp, "actAbout", QStringLiteral("Tessaly について"));
}

QAction *MainMenu::addAction(QMenu *menu, const char *name, const QString &text, const QKeySequence &keys)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    return action;
}

void MainMenu::showDueCount(qint64 count)
{
    actReviewDue->setText(QStringLiteral("今日の復習 (%1問)").arg(count));
}
