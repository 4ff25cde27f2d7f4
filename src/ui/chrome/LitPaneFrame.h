#pragma once

#include <QRectF>

#include <optional>

// The frame of the lit (active) pane in the coordinates of the main
// window's content, its frame under the menu bar (points, origin top left,
// as `mapTo` that frame gives them), for the parts
// drawn apart from the window body that follow the light, such as the
// title strip. None at start. Storing a value that differs from the stored
// one (another rectangle, or present against absent) announces it through
// AppNotifier::glassFocusLightChanged; storing an equal value only stores
// it. Main thread only.
namespace tarnwick::LitPaneFrame {

std::optional<QRectF> current();
void set(const std::optional<QRectF>& frame);

} // namespace tarnwick::LitPaneFrame
