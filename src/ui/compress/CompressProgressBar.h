#pragma once

#include "ui/kit/ToolProgressBar.h"

#include <functional>

namespace tarnwick {

// The compress tool's progress: the tools' bar in the signal orange, or in
// the colour `fill` gives at each paint, asking for 220 points of width.
// Main thread.
class CompressProgressBar : public ToolProgressBar {
    Q_OBJECT
public:
    explicit CompressProgressBar(std::function<QColor()> fill = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {220, kHeight}; }
};

} // namespace tarnwick
