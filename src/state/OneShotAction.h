#pragma once

#include "state/AppNotice.h"

#include <QString>

#include <functional>

namespace tarnwick {

// A notice button whose `run` acts on the first press only: an undo is
// spent once it ran, however often the notice offers it again.
AppNotice::Action oneShotAction(QString title, std::function<void()> run);

} // namespace tarnwick
