#pragma once

namespace tarnwick::Theme {

// Whether the program is drawn dark. Qt has no colour that follows the
// drawing appearance, so one app-wide flag stands for it: the window code
// sets it when it applies the appearance mode, and every adaptive colour is
// resolved against it when painted. Safe to read and write on any thread.
bool isDark();
void setDark(bool dark);

} // namespace tarnwick::Theme
