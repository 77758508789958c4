#include "answering/AnswerKeys.h"

#include "db/Marks.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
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

bool pressIfEnabled(QPushButton *button)
{
    if (button->isEnabled())
        button->click();
    return true;
}

}  // namespace

AnswerKeys::AnswerKeys(QWidget *tab, const Controls &controls) : QObject(tab), m_controls(controls)
{
    setObjectName(QStringLiteral("answerKeys"));
    tab->installEventFilter(this);
    for (QWidget *child : tab->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool AnswerKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || editsText(watched))
        return false;
    return press(*static_cast<QKeyEvent *>(event));
}

bool AnswerKeys::press(const QKeyEvent &key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    static const QString choiceKeys = QStringLiteral("1234aiue");
    const QString text = key.text().toLower();
    if (text.size() == 1 && choiceKeys.contains(text)) {
        if (m_controls.choice->isEnabled())
            m_controls.choice->setCurrentIndex(int(choiceKeys.indexOf(text)) % 4);
        return true;
    }
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return pressIfEnabled(m_controls.answer->isEnabled() ? m_controls.answer : m_controls.next);
    case Qt::Key_Right:
        return pressIfEnabled(m_controls.next);
    case Qt::Key_Left:
        return pressIfEnabled(m_controls.previous);
    case Qt::Key_Home:
        return pressIfEnabled(m_controls.first);
    case Qt::Key_End:
        return pressIfEnabled(m_controls.last);
    case Qt::Key_C:
        return pressIfEnabled(m_controls.mark->text() == Marks::checked ? m_controls.uncheck : m_controls.check);
    default:
        return false;
    }
}
