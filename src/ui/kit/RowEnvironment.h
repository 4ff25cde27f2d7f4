#pragma once

#include "core/panes/PaneFocus.h"
#include "core/theme/ListScale.h"

#include <QColor>

class QWidget;

// What a list hands down to the cells of its rows through ViewEnvironment:
// whether a cell's row is selected, the focus flag of its pane and the
// list's scale. Cells read them into one RowContext per paint.
namespace tarnwick {

struct RowSelectedKey {
    static constexpr const char* name = "rowSelected";
    using Value = bool;
    static Value defaultValue() { return false; }
};

// The pane's flag; outside any pane the shared flag that is always on, so
// such a cell draws as in a focused pane.
struct PaneFocusKey {
    static constexpr const char* name = "paneFocus";
    using Value = const PaneFocus*;
    static Value defaultValue() { return &PaneFocus::shared(); }
};

struct ListScaleKey {
    static constexpr const char* name = "listScale";
    using Value = ListScale;
    static Value defaultValue() { return {}; }
};

// One row as its cells see it, and the inks of its text. Main thread.
struct RowContext {
    bool selected = false;
    const PaneFocus* focus = &PaneFocus::shared();
    ListScale scale;

    // The three values as they reach `cell`.
    static RowContext of(const QWidget& cell);
    // A row drawn by a list's delegate: its selection is the row's own, the
    // rest as they reach the list.
    static RowContext of(const QWidget& list, bool selected);

    // Selected in the pane that has the focus; the focus is asked only for
    // a selected row.
    bool active() const { return selected && focus->isOn(); }
    // The colour of the row's text: the selection text in the active pane's
    // selection, else the dim or the normal file text.
    QColor textInk(bool dim) const;
    // The colour of a file name: never dim.
    QColor nameInk() const { return textInk(false); }
};

} // namespace tarnwick
