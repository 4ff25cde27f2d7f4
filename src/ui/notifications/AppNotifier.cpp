/*
 * Makes the one notifier on first use, shared by all callers.
 */
#include "ui/notifications/AppNotifier.h"

namespace tarnwick {

AppNotifier& AppNotifier::shared()
{
    static AppNotifier notifier;
    return notifier;
}

} // namespace tarnwick
