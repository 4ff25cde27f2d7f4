#pragma once

#include <QIcon>

namespace tarnwick {

// The program's own icon, drawn from the SVG built into the program, for
// every window the program opens (the desktop entry names the same icon,
// installed in the hicolor sizes). Main thread.
QIcon programIcon();

} // namespace tarnwick
