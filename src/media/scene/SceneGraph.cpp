/*
 * Builds, alters and measures the node tree that stands for a 3-D file. Mesh arrays become shared
 * geometries with normals, and tessellated spheres and cones become the shapes hung on marker and
 * camera nodes. Whatever needs world transforms goes through one walk with its own stack, which
 * multiplies each node's transform onto its parent's. Nodes live by value inside their parents'
 * child lists, so adding a child can move its siblings and leave pointers to them stale; the order
 * of work in the shape-adding code follows from this.
 */
#include "media/scene/SceneGraph.h"

#include "platform/system/FreshMemory.h"
#include "platform/threads/SideBySide.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace tarnwick {
namespace {

// Does no range check, so the caller compares the index with the vertex count first. The index is
// widened before the multiplication because three times a large 32-bit index would wrap.
QVector3D vertex(const std::vector<float>& positions, std::uint32_t index)
{
    return {positions[3 * size_t(index)], positions[3 * size_t(index) + 1], positions[3 * size_t(index) + 2]};
}

std::shared_ptr<const SceneMaterial> shapeMaterial(SceneColour diffuse, bool wireframe)
{
    auto material = std::make_shared<SceneMaterial>();
    material->lighting = SceneMaterial::Lighting::constant;
    material->diffuse = diffuse;
    material->wireframe = wireframe;
    // Edges of the far side are seen through a wire frame, so its faces count from behind too.
    material->doubleSided = wireframe;
    return material;
}

// A sphere of rings of latitude and `segments` meridians.
std::shared_ptr<const SceneGeometry> sphere(float radius, int segments)
{
    auto geometry = std::make_shared<SceneGeometry>();
    // At least two rings, so that there is a row of points between the poles. With 8 segments
    // there are 4 rings: 5 rows of 9 points, 45 vertices and 64 triangles.
    const int rings = std::max(2, segments / 2);
    for (int ring = 0; ring <= rings; ++ring) {
        const double polar = M_PI * ring / rings;
        // The last meridian repeats the position of the first, which gives segments + 1 points a
        // row. The index formula below counts on that row length.
        for (int meridian = 0; meridian <= segments; ++meridian) {
            const double azimuth = 2 * M_PI * meridian / segments;
            const QVector3D normal(float(std::sin(polar) * std::cos(azimuth)), float(std::cos(polar)),
                                   float(std::sin(polar) * std::sin(azimuth)));
            const QVector3D point = normal * radius;
            geometry->positions.insert(geometry->positions.end(), {point.x(), point.y(), point.z()});
            geometry->normals.insert(geometry->normals.end(), {normal.x(), normal.y(), normal.z()});
        }
    }
    const auto at = [&](int ring, int meridian) { return std::uint32_t(ring * (segments + 1) + meridian); };
    for (int ring = 0; ring < rings; ++ring) {
        for (int meridian = 0; meridian < segments; ++meridian) {
            // Two triangles for each patch between neighbouring rings and meridians. In the rows
            // that touch a pole one of the two shrinks to practically no area, as a whole row of
            // points falls together there.
            geometry->indices.insert(geometry->indices.end(), {at(ring, meridian), at(ring + 1, meridian),
                                                               at(ring, meridian + 1)});
            geometry->indices.insert(geometry->indices.end(), {at(ring, meridian + 1), at(ring + 1, meridian),
                                                               at(ring + 1, meridian + 1)});
        }
    }
    geometry->material = shapeMaterial({{0.9f, 0.9f, 0.9f, 1}, SceneColour::Space::sRGB}, false);
    geometry->shape = SceneShape{SceneShape::Kind::sphere, radius, segments, 0, 0, 0};
    return geometry;
}

// An open cone around +Y, centred on its origin: `bottomRadius` at −h/2,
// `topRadius` at +h/2.
std::shared_ptr<const SceneGeometry> cone(float topRadius, float bottomRadius, float height)
{
    constexpr int kSides = 24;
    auto geometry = std::make_shared<SceneGeometry>();
    // Each step adds a bottom point and then a top point, so bottoms have even indices and tops
    // odd ones. The 25th pair repeats the first and closes the ring: 50 vertices.
    for (int side = 0; side <= kSides; ++side) {
        const double azimuth = 2 * M_PI * side / kSides;
        const auto c = float(std::cos(azimuth));
        const auto s = float(std::sin(azimuth));
        geometry->positions.insert(geometry->positions.end(),
                                   {bottomRadius * c, -height / 2, bottomRadius * s, topRadius * c, height / 2,
                                    topRadius * s});
    }
    for (int side = 0; side < kSides; ++side) {
        const auto bottom = std::uint32_t(2 * side);
        // For side 0 the triangles are 0, 1, 2 and 2, 1, 3. Side 23 ends on the repeated pair 48,
        // 49, so no index has to wrap round.
        geometry->indices.insert(geometry->indices.end(), {bottom, bottom + 1, bottom + 2, bottom + 2, bottom + 1,
                                                           bottom + 3});
    }
    // With a bottom radius of 0 the first triangle of each side has no area and adds nothing.
    // Vertex 0 is used by such a triangle alone, so it gets the fallback normal (0, 1, 0).
    geometry->normals = smoothNormals(geometry->positions, geometry->indices);
    geometry->material = shapeMaterial({{1, 0.31f, 0.09f, 1}, SceneColour::Space::sRGB}, true);
    SceneShape shape;
    shape.kind = SceneShape::Kind::cone;
    shape.topRadius = topRadius;
    shape.bottomRadius = bottomRadius;
    shape.height = height;
    geometry->shape = shape;
    return geometry;
}

// visitNodes over nodes that the visit may also change.
template <typename Node, typename Visit>
void walk(Node& top, Visit visit)
{
    // Each entry pairs a node with its finished world transform, so a node's parent need not be
    // looked up again. The addresses point into child lists, so a visit must not resize a list
    // whose nodes are still waiting here.
    std::vector<std::pair<Node*, QMatrix4x4>> pending{{&top, top.localTransform()}};
    while (!pending.empty()) {
        // Copied out, not referenced, because the next line destroys the entry.
        auto [node, world] = pending.back();
        pending.pop_back();
        visit(*node, world);
        // Pushed in reverse so that the first child is popped first. The list is read after the
        // visit, so children the visit added are walked as well.
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
            pending.emplace_back(&*child, world * child->localTransform());
    }
}

} // namespace

