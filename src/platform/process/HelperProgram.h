#pragma once

#include <QString>

namespace tarnwick {

// The absolute path of one of the application's own helper programs
// ("tarnwick-thumbnailer") or modules ("libtarnwick_pages.so"): beside the running program when it is there,
// else in the build's helper folder (tests run from elsewhere).
QString helperProgram(const QString& name);

} // namespace tarnwick
