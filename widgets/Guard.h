#pragma once

#include "core/AppError.h"
#include "widgets/Dialogs.h"

#include <QAction>
#include <QObject>
#include <exception>
#include <initializer_list>
#include <utility>

// Every handler is entered through here: a failure ends the handler at the failing step and its
// message goes to the error box. The steps already done stay done. False when it failed.
template <typename Handler>
bool guarded(Dialogs &dialogs, Handler &&handler)
{
    try {
        handler();
        return true;
    } catch (const AppError &e) {
        dialogs.error(e.message());
    } catch (const std::exception &e) {
        dialogs.error(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// Connects a signal to a handler that is entered through the guard: the only way handlers are
// connected, so that no new handler can forget it. A key, a button and a menu action that run one
// handler all come through here.
template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection connectHandler(Sender *sender, Signal signal, Receiver *receiver, void (Receiver::*handler)(),
                                       Dialogs &dialogs)
{
    return QObject::connect(sender, signal, receiver,
                            [receiver, handler, &dialogs] { guarded(dialogs, [&] { (receiver->*handler)(); }); });
}

// A table of menu actions and the handlers they run on one receiver, each through the guard.
template <typename Receiver>
void connectActions(Receiver *receiver, std::initializer_list<std::pair<QAction *, void (Receiver::*)()>> actions,
                    Dialogs &dialogs)
{
    for (const auto &[action, handler] : actions)
        connectHandler(action, &QAction::triggered, receiver, handler, dialogs);
}
