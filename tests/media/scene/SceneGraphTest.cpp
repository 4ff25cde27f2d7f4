#include "media/scene/SceneGraph.h"

#include <QThread>

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <random>

namespace tarnwick {
namespace {

std::shared_ptr<const SceneGeometry> triangle()
{
    return meshGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
}

SceneNode meshNode(QVector3D at)
{
    SceneNode node;
    node.translation = at;
    node.geometry = triangle();
    return node;
}

void expectNear(QVector3D actual, QVector3D expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-5f);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-5f);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-5f);
}

TEST(SceneGraphTest, MeshGeometryHasSmoothNormalsAndThePlainMaterial)
{
    // Two triangles sharing the edge 1–2, one in the XY plane, one in XZ:
    // the shared corners get the normalised sum; the fourth vertex is used
    // by no triangle and gets (0, 1, 0).
    const auto geometry = meshGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {5, 5, 5}}, {0, 1, 2, 1, 3, 0, 4});
    ASSERT_EQ(geometry->indices.size(), 6u) << "the trailing remainder is dropped";
    ASSERT_EQ(geometry->normals.size(), 15u);
    const auto normal = [&](int vertex) {
        return QVector3D(geometry->normals[3 * vertex], geometry->normals[3 * vertex + 1],
                         geometry->normals[3 * vertex + 2]);
    };
    expectNear(normal(2), {0, 0, 1});
    expectNear(normal(3), {0, 1, 0});
    expectNear(normal(1), QVector3D(0, 1, 1).normalized());
    expectNear(normal(4), {0, 1, 0});
    EXPECT_EQ(geometry->material->diffuse.rgba, QVector4D(0.78f, 0.78f, 0.78f, 1));
    ASSERT_TRUE(geometry->material->specular);
    EXPECT_EQ(geometry->material->specular->rgba, QVector4D(0.25f, 0.25f, 0.25f, 1));
    EXPECT_TRUE(geometry->material->doubleSided);
}

