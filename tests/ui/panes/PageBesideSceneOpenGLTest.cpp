#include "ui/panes/PanePageView.h"

#include "media/scene/SceneGraph.h"
#include "support/CaseCopy.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/scene/SceneView.h"

#include <QImage>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::test {
namespace {

const QColor kPageColour(0xff, 0x00, 0xff);
const QColor kSceneBackground(0x20, 0x40, 0xc0);

// A document and a 3-D view side by side in one window on a real display,
// in a program that, like Tarnwick, makes the shared OpenGL context only
// with the first view that draws with OpenGL and loads the web engine's
// module only with the first document, and lets the engine draw with
// OpenGL: both show, whichever of them the window had first.
class PageBesideSceneOpenGLTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        temp.file("doc/page.html", "<html><body style='margin:0;background:#ff00ff'></body></html>");
        showWindow(800, 400);
    }

    void openScene()
    {
        scene = new SceneView(&window);
        scene->setGeometry(0, 0, 400, 400);
        scene->setBackground(kSceneBackground);
        // A 2 × 2 square facing the camera, covering the view's middle.
        auto graph = std::make_shared<SceneGraph>();
        SceneNode square;
        square.geometry = meshGeometry({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3});
        graph->root.children.push_back(square);
        scene->setScene(graph);
        SceneCamera camera;
        camera.position = {0, 0, 5};
        scene->setCamera(camera);
        scene->show();
        settle();
    }

    void openPage()
    {
        page = new PanePageView(state(), PanePage{url("doc/page.html"), "Page"}, [] {}, &window);
        page->setGeometry(400, 0, 400, 400);
        page->show();
        settle();
    }

    QColor shownAt(QWidget& widget, QPoint at)
    {
        return window.grab().toImage().pixelColor(widget.mapTo(&window, at));
    }

    bool pageShows()
    {
        QWidget& web = page->webView();
        return test::spinUntil([&] { return shownAt(web, web.rect().center()) == kPageColour; });
    }

    bool sceneDraws()
    {
        return test::spinUntil([&] {
            const QColor corner = shownAt(*scene, {5, 5});
            const QColor middle = shownAt(*scene, scene->rect().center());
            return corner == kSceneBackground && middle != kSceneBackground;
        });
    }

    SceneView* scene = nullptr;
    PanePageView* page = nullptr;
};

// Each case is about what the program's first OpenGL view and first
// document make once, so each runs in a fresh copy of the program, where
// nothing has drawn with OpenGL before it, whatever ran first here.
TEST_F(PageBesideSceneOpenGLTest, ADocumentOpenedAfterASceneShowsAndTheSceneStillDraws)
{
    if (test::ranInFreshCopy())
        return;
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr) << "no OpenGL before a view draws with it";
    openScene();
    EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr);
    ASSERT_TRUE(scene->draws()) << "Xvfb's display has OpenGL through Mesa";
    ASSERT_TRUE(sceneDraws());
    openPage();
    EXPECT_TRUE(pageShows());
    EXPECT_TRUE(sceneDraws());
}

TEST_F(PageBesideSceneOpenGLTest, ASceneOpenedAfterADocumentDrawsAndTheDocumentStillShows)
{
    if (test::ranInFreshCopy())
        return;
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr) << "no OpenGL before a view draws with it";
    openPage();
    ASSERT_TRUE(pageShows());
    openScene();
    ASSERT_TRUE(scene->draws());
    EXPECT_TRUE(sceneDraws());
    EXPECT_TRUE(pageShows());
}

} // namespace
} // namespace tarnwick::test
