#pragma once

#include <QLoggingCategory>

namespace tarnwick {

// Where the visual index writes the statements that failed.
Q_DECLARE_LOGGING_CATEGORY(lcVisualIndex)

} // namespace tarnwick
