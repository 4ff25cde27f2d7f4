#pragma once

#include "core/theme/ThemeColor.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

// Where a colour well gets the colour the user picks. The program's opens
// the desktop's colour dialog window-modal (open(), never exec()) without
// an alpha channel; tests pass a scripted one.
//
// Contract: `picked` runs on the main thread once per colour the user
// settles on, never after the dialog was cancelled; the well may be gone by
// then, so the caller guards what it captures.
class ColorChooser {
public:
    using Picked = std::function<void(const QColor&)>;

    virtual ~ColorChooser();
    virtual void choose(const QColor& initial, QWidget* over, Picked picked) = 0;

    static std::shared_ptr<ColorChooser> dialog();

    // The theme colour of a picked colour: its sRGB channels times 255,
    // rounded halves away from zero and each clamped to one byte; none for
    // an invalid colour.
    static std::optional<ThemeColor> themeColor(const QColor& colour);
};

} // namespace tarnwick
