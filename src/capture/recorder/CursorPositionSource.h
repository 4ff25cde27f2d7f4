#pragma once

#include "capture/studio/PointerSource.h"

namespace tarnwick {

// The pointer where the window system tells no more than its position
// (QCursor): no cursor image and no clicks. Main thread.
class CursorPositionSource final : public PointerSource {
public:
    QPointF position() override;
    std::optional<quint64> shapeKey() override { return std::nullopt; }
    std::optional<Image> shape() override { return std::nullopt; }
    void start(std::function<void()>) override {}
    void stop() override {}
};

} // namespace tarnwick