std::optional<std::pair<QVector3D, QVector3D>> SceneGeometry::localBounds() const
{
    // Fewer than three floats hold no vertex. The loop below likewise leaves out an incomplete
    // vertex at the end.
    if (positions.size() < 3)
        return std::nullopt;
    QVector3D low(positions[0], positions[1], positions[2]);
    QVector3D high = low;
    for (size_t at = 3; at + 2 < positions.size(); at += 3) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], positions[at + axis]);
            high[axis] = std::max(high[axis], positions[at + axis]);
        }
    }
    return std::pair{low, high};
}

SceneNode::~SceneNode()
{
    // The descendants go into one list on the heap, so the depth of the tree costs memory there
    // and not stack frames.
    std::vector<SceneNode> pending = std::move(children);
    while (!pending.empty()) {
        SceneNode last = std::move(pending.back());
        pending.pop_back();
        // The children leave the node before it goes out of scope, so its own destructor finds an
        // empty list and the nesting stops there. Growing the list moves nodes without copying
        // subtrees, because the move constructor is noexcept.
        for (SceneNode& child : last.children)
            pending.push_back(std::move(child));
        last.children.clear();
    }
}

QMatrix4x4 SceneNode::localTransform() const
{
    if (matrix)
        return *matrix;
    QMatrix4x4 transform;
    // Each call multiplies on the right, so a point is scaled first, then rotated, then
    // translated. With scale 2 and translation (1, 0, 0), the point (1, 0, 0) lands on (3, 0, 0).
    transform.translate(translation);
    transform.rotate(rotation);
    transform.scale(scale);
    return transform;
}

std::vector<float> smoothNormals(const std::vector<float>& positions, const std::vector<std::uint32_t>& indices)
{
    // The sums are made where the normals go, in memory faulted in side by
    // side first: a mesh holds millions of vertices.
    const size_t count = positions.size() / 3;
    std::vector<float> normals;
    // Reserved before the room is faulted in, so that the resize afterwards fills this same memory
    // and does not allocate anew.
    normals.reserve(count * 3);
    faultInRoom(normals);
    normals.resize(count * 3, 0.0f);
    const auto add = [&](std::uint32_t index, const QVector3D& face) {
        float* const sum = &normals[3 * size_t(index)];
        sum[0] += face.x();
        sum[1] += face.y();
        sum[2] += face.z();
    };
    // The triangles one after another on this thread: each sum adds its
    // triangles in their order, so the normals never depend on the threads.
    for (size_t at = 0; at + 2 < indices.size(); at += 3) {
        const std::uint32_t a = indices[at], b = indices[at + 1], c = indices[at + 2];
        // One bad index drops the whole triangle from the sums, since its corners would be read
        // past the end of the positions.
        if (a >= count || b >= count || c >= count)
            continue;
        const QVector3D pa = vertex(positions, a);
        // The length of the cross product is twice the triangle's area, which makes the weighting.
        // Corners (0, 0, 0), (2, 0, 0) and (0, 2, 0) give (0, 0, 4) for an area of 2.
        const QVector3D face = QVector3D::crossProduct(vertex(positions, b) - pa, vertex(positions, c) - pa);
        add(a, face);
        add(b, face);
        add(c, face);
    }
    // Runs once the sums are complete. A block reads and writes just its own vertices, so the
    // split into blocks cannot change the result.
    inBlocksSideBySide(count, 1 << 16, [&](size_t first, size_t last) {
        for (size_t index = first; index < last; ++index) {
            float* const at = &normals[3 * index];
            const QVector3D sum(at[0], at[1], at[2]);
            const float length = sum.length();
            // A sum whose length is infinite or not a number takes the fallback as well, so no
            // such value gets into the normals through the division.
            const QVector3D normal = length > 0 && std::isfinite(length) ? sum / length : QVector3D(0, 1, 0);
            at[0] = normal.x();
            at[1] = normal.y();
            at[2] = normal.z();
        }
    });
    return normals;
}