// The normals as one loop over the triangles and one over the vertices
// make them, as smoothNormals states them.
std::vector<float> normalsOfOneLoop(const std::vector<float>& positions, const std::vector<std::uint32_t>& indices)
{
    const size_t count = positions.size() / 3;
    const auto at = [&](std::uint32_t index) {
        return QVector3D(positions[3 * index], positions[3 * index + 1], positions[3 * index + 2]);
    };
    std::vector<QVector3D> sums(count, QVector3D(0, 0, 0));
    for (size_t triangle = 0; triangle + 2 < indices.size(); triangle += 3) {
        const std::uint32_t a = indices[triangle], b = indices[triangle + 1], c = indices[triangle + 2];
        if (a >= count || b >= count || c >= count)
            continue;
        const QVector3D face = QVector3D::crossProduct(at(b) - at(a), at(c) - at(a));
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    std::vector<float> normals;
    for (const QVector3D& sum : sums) {
        const float length = sum.length();
        const QVector3D normal = length > 0 && std::isfinite(length) ? sum / length : QVector3D(0, 1, 0);
        normals.insert(normals.end(), {normal.x(), normal.y(), normal.z()});
    }
    return normals;
}

std::vector<std::uint32_t> bitsOf(const std::vector<float>& values)
{
    std::vector<std::uint32_t> bits;
    for (const float value : values)
        bits.push_back(std::bit_cast<std::uint32_t>(value));
    return bits;
}

// A large mesh's normals are made partly side by side; every bit must be
// the one loop's, whatever the order of the threads: triangles sharing
// corners far apart, degenerate and repeated corners, corners past the
// vertices, vertices no triangle uses, sizes from tiny to huge.
TEST(SceneGraphTest, SmoothNormalsAreThoseOfOneLoopToTheBit)
{
    std::mt19937 random(5);
    const size_t count = 300'001;
    std::vector<float> positions;
    for (size_t value = 0; value < 3 * count + 1; ++value)
        positions.push_back(float(std::int64_t(random() % 2'000'001) - 1'000'000) * std::pow(10.0f, float(random() % 9) - 6));
    std::vector<std::uint32_t> indices;
    for (size_t triangle = 0; triangle < 700'000; ++triangle) {
        const std::uint32_t a = random() % count;
        for (int corner = 0; corner < 3; ++corner) {
            const unsigned kind = random() % 100;
            indices.push_back(kind == 0 ? std::uint32_t(count + random() % 2)
                                  : kind == 1 ? a
                                  : kind < 50 ? std::uint32_t((a + random() % 64) % count)
                                              : std::uint32_t(random() % (count - 1000)));
        }
    }
    indices.push_back(0);
    const std::vector<float> normals = smoothNormals(positions, indices);
    EXPECT_EQ(normals.size(), 3 * count);
    EXPECT_EQ(bitsOf(normals), bitsOf(normalsOfOneLoop(positions, indices)));
}

TEST(SceneGraphTest, SingleMarkerAndCameraGetTheSmallestShapes)
{
    SceneGraph scene;
    SceneNode marker;
    marker.translation = {3, 0, 0};
    SceneNode camera = marker;  // the same place: no spread
    scene.root.children = {marker, camera};
    addMarkerAndCameraShapes(scene, {&scene.root.children[0]}, {&scene.root.children[1]}, {1, 0, 0});

    const SceneNode& sphereNode = scene.root.children[0].children.at(0);
    EXPECT_EQ(sphereNode.name, "fbx-marker");
    ASSERT_TRUE(sphereNode.geometry && sphereNode.geometry->shape);
    EXPECT_EQ(sphereNode.geometry->shape->kind, SceneShape::Kind::sphere);
    EXPECT_FLOAT_EQ(sphereNode.geometry->shape->radius, 0.01f);
    EXPECT_EQ(sphereNode.geometry->shape->segmentCount, 8);

    const SceneNode& coneNode = scene.root.children[1].children.at(0);
    EXPECT_EQ(coneNode.name, "fbx-camera");
    ASSERT_TRUE(coneNode.geometry && coneNode.geometry->shape);
    EXPECT_FLOAT_EQ(coneNode.geometry->shape->topRadius, 0.04f);
    EXPECT_FLOAT_EQ(coneNode.geometry->shape->bottomRadius, 0);
    EXPECT_FLOAT_EQ(coneNode.geometry->shape->height, 0.08f);
    EXPECT_TRUE(coneNode.geometry->material->wireframe);
    // The point of the cone sits at the camera, its open end 8r along +X.
    const QMatrix4x4 local = coneNode.localTransform();
    expectNear(local.map({0, -0.04f, 0}), {0, 0, 0});
    expectNear(local.map({0, 0.04f, 0}), {0.08f, 0, 0});

    EXPECT_EQ(sceneCounts(scene), (SceneCounts{0, 0, 0, 1, 1}));
}

TEST(SceneGraphTest, ShapeSizeFollowsTheWorldSpreadAndIsShared)
{
    // Markers at world (0,0,0) and, through a translated parent, (30,40,0):
    // the spread is 50, r = 0.3. Local positions alone would give 0.01.
    SceneGraph scene;
    SceneNode near;
    SceneNode parent;
    parent.translation = {30, 40, 0};
    parent.children.emplace_back();
    scene.root.children = {near, parent};
    SceneNode* far = &scene.root.children[1].children[0];
    addMarkerAndCameraShapes(scene, {&scene.root.children[0], far}, {}, {1, 0, 0});
    const auto& first = scene.root.children[0].children.at(0).geometry;
    const auto& second = far->children.at(0).geometry;
    EXPECT_FLOAT_EQ(first->shape->radius, 0.3f);
    EXPECT_EQ(first, second) << "all markers share one sphere";
    EXPECT_EQ(sceneCounts(scene).locators, 2);
}

TEST(SceneGraphTest, MarkersInsideMarkersAndCamerasAllGetTheirShapes)
{
    // A null group holding a null and a camera, its child list full to its
    // capacity: the group's new shape child must not move the nodes below
    // it away from the addresses the call was given.
    SceneGraph scene;
    scene.root.children.emplace_back();
    SceneNode& group = scene.root.children[0];
    group.children.resize(2);
    group.children.shrink_to_fit();
    group.children[1].translation = {0, 0, 5};
    SceneNode* inner = &group.children[0];
    SceneNode* camera = &group.children[1];
    addMarkerAndCameraShapes(scene, {&group, inner}, {camera}, {1, 0, 0});

    const SceneNode& after = scene.root.children[0];
    ASSERT_EQ(after.children.size(), 3u);
    EXPECT_EQ(after.children[2].name, kMarkerShapeName);
    ASSERT_EQ(after.children[0].children.size(), 1u);
    EXPECT_EQ(after.children[0].children[0].name, kMarkerShapeName);
    ASSERT_EQ(after.children[1].children.size(), 1u);
    EXPECT_EQ(after.children[1].children[0].name, kCameraShapeName);
    EXPECT_EQ(sceneCounts(scene), (SceneCounts{0, 0, 0, 2, 1}));
}

TEST(SceneGraphTest, CameraConePointsAlongMinusZAndOppositeDirections)
{
    struct Case {
        QVector3D direction;
    };
    for (const Case& c : {Case{{0, 0, -1}}, Case{{0, -1, 0}}, Case{{0, 2, 0}}}) {
        SceneGraph scene;
        scene.root.children.emplace_back();
        addMarkerAndCameraShapes(scene, {}, {&scene.root.children[0]}, c.direction);
        const QMatrix4x4 local = scene.root.children[0].children.at(0).localTransform();
        expectNear(local.map({0, -0.04f, 0}), {0, 0, 0});
        expectNear(local.map({0, 0.04f, 0}), c.direction.normalized() * 0.08f);
    }
}

TEST(SceneGraphTest, NoMarkersNoCamerasAddsNothing)
{
    SceneGraph scene;
    scene.root.children.emplace_back();
    addMarkerAndCameraShapes(scene, {}, {}, {1, 0, 0});
    EXPECT_TRUE(scene.root.children[0].children.empty());
}

TEST(SceneGraphTest, CountsTellMeshesFromShapes)
{
    SceneGraph scene;
    SceneNode group;  // no geometry: not counted
    group.children = {meshNode({0, 0, 0}), meshNode({1, 0, 0})};
    scene.root.children = {group};
    SceneNode& marker = scene.root.children[0].children[0];
    addMarkerAndCameraShapes(scene, {&marker}, {}, {1, 0, 0});
    EXPECT_EQ(sceneCounts(scene), (SceneCounts{2, 6, 2, 1, 0}));
}

TEST(SceneGraphTest, BoundsNoneWithoutGeometryAndWorldSpaceWithIt)
{
    SceneGraph empty;
    empty.root.children.emplace_back();
    EXPECT_FALSE(sceneBounds(empty));

    SceneGraph scene;
    SceneNode parent;
    parent.scale = {2, 2, 2};
    parent.children = {meshNode({1, 0, 0})};
    scene.root.children = {parent};
    const auto bounds = sceneBounds(scene);
    ASSERT_TRUE(bounds);
    expectNear(bounds->minimum, {2, 0, 0});
    expectNear(bounds->maximum, {4, 2, 0});
}

TEST(SceneGraphTest, ZUpRegroupsTheTopLevelNodesInOrder)
{
    SceneGraph scene;
    SceneNode first = meshNode({0, 0, 0});
    first.name = "first";
    SceneNode second = meshNode({0, 0, 5});
    second.name = "second";
    scene.root.children = {first, second};
    applyZUp(scene);
    ASSERT_EQ(scene.root.children.size(), 1u);
    const SceneNode& turn = scene.root.children[0];
    EXPECT_EQ(turn.name, "z-up");
    EXPECT_EQ(turn.rotation, QQuaternion(0.70710683f, -0.70710677f, 0, 0));
    ASSERT_EQ(turn.children.size(), 2u);
    EXPECT_EQ(turn.children[0].name, "first");
    EXPECT_EQ(turn.children[1].name, "second");
    // Z up becomes Y up: the node 5 up along Z now stands 5 up along Y.
    const auto bounds = sceneBounds(scene);
    ASSERT_TRUE(bounds);
    EXPECT_NEAR(bounds->maximum.y(), 5, 1e-5f);
}

TEST(SceneGraphTest, MatrixReplacesTranslationRotationAndScale)
{
    SceneNode node;
    node.translation = {9, 9, 9};
    QMatrix4x4 matrix;
    matrix.translate(1, 2, 3);
    node.matrix = matrix;
    expectNear(node.localTransform().map({0, 0, 0}), {1, 2, 3});
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

TEST(SceneGraphVisitTest, ParentsFirstChildrenInOrderWithWorldTransforms)
{
    SceneNode top;
    top.name = "top";
    top.translation = {1, 0, 0};
    SceneNode a;
    a.name = "a";
    a.rotation = QQuaternion::fromAxisAndAngle(0, 0, 1, 90);
    SceneNode a1;
    a1.name = "a1";
    a1.translation = {1, 0, 0};  // turned onto +Y by its parent
    a.children = {a1};
    SceneNode b;
    b.name = "b";
    top.children = {a, b};

    std::vector<QString> order;
    std::vector<QVector3D> origins;
    visitNodes(top, [&](const SceneNode& node, const QMatrix4x4& world) {
        order.push_back(node.name);
        origins.push_back(world.map(QVector3D(0, 0, 0)));
    });
    EXPECT_EQ(order, (std::vector<QString>{"top", "a", "a1", "b"}));
    ASSERT_EQ(origins.size(), 4u);
    expectNear(origins[0], {1, 0, 0});
    expectNear(origins[2], {1, 1, 0});
    expectNear(origins[3], {1, 0, 0});
}

TEST(SceneGraphVisitTest, DeepChainsAreWalkedAndFreedWithoutRecursion)
{
    // On a thread with a small stack, as a worker may have: one frame per
    // level, in the walk or in taking the tree apart, would not fit.
    qint64 triangles = -1;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        SceneGraph scene;
        SceneNode* at = &scene.root;
        for (int depth = 0; depth < 100000; ++depth) {
            at->children.emplace_back();
            at = &at->children.back();
        }
        at->geometry = triangle();
        triangles = sceneCounts(scene).triangles;
    }));
    worker->setStackSize(256 * 1024);
    worker->start();
    ASSERT_TRUE(worker->wait(60000));
    EXPECT_EQ(triangles, 1);
}

} // namespace
} // namespace tarnwick
