#pragma once

#include <QLoggingCategory>

namespace tarnwick {

// Where the search by picture writes the timings of its stages.
Q_DECLARE_LOGGING_CATEGORY(lcVisualSearch)

} // namespace tarnwick