std::shared_ptr<const SceneGeometry> meshGeometry(const std::vector<QVector3D>& positions,
                                                  std::vector<std::uint32_t> indices)
{
    std::vector<float> flat;
    flat.reserve(positions.size() * 3);
    for (const QVector3D& point : positions)
        flat.insert(flat.end(), {point.x(), point.y(), point.z()});
    return meshGeometry(std::move(flat), std::move(indices));
}

std::shared_ptr<const SceneGeometry> meshGeometry(std::vector<float> positions, std::vector<std::uint32_t> indices)
{
    auto geometry = std::make_shared<SceneGeometry>();
    // Cuts an incomplete vertex off the end: 10 floats become 9. The normals then match the
    // positions one for one.
    positions.resize(positions.size() - positions.size() % 3);
    geometry->positions = std::move(positions);
    indices.resize(indices.size() - indices.size() % 3);
    // Must come before the indices are moved away on the next line. Triangles with an index out of
    // range are skipped for the normals but stay in the geometry's indices.
    geometry->normals = smoothNormals(geometry->positions, indices);
    geometry->indices = std::move(indices);
    geometry->material = plainMeshMaterial();
    return geometry;
}

std::shared_ptr<const SceneMaterial> plainMeshMaterial()
{
    // Made on the first call, once even if several threads arrive together, and then shared by the
    // meshes that use it.
    static const std::shared_ptr<const SceneMaterial> material = [] {
        auto made = std::make_shared<SceneMaterial>();
        made->diffuse = {{0.78f, 0.78f, 0.78f, 1}, SceneColour::Space::sRGB};
        made->specular = SceneColour{{0.25f, 0.25f, 0.25f, 1}, SceneColour::Space::sRGB};
        made->doubleSided = true;
        return made;
    }();
    return material;
}

QQuaternion rotationBetween(QVector3D from, QVector3D to)
{
    // Equals the cosine of the angle only because both vectors are unit length.
    const float cosine = QVector3D::dotProduct(from, to);
    if (cosine < -0.999999f) {
        // Nearly opposite vectors leave the axis open, so one perpendicular to `from` is made with
        // the X axis, or with Y when `from` itself lies along X. From (0, 1, 0) to (0, -1, 0) the
        // axis is (0, 0, 1).
        QVector3D axis = QVector3D::crossProduct(QVector3D(1, 0, 0), from);
        if (axis.lengthSquared() < 1e-12f)
            axis = QVector3D::crossProduct(QVector3D(0, 1, 0), from);
        return QQuaternion::fromAxisAndAngle(axis.normalized(), 180);
    }
    return QQuaternion::rotationTo(from, to);
}

