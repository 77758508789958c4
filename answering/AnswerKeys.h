#pragma once

#include <QObject>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QWidget;

// Drilling from the keyboard on 「問題と解答」: 1–4 or a i u e choose ア–エ, Enter answers (or moves
// on once answered), → ← Home End move, C sets or removes the check mark. Each key presses its
// button, so the same handler runs through the same guard, and a key whose button is disabled does
// nothing. Keys are taken whatever control of the tab has the focus, except where they would edit
// text.
class AnswerKeys : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QComboBox *choice;
        QPushButton *answer, *next, *previous, *first, *last, *check, *uncheck;
        QLineEdit *mark;
    };
    AnswerKeys(QWidget *tab, const Controls &controls);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool press(const QKeyEvent &key);

    Controls m_controls;
};
