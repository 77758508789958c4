#pragma once

#include <QHash>
#include <QObject>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QKeyEvent;
class QWidget;

// Drilling from the keyboard: keys that choose an answer and keys that press a page's buttons,
// taken whatever control of the page has the focus, except where the key would edit text. A key
// that presses a button clicks it, so the same handler runs through the same guard, and a
// disabled button does nothing.
class DrillKeys : public QObject {
    Q_OBJECT
public:
    // The character at position i of choiceKeys chooses answer i modulo choices ("1234aiue", 4).
    DrillKeys(QWidget *page, const QString &choiceKeys, int choices, std::function<void(int)> choose);

    void on(std::initializer_list<Qt::Key> keys, std::function<void()> action);
    // An action that presses the button when it is enabled.
    static std::function<void()> press(QAbstractButton *button);
    // An action that presses the first of the buttons that is enabled (Enter: answer, else go on).
    static std::function<void()> pressFirstEnabled(QAbstractButton *first, QAbstractButton *otherwise);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool take(const QKeyEvent &key);

    QString m_choiceKeys;
    int m_choices;
    std::function<void(int)> m_choose;
    QHash<int, std::function<void()>> m_actions;
};
