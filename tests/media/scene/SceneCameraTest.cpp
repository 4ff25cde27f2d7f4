#include "media/scene/SceneCamera.h"
#include "media/scene/ScenePicking.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick::test {
namespace {

using namespace SceneCameraControl;

void expectNear(QVector3D actual, QVector3D expected, float within = 1e-4f)
{
    EXPECT_NEAR(actual.x(), expected.x(), within);
    EXPECT_NEAR(actual.y(), expected.y(), within);
    EXPECT_NEAR(actual.z(), expected.z(), within);
}

// A square of side `side` facing +Z at `centre`, as one node.
SceneNode square(QVector3D centre, float side)
{
    const float h = side / 2;
    SceneNode node;
    node.translation = centre;
    node.geometry = meshGeometry({{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}}, {0, 1, 2, 0, 2, 3});
    return node;
}

TEST(SceneCameraTest, FramingLooksAtTheCentreFromTheFixedDirection)
{
    const SceneCamera camera = framed({{-1, -1, -1}, {1, 1, 1}});
    const float radius = std::sqrt(3.0f);
    EXPECT_EQ(camera.target, QVector3D(0, 0, 0));
    EXPECT_EQ(camera.fieldOfView, 40);
    EXPECT_NEAR(camera.position.length(), 0.85f * radius / std::sin(qDegreesToRadians(20.0f)), 1e-4);
    EXPECT_NEAR(camera.position.length() / radius, 2.485f, 0.001);
    expectNear(camera.position.normalized(), {0.48f, 0.36f, 0.8f});
    // A point still frames at a radius of 0.001.
    const SceneCamera point = framed({{2, 3, 4}, {2, 3, 4}});
    EXPECT_NEAR((point.position - point.target).length(), 0.85f * 0.001f / std::sin(qDegreesToRadians(20.0f)), 1e-6);
}

TEST(SceneCameraTest, WheelAndPinchAmounts)
{
    struct Case {
        QPoint angle, pixel;
        bool inverted;
        double amount;
    };
    for (const Case& c : {Case{{0, 0}, {0, 0}, false, 0}, Case{{0, 120}, {0, 0}, false, 10},
                          Case{{0, -240}, {0, 0}, false, -20}, Case{{0, 120}, {0, 1}, false, 1},
                          Case{{0, 0}, {0, 3}, true, -3}, Case{{0, 60}, {0, 0}, false, 5}})
        EXPECT_DOUBLE_EQ(wheelAmount(c.angle, c.pixel, c.inverted), c.amount) << c.angle.y() << " " << c.pixel.y();
    EXPECT_NEAR(zoomFactor(wheelAmount({0, 120}, {}, false)), 0.905f, 0.0005);
    EXPECT_FLOAT_EQ(zoomFactor(wheelAmount({0, 120}, {0, 1}, false)), float(std::exp(-0.01)));
    EXPECT_NEAR(zoomFactor(100), 0.368f, 0.0005);
    EXPECT_DOUBLE_EQ(pinchAmount(0.02), 5);
}

TEST(SceneCameraTest, ZoomScalesCameraAndTargetTowardsTheAnchor)
{
    SceneCamera camera;
    camera.position = {0, 0, 10};
    camera.target = {0, 0, 0};
    // Over the background the anchor is the target itself.
    const SceneCamera closer = zoomed(camera, 100, camera.target);
    expectNear(closer.position, {0, 0, 10 * zoomFactor(100)});
    EXPECT_EQ(closer.target, camera.target);
    EXPECT_EQ(zoomed(camera, 0, camera.target), camera);

    // Both move towards an anchor off the line of sight; two steps are one
    // of twice the amount.
    const QVector3D anchor(2, 0, 0);
    const SceneCamera once = zoomed(camera, 20, anchor);
    expectNear(once.position, anchor + (camera.position - anchor) * zoomFactor(20));
    expectNear(once.target, anchor + (camera.target - anchor) * zoomFactor(20));
    expectNear(zoomed(zoomed(camera, 10, anchor), 10, anchor).position, once.position);
    const SceneCamera away = zoomed(camera, -50, anchor);
    EXPECT_GT((away.position - anchor).length(), (camera.position - anchor).length());

    // A camera on the anchor stays.
    SceneCamera onAnchor = camera;
    onAnchor.position = anchor + QVector3D(0, 0, 0.0000005f);
    EXPECT_EQ(zoomed(onAnchor, 100, anchor), onAnchor);
}

TEST(SceneCameraTest, RaysGoThroughTheCentreAndTheEdges)
{
    SceneCamera camera;
    camera.position = {0, 0, 5};
    const SceneRay middle = ray(camera, {100, 50}, {200, 100});
    expectNear(middle.direction, {0, 0, -1});
    // The top edge of the view is half the field of view up.
    const SceneRay top = ray(camera, {100, 0}, {200, 100});
    EXPECT_NEAR(std::atan2(top.direction.y(), -top.direction.z()), qDegreesToRadians(20.0f), 1e-4);
}

TEST(SceneCameraTest, PickingFindsTheNearestTriangleAndItsSphere)
{
    SceneGraph scene;
    scene.root.children.push_back(square({0, 0, 0}, 2));
    SceneNode front = square({0, 0, 1}, 0.5f);
    front.scale = {3, 1, 1};
    scene.root.children.push_back(front);
    SceneNode hidden = square({0, 0, 2}, 4);
    hidden.hidden = true;
    scene.root.children.push_back(hidden);
    const ScenePicking picking(scene);
    EXPECT_EQ(picking.parts().size(), 2u);

    const std::optional<Hit> near = picking.hit({{0, 0, 5}, {0, 0, -1}});
    ASSERT_TRUE(near);
    expectNear(near->point, {0, 0, 1});
    expectNear(near->sphereCentre, {0, 0, 1});
    // Half the square's diagonal, times its largest scale.
    EXPECT_NEAR(near->sphereRadius, std::sqrt(0.125f) * 3, 1e-5);
    const std::optional<Hit> far = picking.hit({{0.9f, 0.9f, 5}, {0, 0, -1}});
    ASSERT_TRUE(far);
    expectNear(far->point, {0.9f, 0.9f, 0});
    EXPECT_FALSE(picking.hit({{5, 5, 5}, {0, 0, -1}}));
    EXPECT_FALSE(picking.hit({{0, 0, 5}, {0, 0, 1}})) << "behind the camera";
}

TEST(SceneCameraTest, FlightFramesSmallFarPartsAndApproachesLargeNearOnes)
{
    SceneCamera camera;
    camera.position = {0, 0, 100};
    camera.target = {0, 0, 0};
    const float half = qDegreesToRadians(20.0f);

    // Tiny and far: the sphere at 1.1 × the distance that would fill the view.
    const Hit tiny{{1, 0, 0.1f}, {1, 0, 0}, 0.5f};
    const SceneCamera framedTiny = flownTo(camera, tiny);
    EXPECT_EQ(framedTiny.target, tiny.sphereCentre);
    EXPECT_NEAR((framedTiny.position - tiny.sphereCentre).length(), 0.5f / std::sin(half) * 1.1f, 1e-4);
    expectNear((framedTiny.position - tiny.sphereCentre).normalized(), (camera.position - tiny.sphereCentre).normalized());

    // Large and near: two thirds of the way to the point, looking at it.
    const Hit large{{0, 0, 40}, {0, 0, 0}, 80};
    const SceneCamera approached = flownTo(camera, large);
    EXPECT_EQ(approached.target, large.point);
    expectNear(approached.position, {0, 0, 60});

    // A part of no size is framed at the least radius.
    const Hit point{{3, 0, 0}, {3, 0, 0}, 0.0001f};
    EXPECT_NEAR((flownTo(camera, point).position - point.sphereCentre).length(), 0.0001f / std::sin(half) * 1.1f,
                1e-6);

    // Standing on the hit point, the camera stays and keeps its direction.
    SceneCamera onIt = camera;
    onIt.position = {0, 0, 40};
    EXPECT_EQ(flownTo(onIt, large), onIt);
}

TEST(SceneCameraTest, PickingTurnsZeroRadiusPartsIntoTheLeastOne)
{
    SceneGraph scene;
    SceneNode flat;
    // Three corners on one point: a box of no size.
    flat.geometry = meshGeometry({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {0, 1, 2});
    scene.root.children.push_back(flat);
    const ScenePicking picking(scene);
    ASSERT_EQ(picking.parts().size(), 1u);
    EXPECT_FLOAT_EQ(picking.parts().front().radius, 0.0001f);
}

TEST(SceneCameraTest, OrbitingKeepsTheDistanceAndStopsShortOfThePoles)
{
    SceneCamera camera;
    camera.position = {0, 0, 10};
    const SceneCamera turned = orbited(camera, 90, 0);
    EXPECT_NEAR(turned.position.length(), 10, 1e-4);
    expectNear(turned.position, {-10, 0, 0}, 1e-3f);
    const SceneCamera over = orbited(camera, 0, 120);
    EXPECT_NEAR(over.position.length(), 10, 1e-4);
    EXPECT_NEAR(std::asin(over.position.y() / 10), qDegreesToRadians(89.0f), 1e-3);
}

} // namespace
} // namespace tarnwick::test
