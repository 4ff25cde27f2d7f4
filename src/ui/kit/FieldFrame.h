#pragma once

class QWidget;

namespace tarnwick {

// The rounded frame of the sheets' text fields, filled with the elevated
// surface and stroked in the theme's stroke, over the whole of `widget`.
void paintFieldFrame(QWidget& widget);

} // namespace tarnwick
