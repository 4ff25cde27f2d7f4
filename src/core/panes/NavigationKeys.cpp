/*
 * Holds two fixed sets of key codes, each built on its first call and then handed out by reference
 * without copying.
 */
#include "core/panes/NavigationKeys.h"

#include <Qt>

namespace tarnwick {

const QSet<int>& navigationKeyCodes()
{
    static const QSet<int> codes{Qt::Key_Down, Qt::Key_Up,     Qt::Key_Home,
                                 Qt::Key_End,  Qt::Key_PageUp, Qt::Key_PageDown};
    return codes;
}

const QSet<int>& horizontalArrowKeyCodes()
{
    static const QSet<int> codes{Qt::Key_Left, Qt::Key_Right};
    return codes;
}

} // namespace tarnwick
