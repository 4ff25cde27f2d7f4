/*
 * Sorts a key press through a chain of early exits: refusals first, then Escape, the pattern keys,
 * and last the characters that feed the filter or the type-select run. The order matters, since
 * "-" is both a pattern key and a name character. The tab's filter and the time of the last typed
 * character decide which of the two it is.
 */
#include "ui/fileviews/LiveFilterKeys.h"

#include "core/panes/TabModel.h"
#include "platform/sound/SystemBeep.h"
#include "state/AppState.h"
#include "state/selection/SelectionCommands.h"
#include "ui/kit/CapsLock.h"
#include "ui/kit/TextControls.h"
#include "ui/sheets/SheetRouter.h"

#include <QApplication>
#include <QKeyEvent>

#include <chrono>

namespace tarnwick {
namespace {

// A run of type-select characters ends after this many seconds without one.
constexpr double kRunPause = 1.0;

// Shift is not among them, so capital letters and a shifted "+" still get through.
constexpr Qt::KeyboardModifiers kRefusedModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier;

bool isNameCharacter(const QString& text)
{
    // Counting code points instead of UTF-16 units lets a letter stored as a surrogate pair pass
    // as one character; a letter followed by a separate combining mark counts as two and is
    // refused.
    const QList<uint> characters = text.toUcs4();
    if (characters.size() != 1)
        return false;
    const char32_t character = characters.first();
    return QChar::isLetterOrNumber(character) || character == U'.' || character == U'_' || character == U'-';
}

} // namespace

LiveFilterKeys::LiveFilterKeys(AppState& app, PaneSide side, std::shared_ptr<Clock> clock)
    : app_(app), side_(side), clock_(std::move(clock))
{
}

double LiveFilterKeys::now() const
{
    return std::chrono::duration<double>(clock_->now()).count();
}

void LiveFilterKeys::activate()
{
    if (app_.activeSide() != side_)
        app_.setActiveSide(side_);
}

void LiveFilterKeys::selectByPattern(bool adding)
{
    // The selection command is given neither side nor tab, so the pane is made active before it
    // runs.
    activate();
    if (ToolViews::available(SheetKind::advancedSelect))
        app_.selection().selectByPattern(adding);
    else
        systemBeep();
}

bool LiveFilterKeys::handle(const QKeyEvent& event, TabModel& tab)
{
    if (event.isAutoRepeat())
        return false;
    if (isTextObject(QApplication::focusWidget()) || tab.fields().editingComment())
        return false;
    if ((event.modifiers() & kRefusedModifiers) || capsLockOn(event))
        return false;

    if (event.key() == Qt::Key_Escape) {
        if (tab.filter().isEmpty())
            return false;
        tab.setFilter(QString());
        return true;
    }
    const QString character = event.text();
    // The text is compared, not the key code, so "+" works wherever the layout puts it. The second
    // test covers events whose text stays "=" under Shift alone.
    if (character == u'+' || (character == u'=' && event.modifiers() == Qt::ShiftModifier)) {
        selectByPattern(true);
        return true;
    }
    if (character == u'*') {
        activate();
        app_.selection().invertSelection();
        return true;
    }
    const double at = now();
    // With the last character at 10.0 s, a "-" at 11.0 s still continues the run, while one at
    // 11.5 s opens the pattern selection.
    const bool running = !typeSelect_.typed.isEmpty() && at - typeSelect_.last <= kRunPause;
    // This has to come before the name character test, which accepts "-" as well.
    if (character == u'-' && tab.filter().isEmpty() && !running) {
        selectByPattern(false);
        return true;
    }
    if (!isNameCharacter(character))
        return false;
    activate();
    if (app_.typingFilters())
        tab.setFilter(tab.filter() + character);
    else
        typeSelect_.step(character, tab, at);
    return true;
}

} // namespace tarnwick
