/*
 * Tests the panel that shows a 3D model in a window of its own: how it is placed at first, how it
 * keeps its place, and who opens and closes it. The panel, Quick Look and the moment player are
 * each one object for the whole process, and opening one can close another, so the teardown closes
 * all three. Showing a file starts a load in the panel's preview, which reports its end by the
 * settled signal.
 */
#include "ui/scene/ModelPreview.h"

#include "platform/files/NativePath.h"
#include "ui/media/MomentPlayer.h"
#include "ui/preview/QuickLook.h"
#include "ui/scene/ScenePreviewView.h"
#include "ui/scene/SceneView.h"

#include "support/CaseCopy.h"
#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// Four points and four triangular faces, the smallest closed solid. Faces in an OBJ file name
// their points from 1.
const QByteArray kTetrahedron = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n";

class ModelPreviewTest : public TempFolderTest {
protected:
    void TearDown() override
    {
        ModelPreview::shared().close();
        QuickLook::shared().closePanel();
        // The player's panel may be null when no test has opened it yet in this process.
        if (QWidget* panel = MomentPlayer::shared().panel())
            panel->close();
    }

    QUrl model(const QString& name) { return fileURL(temp.file(name, kTetrahedron)); }
};

// The panel is made once a process and keeps its place after: only its
// first opening is fitted.
TEST_F(ModelPreviewTest, OpensFittedAndCentredAndKeepsItsPlaceForTheNextFile)
{
    // The first opening can be seen only in a process where no earlier test has made the panel.
    if (test::ranInFreshCopy())
        return;
    ModelPreview& models = ModelPreview::shared();
    models.show(model(u"first.obj"_qs));
    QWidget* panel = models.panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(panel->minimumSize(), QSize(320, 240));
    EXPECT_EQ(panel->windowTitle(), u"first.obj"_qs);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // At most 760 by 560 and at most nine tenths of the free screen: 1920 by 1080 free gives 760
    // by 560, while 800 by 600 gives 720 by 540.
    const QSize fitted(std::min(760, int(free.width() * 0.9)), std::min(560, int(free.height() * 0.9)));
    EXPECT_EQ(panel->size(), fitted);
    // Centres are whole pixels, so odd sizes may be off by one in each direction.
    EXPECT_LE((panel->geometry().center() - free.center()).manhattanLength(), 2);

    // Set by hand to something the fitting would not choose, so a second fitting would show.
    panel->setGeometry(QRect(QPoint(30, 40), QSize(400, 300)));
    models.show(model(u"second.obj"_qs));
    EXPECT_EQ(models.panel(), panel);
    EXPECT_EQ(panel->geometry(), QRect(QPoint(30, 40), QSize(400, 300)));
    EXPECT_EQ(panel->windowTitle(), u"second.obj"_qs);
    EXPECT_EQ(models.url().fileName(), u"second.obj"_qs);
}

TEST_F(ModelPreviewTest, TheCloseKeyHidesItAndReopeningLoadsAgain)
{
    ModelPreview& models = ModelPreview::shared();
    const QUrl file = model(u"again.obj"_qs);
    models.show(file);
    ScenePreviewView* preview = models.preview();
    QSignalSpy settled(preview, &ScenePreviewView::settled);
    ASSERT_TRUE(settled.wait(int(test::kEventWait.count())));
    // Sent to the 3D view inside, where the keys go in use, so it has to pass Escape on to the
    // panel.
    QTest::keyClick(&preview->sceneView(), Qt::Key_Escape);
    EXPECT_FALSE(models.panel()->isVisible());
    EXPECT_TRUE(models.url().isEmpty());
    // Closing lets go of the scene and the URL. The same file shown again therefore counts as new
    // and goes through "Loading…" once more.
    EXPECT_FALSE(preview->sceneView().scene());

    models.show(file);
    EXPECT_TRUE(models.panel()->isVisible());
    EXPECT_EQ(preview->caption(), u"Loading…"_qs);
    ASSERT_TRUE(settled.wait(int(test::kEventWait.count())));
    EXPECT_TRUE(preview->sceneView().scene());
}

TEST_F(ModelPreviewTest, QuickLookOpensScenesHereAndOtherFilesCloseIt)
{
    const QUrl file = model(u"part.obj"_qs);
    // A model goes straight on to the 3D panel, and Quick Look's own panel must stay closed.
    QuickLook::shared().show({file});
    EXPECT_TRUE(ModelPreview::shared().isVisible());
    EXPECT_FALSE(QuickLook::shared().isPanelVisible());
    EXPECT_EQ(ModelPreview::shared().url(), file);
    // The command again closes it, and once more opens it.
    QuickLook::shared().toggle({file});
    EXPECT_FALSE(ModelPreview::shared().isVisible());
    QuickLook::shared().toggle({file});
    EXPECT_TRUE(ModelPreview::shared().isVisible());

    QImage(8, 8, QImage::Format_RGB32).save(temp / u"a.png"_qs);
    // The way back: for a picture Quick Look uses its own panel and closes the model's.
    QuickLook::shared().show({fileURL(temp / u"a.png"_qs)});
    EXPECT_FALSE(ModelPreview::shared().isVisible());
    EXPECT_TRUE(QuickLook::shared().isPanelVisible());
}

TEST_F(ModelPreviewTest, TheMomentPlayerClosesIt)
{
    ModelPreview::shared().show(model(u"m.obj"_qs));
    ASSERT_TRUE(ModelPreview::shared().isVisible());
    const QString clip = temp / u"clip.mp4"_qs;
    // The clip is made on the spot from a test pattern, so the player gets a real video to open.
    ASSERT_TRUE(makeWithFfmpeg(clip, {u"-f"_qs, u"lavfi"_qs, u"-i"_qs, u"testsrc=duration=1:size=160x120:rate=25"_qs,
                                      u"-pix_fmt"_qs, u"yuv420p"_qs}));
    MomentPlayer::shared().open(fileURL(clip), 0.5);
    EXPECT_FALSE(ModelPreview::shared().isVisible());
    EXPECT_TRUE(ModelPreview::shared().url().isEmpty());
}

} // namespace
} // namespace tarnwick::test
