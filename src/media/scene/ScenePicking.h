#pragma once

#include "media/scene/SceneCamera.h"
#include "media/scene/SceneGraph.h"

#include <memory>
#include <optional>
#include <vector>

namespace tarnwick {

// A scene flattened for pointing at: every shown geometry with its world
// transform and bounding sphere. Built once per scene; pure; any thread.
class ScenePicking {
public:
    struct Part {
        std::shared_ptr<const SceneGeometry> geometry;
        QMatrix4x4 world;
        // The sphere around the geometry's own box, in world space.
        QVector3D centre;
        float radius = 0;
    };

    explicit ScenePicking(const SceneGraph& scene);

    const std::vector<Part>& parts() const { return parts_; }

    // The nearest triangle in front of the ray's origin, with its part's
    // sphere; none over empty background.
    std::optional<SceneCameraControl::Hit> hit(const SceneRay& ray) const;

private:
    std::vector<Part> parts_;
};

} // namespace tarnwick
