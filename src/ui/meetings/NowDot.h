#pragma once

#include "ui/kit/ColorDot.h"

namespace tarnwick {

// The node of the row that marks the present: an 8-point disc in the
// sidebar's accent. Main thread.
class NowDot : public ColorDot {
    Q_OBJECT
public:
    static constexpr int kSide = 8;

    explicit NowDot(QWidget* parent = nullptr);
};

} // namespace tarnwick
