#pragma once

#include "ui/theme/SegmentedChoice.h"

namespace tarnwick {

class Defaults;

// The day calendar's size as three segments, Short, Medium and Long, over
// the stored "sidebarCalendarSize" (a text naming no size shows Short).
// Choosing one stores its word, which every day calendar follows at once;
// a change stored elsewhere shows at once. Main thread.
class CalendarSizePicker : public SegmentedChoice {
    Q_OBJECT
public:
    explicit CalendarSizePicker(Defaults& defaults, QWidget* parent = nullptr);
};

} // namespace tarnwick
