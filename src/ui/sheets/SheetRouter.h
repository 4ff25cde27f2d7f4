#pragma once

#include "core/panes/SheetKind.h"

#include <QWidget>

namespace tarnwick {

class AppState;

// Turns the state's sheet kind into the view the window's overlay shows:
// one table from kind to the builder of its view. A kind whose view is not
// built yet has no row (README.md in this folder lists them); commands that
// would open it ask ToolViews::available and stay disabled.
//
// Contract: every call builds a fresh view (nothing of a closed sheet
// survives); none for a kind without a view. The view finds the state and
// its dismiss action in its environment (SheetDismissKey). Main thread.
namespace SheetRouter {

QWidget* sheetContent(SheetKind kind, AppState& app);

} // namespace SheetRouter

namespace ToolViews {

// Whether the kind's view, as a sheet or as a tool tab, is built: the one
// test every command that opens a tool or sheet asks.
bool available(SheetKind kind);

} // namespace ToolViews

} // namespace tarnwick
