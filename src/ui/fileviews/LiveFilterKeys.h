#pragma once

#include "core/panes/PaneSide.h"
#include "core/panes/TypeSelect.h"
#include "platform/time/Clock.h"

#include <memory>

class QKeyEvent;

namespace tarnwick {

class AppState;
class TabModel;

// The keys a file view takes from a user typing without a modifier: typed
// characters narrow the tab's listing (with the state's typingFilters on)
// or select the first item whose name starts with them, Escape clears the
// filter, "+" (also Shift and "=") and "-" open the pattern selection
// adding or removing, "*" inverts the selection. A view hands it the keys
// its own handlers let pass; the two never take the same key.
//
// Contract:
// - Nothing is taken: a repeat of a held key; while a text object (an
//   inline editor) has the focus or the tab edits a comment; with Ctrl, Alt,
//   Meta or the keypad held, or with Caps Lock on (capsLockOn, which
//   counts it off where the platform does not report it).
// - Escape is taken only while the tab has a filter, which it empties; it
//   leaves the type-select run alone.
// - "-" opens the pattern selection only while the filter is empty and no
//   type-select run is under way (its last character at most 1 second
//   ago on `clock`); otherwise it is an ordinary character.
// - An ordinary character is one letter or number of any script, ".", "_"
//   or "-"; anything else (Space, Return, Tab, arrows, "=") is not taken.
//   Every taken key but Escape makes the view's side the active one. In
//   type-select a character that extends no name starts a new run, and the
//   key is taken whether or not a name matched.
// - The pattern selection opens only where its sheet is built
//   (ToolViews::available); elsewhere the key beeps, taken all the same.
// Main thread; one per view, living as long as the view.
class LiveFilterKeys {
public:
    LiveFilterKeys(AppState& app, PaneSide side, std::shared_ptr<Clock> clock = Clock::system());

    // True when the key was taken (the view accepts it), false when it
    // passes on outward.
    bool handle(const QKeyEvent& event, TabModel& tab);

    const TypeSelect& typeSelect() const { return typeSelect_; }

private:
    double now() const;
    void activate();
    void selectByPattern(bool adding);

    AppState& app_;
    const PaneSide side_;
    std::shared_ptr<Clock> clock_;
    TypeSelect typeSelect_;
};

} // namespace tarnwick