void addMarkerAndCameraShapes(SceneGraph& scene, const std::vector<SceneNode*>& markers,
                              const std::vector<SceneNode*>& cameras, QVector3D direction)
{
    if (markers.empty() && cameras.empty())
        return;
    // Sets make the test for each node of the tree quick and absorb repeats: a node listed twice
    // as a marker gets one sphere. A node in both lists gets both shapes.
    const std::unordered_set<const SceneNode*> markerSet(markers.begin(), markers.end());
    const std::unordered_set<const SceneNode*> cameraSet(cameras.begin(), cameras.end());
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    QVector3D low(kInfinity, kInfinity, kInfinity);
    QVector3D high(-kInfinity, -kInfinity, -kInfinity);
    // The given nodes in the tree, parents before their children.
    std::vector<SceneNode*> inTree;
    // This pass only collects addresses and positions. A shape added here could move nodes whose
    // addresses are already in the list.
    walk(scene.root, [&](SceneNode& node, const QMatrix4x4& world) {
        if (!markerSet.contains(&node) && !cameraSet.contains(&node))
            return;
        inTree.push_back(&node);
        const QVector3D position = world.column(3).toVector3D();
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], position[axis]);
            high[axis] = std::max(high[axis], position[axis]);
        }
    });
    // If none of the given nodes is in the tree, `low` is still infinite and the spread counts as
    // 0, so r is 0.01. A diagonal of 10 gives r = 0.06.
    const float spread = std::isfinite(low.x()) ? (high - low).length() : 0;
    const float r = std::max(0.01f, 0.006f * spread);

    const auto sphereShape = markers.empty() ? nullptr : sphere(r, 8);
    const auto coneShape = cameras.empty() ? nullptr : cone(4 * r, 0, 8 * r);
    const QVector3D along = direction.normalized();
    const auto addShapes = [&](SceneNode* node) {
        if (markerSet.contains(node)) {
            SceneNode child;
            child.name = kMarkerShapeName;
            child.geometry = sphereShape;
            node->children.push_back(std::move(child));
        }
        if (cameraSet.contains(node)) {
            SceneNode child;
            child.name = kCameraShapeName;
            child.geometry = coneShape;
            child.rotation = rotationBetween(QVector3D(0, 1, 0), along);
            // The cone's point is at −4r on its own axis, since its height of 8r is centred on the
            // origin. The shift of 4r brings the point to the node's origin and the open end to
            // 8r.
            child.translation = along * (4 * r);
            node->children.push_back(std::move(child));
        }
    };
    // Children first: a shape added to a node may move that node's child
    // list, and with it every given node below it, but never a node above
    // or beside it.
    for (auto node = inTree.rbegin(); node != inTree.rend(); ++node)
        addShapes(*node);
    // Nodes outside the scene's tree get their shapes too, each once.
    std::unordered_set<const SceneNode*> done(inTree.begin(), inTree.end());
    for (const auto* list : {&markers, &cameras}) {
        for (SceneNode* node : *list) {
            // Skips nodes handled above and repeats across the lists. Addresses from the tree may
            // be stale by now, but they are merely compared here and not followed.
            if (done.insert(node).second)
                addShapes(node);
        }
    }
}

void visitNodes(const SceneNode& top, const std::function<void(const SceneNode&, const QMatrix4x4&)>& visit)
{
    walk(top, visit);
}

void applyZUp(SceneGraph& scene)
{
    SceneNode turn;
    turn.name = kZUpNodeName;
    turn.rotation = kZUpTurn;
    // Moving the list hands over its storage, so pointers to the former top-level nodes stay
    // valid. The turn takes (0, 0, 1) to (0, 1, 0).
    turn.children = std::move(scene.root.children);
    scene.root.children.clear();
    scene.root.children.push_back(std::move(turn));
}

SceneCounts sceneCounts(const SceneGraph& scene)
{
    SceneCounts counts;
    // Figures are per use, not per mesh: a 12-triangle geometry shared by two nodes counts as 2
    // objects and 24 triangles. Hidden nodes are counted too.
    visitNodes(scene.root, [&](const SceneNode& node, const QMatrix4x4&) {
        if (!node.geometry)
            return;
        if (node.name == kMarkerShapeName) {
            ++counts.locators;
        } else if (node.name == kCameraShapeName) {
            ++counts.cameras;
        } else {
            ++counts.objects;
            counts.vertices += node.geometry->vertexCount();
            counts.triangles += node.geometry->triangleCount();
        }
    });
    return counts;
}

std::optional<SceneBounds> sceneBounds(const SceneGraph& scene)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    QVector3D low(kInfinity, kInfinity, kInfinity);
    QVector3D high(-kInfinity, -kInfinity, -kInfinity);
    bool met = false;
    visitNodes(scene.root, [&](const SceneNode& node, const QMatrix4x4& world) {
        if (!node.geometry)
            return;
        const auto box = node.geometry->localBounds();
        if (!box)
            return;
        met = true;
        // The three bits of the number pick low or high for x, y and z: corner 5 is high x, low y,
        // high z. All eight are needed, as a rotation can make any of them the outermost.
        for (int corner = 0; corner < 8; ++corner) {
            const QVector3D local((corner & 1) ? box->second.x() : box->first.x(),
                                  (corner & 2) ? box->second.y() : box->first.y(),
                                  (corner & 4) ? box->second.z() : box->first.z());
            const QVector3D point = world.map(local);
            for (int axis = 0; axis < 3; ++axis) {
                // A coordinate that is not a number leaves the bound as it was.
                if (std::isnan(point[axis]))
                    continue;
                low[axis] = std::min(low[axis], point[axis]);
                high[axis] = std::max(high[axis], point[axis]);
            }
        }
    });
    // A box may have been met and still give no bounds: if each x was not a number, `low` keeps
    // its infinite start value.
    if (!met || !std::isfinite(low.x()))
        return std::nullopt;
    return SceneBounds{low, high};
}

} // namespace tarnwick
