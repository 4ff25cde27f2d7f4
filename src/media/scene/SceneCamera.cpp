/*
 * Computes a camera's matrices and the moves that turn one camera value into the next. A move
 * takes a camera and returns a changed copy, so the caller holds the current one and calls share
 * no state. Wheel and pinch input are first brought to one zoom amount, which zoomed() turns into
 * a scale through zoomFactor(). A point of the view becomes a world-space line through ray(), and
 * a Hit on the scene is what flownTo() starts from.
 */
#include "media/scene/SceneCamera.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace tarnwick {

QMatrix4x4 SceneCamera::view() const
{
    QMatrix4x4 matrix;
    // Left unnormalised: its cross product with Y has the squared length x² + z², so the other up
    // direction takes over once camera and target differ sideways by 0.000001 or less.
    QVector3D forward = target - position;
    // Looking straight up or down, Y cannot be the up direction.
    const QVector3D up = QVector3D::crossProduct(forward, QVector3D(0, 1, 0)).lengthSquared() > 1e-12f
        ? QVector3D(0, 1, 0)
        : QVector3D(0, 0, -1);
    matrix.lookAt(position, target, up);
    return matrix;
}

QMatrix4x4 SceneCamera::projection(float aspect, float radius) const
{
    const float distance = (target - position).length();
    const float reach = std::max(radius, 0.001f);
    const float farPlane = std::max(distance + reach * 4, 0.01f);
    // Positive even with the camera inside the scene, and at least a ten-thousandth of the far
    // plane to keep depth precision. Distance 10 and radius 1 give 6 to 14; distance 2 gives
    // 0.0006 to 6.
    const float nearPlane = std::max(farPlane / 10000, std::max(distance - reach * 4, farPlane / 10000));
    QMatrix4x4 matrix;
    matrix.perspective(fieldOfView, aspect > 0 ? aspect : 1, nearPlane, farPlane);
    return matrix;
}

namespace SceneCameraControl {

QVector3D framingDirection()
{
    return QVector3D(0.6f, 0.45f, 1.0f).normalized();
}

SceneCamera framed(const SceneBounds& bounds)
{
    const QVector3D centre = (bounds.minimum + bounds.maximum) / 2;
    const float radius = std::max(0.001f, (bounds.maximum - bounds.minimum).length() / 2);
    SceneCamera camera;
    camera.fieldOfView = SceneCamera::kFieldOfView;
    const float distance = float(0.85 * radius / std::sin(qDegreesToRadians(double(camera.fieldOfView)) / 2));
    camera.target = centre;
    camera.position = centre + framingDirection() * distance;
    return camera;
}

float zoomFactor(double amount)
{
    return float(std::exp(-0.01 * amount));
}

SceneCamera zoomed(const SceneCamera& camera, double amount, QVector3D anchor)
{
    if ((camera.position - anchor).length() <= 0.000001f)
        return camera;
    const float factor = zoomFactor(amount);
    SceneCamera moved = camera;
    moved.position = anchor + (camera.position - anchor) * factor;
    // Scaling both points by one factor keeps the viewing direction, so the anchor stays at the
    // same place in the picture.
    moved.target = anchor + (camera.target - anchor) * factor;
    return moved;
}

double wheelAmount(QPoint angleDelta, QPoint pixelDelta, bool inverted)
{
    const double amount = !pixelDelta.isNull() ? double(pixelDelta.y()) : double(angleDelta.y()) / 120.0 * 10.0;
    return inverted ? -amount : amount;
}

double pinchAmount(double magnification)
{
    return magnification * 250.0;
}

SceneRay ray(const SceneCamera& camera, QPointF point, QSizeF size)
{
    const double width = std::max(size.width(), 1.0);
    const double height = std::max(size.height(), 1.0);
    // From the pixel to −1 … 1 across the view, Y up.
    const float x = float(2.0 * point.x() / width - 1.0);
    const float y = float(1.0 - 2.0 * point.y() / height);
    const float tangent = float(std::tan(qDegreesToRadians(double(camera.fieldOfView)) / 2));
    const float aspect = float(width / height);
    const QMatrix4x4 toWorld = camera.view().inverted();
    // The camera looks along −Z, so at depth 1 the view reaches `tangent` up and `tangent` ×
    // aspect sideways. mapVector turns the direction without adding the camera's position.
    const QVector3D direction = toWorld.mapVector(QVector3D(x * tangent * aspect, y * tangent, -1)).normalized();
    return {camera.position, direction};
}

SceneCamera flownTo(const SceneCamera& camera, const Hit& hit)
{
    const float half = float(qDegreesToRadians(double(camera.fieldOfView)) * 0.5);
    const float distance = (camera.position - hit.point).length();
    QVector3D target;
    float length = 0;
    // At distance 10 a radius of 1 is small (3.5 > 1) and the camera ends about 3.2 from the
    // centre; at distance 3 a radius of 2 is large, and it ends 1 from the hit point.
    if (0.35f * distance > hit.sphereRadius) {
        target = hit.sphereCentre;
        length = hit.sphereRadius / std::sin(half) * 1.1f;
    } else {
        target = hit.point;
        length = distance / 3;
    }
    const QVector3D towards = camera.position - target;
    // Standing on the new target there is no side to keep: the camera
    // stays as it is, looking the way it did.
    if (towards.lengthSquared() <= 1e-12f)
        return camera;
    SceneCamera flown = camera;
    flown.target = target;
    flown.position = target + towards.normalized() * length;
    return flown;
}

SceneCamera orbited(const SceneCamera& camera, float yaw, float pitch)
{
    const QVector3D offset = camera.position - camera.target;
    const float distance = offset.length();
    if (distance <= 0)
        return camera;
    const QVector3D direction = offset / distance;
    // Kept off the poles, where the turntable's axis would flip.
    const float elevation = std::asin(std::clamp(direction.y(), -1.0f, 1.0f));
    const float limit = qDegreesToRadians(89.0f);
    const float turned = std::clamp(elevation + qDegreesToRadians(pitch), -limit, limit);
    // Heading 0 is +Z, so a camera there turned by a yaw of 90 goes to −X.
    const float heading = std::atan2(direction.x(), direction.z()) - qDegreesToRadians(yaw);
    const QVector3D moved(std::cos(turned) * std::sin(heading), std::sin(turned), std::cos(turned) * std::cos(heading));
    SceneCamera orbiting = camera;
    orbiting.position = camera.target + moved * distance;
    return orbiting;
}

} // namespace SceneCameraControl
} // namespace tarnwick
