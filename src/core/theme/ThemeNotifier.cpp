/*
 * Holds the one notifier, created on the first shared() call.
 */
#include "core/theme/ThemeNotifier.h"

namespace tarnwick {

ThemeNotifier& ThemeNotifier::shared()
{
    static ThemeNotifier notifier;
    return notifier;
}

} // namespace tarnwick
