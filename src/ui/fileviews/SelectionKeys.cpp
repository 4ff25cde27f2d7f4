/*
 * Turns plain Space, Return and Enter presses into commands on the tab's selection; a false answer
 * leaves the key to the caller.
 */
#include "ui/fileviews/SelectionKeys.h"

#include "core/panes/TabModel.h"
#include "state/AppState.h"
#include "state/opening/OpeningCommands.h"
#include "state/selection/SelectionCommands.h"
#include "ui/kit/TextControls.h"

#include <QApplication>
#include <QKeyEvent>

namespace tarnwick::SelectionKeys {

bool typingElsewhere(const TabModel& tab)
{
    return isTextObject(QApplication::focusWidget()) || tab.fields().editingComment();
}

bool handle(AppState& app, TabModel& tab, PaneSide side, const QKeyEvent& event)
{
    // Qt::KeypadModifier is not in the mask, so Enter on the numeric keypad, which Qt reports with
    // it, still counts as unmodified.
    constexpr Qt::KeyboardModifiers kModifiers =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event.isAutoRepeat() || (event.modifiers() & kModifiers) || typingElsewhere(tab))
        return false;
    switch (event.key()) {
    case Qt::Key_Space: return app.selection().spaceAction(tab, side);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (tab.selection().isEmpty())
            return false;
        app.setActiveSide(side);
        // The URLs are copied into a list of their own, so the call does not depend on the tab's
        // selection staying unchanged.
        app.opening().openSelection(QList<QUrl>(tab.selection().cbegin(), tab.selection().cend()), true);
        return true;
    default: return false;
    }
}

} // namespace tarnwick::SelectionKeys
