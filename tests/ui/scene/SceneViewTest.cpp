/*
 * Drives a SceneView with synthetic wheel, pinch, mouse and key events and checks the camera it
 * ends up with, or what reaches its parent. The fixture puts the view inside a host widget that
 * records double clicks and keys, so an event the view leaves unaccepted shows up there through
 * Qt's propagation to the parent. Each test starts from a fresh view with the camera ten units in
 * front of a square.
 */
#include "ui/scene/SceneView.h"

#include "media/scene/SceneCamera.h"

#include "support/EventLoop.h"

#include <QApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick::test {
namespace {

// The view's parent, which hears what the view passes on.
class Host : public QWidget {
public:
    int doubleClicks = 0;
    QList<int> keys;

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
};

class SceneViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Host and view share this size and origin, so (100, 100) is the centre of the view, where
        // the tests aim at the square, and (2, 2) is a corner over the background.
        host.resize(200, 200);
        view = new SceneView(&host);
        view->setGeometry(0, 0, 200, 200);
        // A 2 × 2 square facing the camera at the origin.
        auto scene = std::make_shared<SceneGraph>();
        SceneNode square;
        // Two triangles, 0-1-2 and 0-2-3, share the diagonal between the first and third corners.
        square.geometry = meshGeometry({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3});
        scene->root.children.push_back(square);
        view->setScene(scene);
        SceneCamera camera;
        camera.position = {0, 0, 10};
        view->setCamera(camera);
        host.show();
    }

    void wheel(QPointF at, QPoint angle, QPoint pixel = {})
    {
        // The angle is in eighths of a degree, 120 for one notch of a common wheel; the pixel
        // delta stays null unless a test passes one.
        QWheelEvent event(at, view->mapToGlobal(at), pixel, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(view, &event);
    }

    void doubleClick(QPointF at)
    {
        QMouseEvent event(QEvent::MouseButtonDblClick, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }

    float distance() const { return (view->camera().position - view->camera().target).length(); }

    Host host;
    // Owned by the host through Qt's parent link, so the fixture never deletes it.
    SceneView* view = nullptr;
};

TEST_F(SceneViewTest, TheWheelZoomsAtThePointer)
{
    // Nothing for a zero delta.
    wheel({100, 100}, {0, 0});
    EXPECT_FLOAT_EQ(distance(), 10);
    // A notch over the square: towards the point under the pointer.
    wheel({100, 100}, {0, 120});
    // The point under the pointer is the origin, on the camera's axis, so the zoom scales z
    // directly: 10 * exp(-0.1) is about 9.05.
    EXPECT_NEAR(view->camera().position.z(), 10 * std::exp(-0.1), 1e-4);
    // A precise delta of one point, over the background: towards the target.
    wheel({2, 2}, {0, 0}, {0, 1});
    EXPECT_NEAR(distance(), 10 * std::exp(-0.1) * std::exp(-0.01), 1e-4);

    const float before = view->camera().position.z();
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 1, QPointF(100, 100),
                              QPointF(100, 100), view->mapToGlobal(QPointF(100, 100)), 0.04, QPointF(), 0);
    QApplication::sendEvent(view, &pinch);
    // A pinch value of 0.04 must zoom as much as one wheel notch. The pointer is back at the
    // centre, so z alone shows the factor.
    EXPECT_NEAR(view->camera().position.z(), before * std::exp(-0.1), 1e-4);
}

TEST_F(SceneViewTest, DoubleClicksFlyToPartsAndPassTheBackgroundOn)
{
    // Near enough that the square is large against its distance.
    SceneCamera near;
    near.position = {0, 0, 3};
    view->setCamera(near);
    doubleClick({2, 2});
    EXPECT_EQ(host.doubleClicks, 1);
    EXPECT_FALSE(view->isFlying());

    const SceneCamera before = view->camera();
    doubleClick({100, 100});
    EXPECT_EQ(host.doubleClicks, 1);
    // The flight advances while events are processed, so the final camera can be read only once it
    // has ended; the assertion stops the test otherwise.
    ASSERT_TRUE(spinUntil([&] { return !view->isFlying(); }));
    // Two thirds of the way to the clicked point.
    EXPECT_NE(view->camera(), before);
    // The flight starts at z = 3 and the clicked point is at z = 0, so two thirds of the way
    // leaves 3 - 2 = 1.
    EXPECT_NEAR(view->camera().position.z(), 1, 1e-3);
    EXPECT_NEAR(view->camera().target.z(), 0, 1e-4);
}

TEST_F(SceneViewTest, ADragOrbitsAroundTheTarget)
{
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // A move has no button of its own; the held left button is passed in the separate set of
    // pressed buttons.
    QMouseEvent move(QEvent::MouseMove, QPointF(140, 100), view->mapToGlobal(QPointF(140, 100)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(140, 100));
    EXPECT_NEAR(distance(), 10, 1e-4);
    EXPECT_EQ(view->camera().target, QVector3D(0, 0, 0));
    EXPECT_GT(std::abs(view->camera().position.x()), 1) << "a sideways drag turns about the vertical";
    EXPECT_NEAR(view->camera().position.y(), 0, 1e-4);
}

TEST_F(SceneViewTest, KeysOfTheTableAreTakenAndOthersPassOn)
{
    int closes = 0;
    int reframes = 0;
    view->setFocus();
    for (const Qt::Key key : {Qt::Key_R, Qt::Key_Space, Qt::Key_Escape})
        QTest::keyClick(view, key);
    EXPECT_TRUE(host.keys.isEmpty()) << "without callbacks the keys do nothing and stay";
    view->onClose = [&] { ++closes; };
    view->onReframe = [&] { ++reframes; };
    for (const Qt::Key key : {Qt::Key_R, Qt::Key_Space, Qt::Key_Escape})
        QTest::keyClick(view, key);
    EXPECT_EQ(reframes, 1);
    // Space and Escape both close, one call each, while R accounts for the single reframe.
    EXPECT_EQ(closes, 2);
    QTest::keyClick(view, Qt::Key_W);
    EXPECT_TRUE(view->wireframe());
    QTest::keyClick(view, Qt::Key_W);
    EXPECT_FALSE(view->wireframe());
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_A);
    // The exact list also proves that W, like the three keys before it, never reached the host.
    EXPECT_EQ(host.keys, (QList<int>{Qt::Key_Left, Qt::Key_A}));
}

} // namespace
} // namespace tarnwick::test
