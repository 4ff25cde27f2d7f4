/*
 * Finds the nearest triangle a ray strikes in a scene. The constructor flattens the visible,
 * drawable nodes into parts, each with its geometry, world transform and a bounding sphere in
 * world space. A hit test rejects parts by their sphere, then takes the ray into the part's own
 * space and tries its triangles one by one. The parts are a snapshot: later changes to the scene's
 * nodes do not reach them.
 */
#include "media/scene/ScenePicking.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

// The distance along the ray to the triangle, or none (Möller–Trumbore;
// both faces count).
std::optional<float> crossing(const SceneRay& ray, QVector3D a, QVector3D b, QVector3D c)
{
    const QVector3D edge1 = b - a;
    const QVector3D edge2 = c - a;
    const QVector3D p = QVector3D::crossProduct(ray.direction, edge2);
    const float determinant = QVector3D::dotProduct(edge1, p);
    // Near zero when the ray runs parallel to the triangle's plane or the triangle has almost no
    // area; dividing by it would give meaningless distances.
    if (std::abs(determinant) < 1e-12f)
        return std::nullopt;
    const float inverse = 1.0f / determinant;
    const QVector3D s = ray.origin - a;
    // With v below, the hit's position along the two edges from `a`. It is inside when neither is
    // negative and their sum is at most 1.
    const float u = QVector3D::dotProduct(s, p) * inverse;
    if (u < 0 || u > 1)
        return std::nullopt;
    const QVector3D q = QVector3D::crossProduct(s, edge1);
    const float v = QVector3D::dotProduct(ray.direction, q) * inverse;
    if (v < 0 || u + v > 1)
        return std::nullopt;
    const float t = QVector3D::dotProduct(edge2, q) * inverse;
    return t > 0 ? std::optional(t) : std::nullopt;
}

// Whether the ray passes within the sphere, ahead of its origin or around it.
bool passes(const SceneRay& ray, QVector3D centre, float radius)
{
    const QVector3D toCentre = centre - ray.origin;
    const float along = QVector3D::dotProduct(toCentre, ray.direction);
    // Squared distance from the centre to the ray's line, which holds for a unit direction. With
    // the centre at (3, 0, 4) from the origin and the ray along Z, it is 25 − 16 = 9, so a radius
    // of 3 just passes.
    const float squared = toCentre.lengthSquared() - along * along;
    return squared <= radius * radius && (along >= 0 || toCentre.lengthSquared() <= radius * radius);
}

// The length of a column is the scale along that axis. Scales of 1, 1 and 3 give 3, so the sphere
// is sized for the longest stretch.
float largestScale(const QMatrix4x4& world)
{
    float largest = 0;
    for (int column = 0; column < 3; ++column)
        largest = std::max(largest, world.column(column).toVector3D().length());
    return largest;
}

} // namespace

ScenePicking::ScenePicking(const SceneGraph& scene)
{
    visitNodes(scene.root, [&](const SceneNode& node, const QMatrix4x4& world) {
        // Hiding acts on the node alone here; its children are visited and judged by their own
        // flag.
        if (node.hidden || !node.geometry || node.geometry->triangleCount() == 0)
            return;
        const auto box = node.geometry->localBounds();
        if (!box)
            return;
        const QVector3D centre = (box->first + box->second) / 2;
        const float radius = (box->second - box->first).length() / 2;
        // The shared pointer keeps the vertex data alive after the scene is gone. The smallest
        // radius keeps a box of no size from becoming a sphere that rays practically never meet.
        parts_.push_back({node.geometry, world, world.map(centre), std::max(radius * largestScale(world), 0.0001f)});
    });
}

std::optional<SceneCameraControl::Hit> ScenePicking::hit(const SceneRay& ray) const
{
    float nearest = std::numeric_limits<float>::infinity();
    std::optional<SceneCameraControl::Hit> found;
    for (const Part& part : parts_) {
        if (!passes(ray, part.centre, part.radius))
            continue;
        // Into the part's own space, where its positions are.
        const QMatrix4x4 toLocal = part.world.inverted();
        const QVector3D origin = toLocal.map(ray.origin);
        // Maps a second point and subtracts, so that the transform's translation cancels out of
        // the direction. Under a world scale of 2 the local direction is 0.5 long, and a triangle
        // 1 away locally gives t = 2, its world distance.
        const QVector3D ahead = toLocal.map(ray.origin + ray.direction);
        const SceneRay local{origin, ahead - origin};
        const std::vector<float>& positions = part.geometry->positions;
        const std::vector<std::uint32_t>& indices = part.geometry->indices;
        const std::size_t vertices = positions.size() / 3;
        for (std::size_t index = 0; index + 2 < indices.size(); index += 3) {
            const std::uint32_t i = indices[index], j = indices[index + 1], k = indices[index + 2];
            // The same rule as for the normals: a triangle with an index out of range is passed
            // over.
            if (i >= vertices || j >= vertices || k >= vertices)
                continue;
            const auto corner = [&](std::uint32_t at) {
                return QVector3D(positions[at * 3], positions[at * 3 + 1], positions[at * 3 + 2]);
            };
            // The local direction is not unit length, so t is the world
            // distance's multiple of one world ray length: comparable.
            const std::optional<float> t = crossing(local, corner(i), corner(j), corner(k));
            // Strictly nearer, so of two triangles at the same distance the first one met stays.
            if (t && *t < nearest) {
                nearest = *t;
                found = SceneCameraControl::Hit{ray.origin + ray.direction * *t, part.centre, part.radius};
            }
        }
    }
    return found;
}

} // namespace tarnwick
