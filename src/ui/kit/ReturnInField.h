#pragma once

#include <functional>

class QLineEdit;

namespace tarnwick {

// Makes Return (and Enter) in the field the field's own: `action` runs and
// the key reaches neither the window's shortcuts nor a default button that
// would do something else (stop a running search, press another button).
// The filter lives as long as the field. Main thread.
void onReturnInField(QLineEdit& field, std::function<void()> action);

} // namespace tarnwick
