#pragma once

#include "ui/kit/ToolProgressBar.h"

namespace tarnwick {

// The compress tool's progress: the tools' bar in the signal orange,
// asking for 220 points of width. Main thread.
class CompressProgressBar : public ToolProgressBar {
    Q_OBJECT
public:
    explicit CompressProgressBar(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {220, kHeight}; }
};

} // namespace tarnwick
