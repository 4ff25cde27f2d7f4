#pragma once

#include "media/scene/SceneGraph.h"

#include <QMatrix4x4>
#include <QPointF>
#include <QSizeF>
#include <QVector3D>

#include <optional>

// The viewpoint of the 3-D preview and the moves the user makes with it,
// as pure functions on a camera value, so that every rule is exact and
// testable without drawing. Single-precision vectors like the scene's;
// factors are reckoned in double precision first. Any thread.
namespace tarnwick {

struct SceneCamera {
    static constexpr float kFieldOfView = 40;

    QVector3D position{0, 0, 1};
    // The point the camera looks at and orbits around.
    QVector3D target{0, 0, 0};
    // Vertical, in degrees.
    float fieldOfView = kFieldOfView;

    bool operator==(const SceneCamera&) const = default;

    // World to camera space, with the world's Y axis up.
    QMatrix4x4 view() const;
    // Camera to clip space for a view `aspect` wide per unit high, its depth
    // range fitted around `radius` of the scene about the target.
    QMatrix4x4 projection(float aspect, float radius) const;
};

// A line from a point, along a unit direction.
struct SceneRay {
    QVector3D origin;
    QVector3D direction;
};

namespace SceneCameraControl {

// The direction from the scene's centre towards a framing camera,
// (0.6, 0.45, 1) normalised.
QVector3D framingDirection();

// The whole box in view: looking at its centre from 0.85 × radius ÷
// sin(20°) along framingDirection(), radius half the box's diagonal and at
// least 0.001; field of view 40°.
SceneCamera framed(const SceneBounds& bounds);

// The factor a zoom by `amount` scales distances to the anchor by:
// exp(−0.01 × amount), in double precision, then single.
float zoomFactor(double amount);

// The camera and its target moved towards `anchor` by zoomFactor(amount);
// unchanged when the camera stands within 0.000001 of the anchor.
SceneCamera zoomed(const SceneCamera& camera, double amount, QVector3D anchor);

// The zoom amount of a wheel turn: a precise (pixel) delta as it is, a
// notched one (120 to the notch) as notches × 10; negated when the device
// inverts. 0 means no zoom.
double wheelAmount(QPoint angleDelta, QPoint pixelDelta, bool inverted);

// The zoom amount of a pinch of `magnification`: × 250.
double pinchAmount(double magnification);

// The ray from the camera through `point` of a view of `size` (top left
// origin).
SceneRay ray(const SceneCamera& camera, QPointF point, QSizeF size);

// What a ray hit: the point on the nearest triangle, and the bounding
// sphere of the part that holds it, in world space.
struct Hit {
    QVector3D point;
    QVector3D sphereCentre;
    // The part's own radius times its largest scale, at least 0.0001.
    float sphereRadius = 0;
};

// The camera flown to a hit part: a part small against its distance (0.35
// × distance > radius) is framed by its sphere at 1.1 × the distance where
// the sphere fills the field of view; a large near one is approached two
// thirds of the way to the hit point. The camera keeps its side of the new
// target; standing on it, the camera stays as it is.
SceneCamera flownTo(const SceneCamera& camera, const Hit& hit);

// The camera turned about its target: `yaw` degrees about the world's Y
// axis, `pitch` degrees about its own horizontal axis, never over the pole.
SceneCamera orbited(const SceneCamera& camera, float yaw, float pitch);

} // namespace SceneCameraControl
} // namespace tarnwick
