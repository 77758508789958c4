#pragma once

#include "widgets/Dialogs.h"
#include "core/AppError.h"

#include <exception>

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
