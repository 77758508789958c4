#include "widgets/DrillKeys.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool editsText(QObject *widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return !line->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (auto *rich = qobject_cast<QTextEdit *>(widget))
        return !rich->isReadOnly();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->isEditable();
    return qobject_cast<QAbstractSpinBox *>(widget) != nullptr;
}

}  // namespace

DrillKeys::DrillKeys(QWidget *page, const QString &choiceKeys, int choices, std::function<void(int)> choose)
    : QObject(page), m_choiceKeys(choiceKeys), m_choices(choices), m_choose(std::move(choose))
{
    setObjectName(QStringLiteral("drillKeys"));
    page->installEventFilter(this);
    for (QWidget *child : page->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void DrillKeys::on(std::initializer_list<Qt::Key> keys, std::function<void()> action)
{
    for (Qt::Key key : keys)
        m_actions.insert(key, action);
}

std::function<void()> DrillKeys::press(QAbstractButton *button)
{
    return [button] {
        if (button->isEnabled())
            button->click();
    };
}

std::function<void()> DrillKeys::pressFirstEnabled(QAbstractButton *first, QAbstractButton *otherwise)
{
    return [first, otherwise] { press(first->isEnabled() ? first : otherwise)(); };
}

bool DrillKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || editsText(watched))
        return false;
    return take(*static_cast<QKeyEvent *>(event));
}

bool DrillKeys::take(const QKeyEvent &key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text().toLower();
    if (text.size() == 1 && m_choiceKeys.contains(text)) {
        m_choose(int(m_choiceKeys.indexOf(text)) % m_choices);
        return true;
    }
    const auto action = m_actions.constFind(key.key());
    if (action == m_actions.constEnd())
        return false;
    (*action)();
    return true;
}
