#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

// The menu bar above the tabs: ファイル, 学習 and ヘルプ with their actions, each under the object
// name that tests and scripts find it by. The main window connects them to its handlers.
class MainMenu : public QMenuBar {
    Q_OBJECT
public:
    explicit MainMenu(QWidget *parent = nullptr);

    QMenu *mnuFile;
    QMenu *mnuStudy;
    QMenu *mnuHelp;

    QAction *actBackupNow;
    QAction *actRestore;
    QAction *actImportRecord;
    QAction *actExportRecord;
    QAction *actQuit;
    QAction *actRedoMisses;
    QAction *actReviewDue;
    QAction *actMockExam;
    QAction *actSubjectB;
    QAction *actMockExamB;
    QAction *actKeyboardHelp;
    QAction *actAbout;

    // 「今日の復習 (12問)」
    void showDueCount(qint64 count);

private:
    QAction *addAction(QMenu *menu, const char *name, const QString &text, const QKeySequence &keys = {});
};
