#pragma once

#include "db/SetResults.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

// How a set went, shown when its last question has been answered: answered, right, wrong, the
// rate, the average answer time against the exam's pace of 90 seconds, and the misses with their
// keywords, with a button that sets the misses again. It does not block the window.
class SetSummaryDialog : public QDialog {
    Q_OBJECT
public:
    SetSummaryDialog(int setSize, const QList<SetResults::Answer> &answers, QWidget *parent = nullptr);

signals:
    void redoRequested();
};
