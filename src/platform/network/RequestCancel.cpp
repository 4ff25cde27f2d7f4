/*
 * Latches the cancellation and announces it once; the flag is set before the signal, so slots
 * already see isCancelled() as true.
 */
#include "platform/network/RequestCancel.h"

#include "platform/text/Localization.h"

namespace tarnwick {

void RequestCancel::cancel()
{
    if (cancelled_)
        return;
    cancelled_ = true;
    Q_EMIT cancelled();
}

RequestCancelled::RequestCancelled()
    : Error(localized(QStringLiteral("The request was cancelled.")))
{
}

} // namespace tarnwick
