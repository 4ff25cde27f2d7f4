/*
 * Tests the scene preview from a file's URL to what is on show. load() sets the caption to
 * "Loading…", and the settled signal marks the end, which leaves a 3D scene, a still picture, a
 * summary card or just a caption with the reason of a failure. The first fixture loads files
 * without naming any tool folder. The second names the folders in which outside programs are
 * looked for, so a test decides whether Blender, Cinema 4D or Ghostscript is found. Appearance and
 * palette belong to the whole process, so tests that change them put them back.
 */
#include "ui/scene/ScenePreviewView.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "platform/desktop/DesktopColorScheme.h"
#include "ui/theme/ApplyAppearance.h"

#include "media/scene/SceneCamera.h"
#include "media/scene/SceneLoader.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"
#include "ui/kit/ThemeText.h"
#include "ui/scene/SceneCaption.h"
#include "ui/scene/SceneSummaryCard.h"
#include "ui/scene/SceneView.h"

#include "media/formats/BlendFixture.h"
#include "media/formats/GLTFFixture.h"
#include "media/scene/SceneFixture.h"
#include "support/CaseCopy.h"
#include "support/ControlAudit.h"
#include "support/EventLoop.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cerrno>

namespace tarnwick::test {
namespace {

using namespace std::chrono_literals;

// The file has 4 points, but the caption counts 12 vertices: each of the 4 faces brings three
// corners of its own.
const QByteArray kTetrahedron = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n";
// The end of the caption for a file shown in 3D, after its name and counts.
const QString kHow =
    u"drag to orbit, scroll or pinch to zoom at the pointer, double-click to fly to a part, W wireframe, R reset"_qs;

// A Maya Binary file: one FOR4 group of type "Maya" holding its version.
QByteArray mayaBinary()
{
    const auto chunk = [](const QByteArray& tag, const QByteArray& data) {
        QByteArray size(4, '\0');
        // The size is big-endian and counts the data alone, without the tag, the size itself or
        // the padding added below.
        qToBigEndian<quint32>(quint32(data.size()), size.data());
        QByteArray bytes = tag + size + data;
        // Each chunk ends on a multiple of four. The version chunk has 4 + 4 + 5 = 13 bytes and is
        // padded to 16.
        while (bytes.size() % 4)
            bytes += '\0';
        return bytes;
    };
    // The length 5 takes in the zero byte that ends the text "2024". The group's data is then 4
    // bytes of "Maya" and 16 of the version, 20 in all.
    return chunk("FOR4", "Maya" + chunk("VERS", QByteArray("2024", 5)));
}

// One portable ASCII cpio member of a Houdini scene.
QByteArray member(const QByteArray& name, const QByteArray& data)
{
    // Numbers in this header are octal text, filled with zeros on the left to a fixed width.
    const auto octal = [](qint64 value, int width) { return QByteArray::number(value, 8).rightJustified(width, '0'); };
    // The header has 76 bytes: 6 of magic, 53 zeros for the device, mode, owner, link and time
    // fields, 6 for the name's length and 11 for the data's. The name's length counts its closing
    // zero byte: obj/geo1.init has 13 letters, so 14, written 000016; its 11 bytes of data are
    // written 00000000013.
    return "070707" + QByteArray(53, '0') + octal(name.size() + 1, 6) + octal(data.size(), 11) + name + '\0' + data;
}

// Gathers the texts at any depth below the widget, so a test can look for words on a card without
// knowing how the card is laid out.
QStringList texts(const QWidget& widget)
{
    QStringList shown;
    for (const ThemeText* text : widget.findChildren<ThemeText*>())
        shown.append(text->text());
    return shown;
}

class ScenePreviewViewTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        // Shown before anything is loaded, because several tests ask whether a part of it is
        // visible.
        view.resize(480, 320);
        view.show();
    }

    // Loads the file and waits until its load ended.
    void loadAndWait(const QString& name, const QByteArray& content)
    {
        // Made before load(), so that a signal sent early is not missed. The caption and the
        // spinner are then checked at once: both must change within load() itself.
        QSignalSpy settled(&view, &ScenePreviewView::settled);
        view.load(fileURL(temp.file(name, content)));
        EXPECT_EQ(view.caption(), u"Loading…"_qs);
        EXPECT_TRUE(view.isSpinning());
        // This assertion leaves only the helper, not the test that called it, so the checks after
        // the call still run and may fail as well.
        ASSERT_TRUE(settled.wait(int(test::kEventWait.count()))) << name.toStdString();
        EXPECT_FALSE(view.isSpinning());
    }

    ScenePreviewView view;
};

TEST_F(ScenePreviewViewTest, TakesModelMayaAndHoudiniFilesInAnyCase)
{
    struct Case {
        const char* name;
        bool previews;
    };
    // Nothing lies at these paths: the answer comes from the extension alone, in any mix of
    // capitals. The last name is "ma" without a dot, so it has no extension and is refused.
    for (const Case& c : {Case{"MODEL.MA", true}, Case{"rig.mb", true}, Case{"Car.FBX", true}, Case{"a.glb", true},
                          Case{"part.stl", true}, Case{"shot.hipnc", true}, Case{"shot.HIP", true},
                          Case{"Scene.BLEND", true}, Case{"shot.c4d", true}, Case{"art.EPS", true},
                          Case{"photo.png", false}, Case{"notes.txt", false}, Case{"ma", false}})
        EXPECT_EQ(ScenePreviewView::canPreview(QUrl::fromLocalFile(u"/scenes/"_qs + QString::fromUtf8(c.name))),
                  c.previews)
            << c.name;
}

TEST_F(ScenePreviewViewTest, AModelIsShownFramedWithItsCounts)
{
    loadAndWait(u"tetra.obj"_qs, kTetrahedron);
    ASSERT_TRUE(view.sceneView().scene());
    EXPECT_EQ(view.caption(), u"tetra.obj  ·  12 vertices  ·  4 triangles  ·  "_qs + kHow);
    // The same framing worked out from the scene's bounds, so the test holds no camera numbers of
    // its own. The bounds are an optional, which has a value here because the scene has a mesh.
    const SceneCamera framed = SceneCameraControl::framed(*sceneBounds(*view.sceneView().scene()));
    EXPECT_EQ(view.sceneView().camera(), framed);
    EXPECT_FALSE(view.sceneView().wireframe());

    // R puts the camera back after a zoom.
    view.sceneView().zoom(50, {1, 1});
    // Makes sure the zoom did something; otherwise the reset below would pass without having moved
    // anything.
    EXPECT_NE(view.sceneView().camera(), framed);
    QTest::keyClick(&view.sceneView(), Qt::Key_R);
    EXPECT_EQ(view.sceneView().camera(), framed);
}

TEST_F(ScenePreviewViewTest, MarkersWithoutMeshesHaveNoVertexCounts)
{
    // A locator is a mark in space with nothing to draw as a surface. The scene is still shown,
    // and the caption counts locators in place of vertices and triangles.
    loadAndWait(u"spot.ma"_qs, "//Maya ASCII scene\ncreateNode transform -n \"spot\";\n"
                               "createNode locator -n \"spotShape\" -p \"spot\";\n");
    EXPECT_EQ(view.caption(), u"spot.ma  ·  1 locators  ·  "_qs + kHow);
}

TEST_F(ScenePreviewViewTest, FailuresEndInTheCaption)
{
    // Three points and no face: the file can be read, but there is nothing to draw.
    loadAndWait(u"points.obj"_qs, "v 0 0 0\nv 1 0 0\nv 0 1 0\n");
    EXPECT_EQ(view.caption(), u"FBX file has no meshes"_qs);
    EXPECT_FALSE(view.sceneView().scene());
    loadAndWait(u"broken.mb"_qs, "not a scene at all, just words");
    EXPECT_EQ(view.caption(), u"Not a Maya scene"_qs);
    // It starts like a cpio archive and breaks off. The wording of the reason is left open; it
    // must only not be empty, and no card may show.
    loadAndWait(u"broken.hip"_qs, "070707 and nothing after");
    EXPECT_FALSE(view.caption().isEmpty());
    EXPECT_FALSE(view.card());

    // A Maya scene past the model limit is refused unread (a sparse file).
    QFile huge(temp.file(u"huge.ma"_qs, "//Maya ASCII scene\n"));
    // One byte past the limit. Growing the file this way leaves a hole, so it takes next to no
    // room on the disk.
    ASSERT_TRUE(huge.resize(kMostModelFileBytes + 1));
    QSignalSpy settled(&view, &ScenePreviewView::settled);
    // Loaded by hand, since the helper would write the file anew and undo the resizing.
    view.load(fileURL(huge.fileName()));
    ASSERT_TRUE(settled.wait(int(test::kEventWait.count())));
    EXPECT_EQ(view.caption(), errorReason(EFBIG));
}

TEST_F(ScenePreviewViewTest, MayaScenesAreDrawnOrSummed)
{
    // One square: four points, four edges and one face made of those edges. It is drawn as two
    // triangles that share their corners, hence 4 vertices and not 6.
    const QByteArray cube = "//Maya ASCII 2024 scene\n"
                            "createNode transform -n \"box\";\n"
                            "createNode mesh -n \"boxShape\" -p \"box\";\n"
                            "\tsetAttr -s 4 \".vt[0:3]\" -type \"float3\" 0 0 0 1 0 0 1 1 0 0 1 0;\n"
                            "\tsetAttr -s 4 \".ed[0:3]\" 0 1 0 1 2 0 2 3 0 3 0 0;\n"
                            "\tsetAttr -s 1 \".fc[0]\" -type \"polyFaces\" f 4 0 1 2 3;\n";
    loadAndWait(u"MODEL.MA"_qs, cube);
    ASSERT_TRUE(view.sceneView().scene()) << view.caption().toStdString();
    EXPECT_TRUE(view.caption().startsWith(u"MODEL.MA  ·  4 vertices  ·  2 triangles  ·  "_qs))
        << view.caption().toStdString();

    // A camera alone gives nothing to draw, so the view turns to the card. The caption is then
    // empty, for the card does the talking.
    loadAndWait(u"rig.ma"_qs, "//Maya ASCII 2024 scene\ncreateNode camera -n \"perspShape\";\n");
    ASSERT_TRUE(view.card());
    EXPECT_TRUE(view.caption().isEmpty());
    EXPECT_FALSE(view.sceneView().scene());

    loadAndWait(u"rig.mb"_qs, mayaBinary());
    ASSERT_TRUE(view.card());
    EXPECT_TRUE(texts(*view.card()).contains(
        u"Maya Binary stores geometry in an undocumented format — save as Maya ASCII (.ma) to see the model in 3D."_qs));
}

TEST_F(ScenePreviewViewTest, AHoudiniSceneIsACard)
{
    // Two nodes, each described by a member named after it, and the closing entry that ends a cpio
    // archive.
    const QByteArray hip = member("obj/geo1.init", "type = geo\n") + member("obj/cam1.init", "type = cam\n")
        + member("TRAILER!!!", {});
    loadAndWait(u"shot.hip"_qs, hip);
    ASSERT_TRUE(view.card());
    EXPECT_TRUE(view.caption().isEmpty());
    const QStringList shown = texts(*view.card());
    EXPECT_TRUE(shown.contains(u"shot.hip"_qs));
    // The node's name is taken from the member's path, without the folder and the ending. The
    // count ×1 below goes by type: there is one geo and one cam.
    EXPECT_TRUE(shown.contains(u"geo1"_qs));
    EXPECT_TRUE(shown.contains(u"×1"_qs));
}

TEST_F(ScenePreviewViewTest, ANewLoadOrAResetMakesTheOldOneVanish)
{
    const QUrl first = fileURL(temp.file(u"first.obj"_qs, kTetrahedron));
    QSignalSpy settled(&view, &ScenePreviewView::settled);
    // Not waited for: the next load replaces it while it may still be under way.
    view.load(first);
    loadAndWait(u"second.obj"_qs, kTetrahedron);
    // Lets the old load's work end and its result reach the event loop, so that if it could still
    // show, it would have done so before the checks.
    workPool().waitForDone();
    runEventLoop(50ms);
    // The replaced load sends no signal of its own; the one counted belongs to second.obj.
    EXPECT_EQ(settled.count(), 1);
    EXPECT_TRUE(view.caption().startsWith(u"second.obj"_qs));

    // A reset keeps the caption and drops the load under way.
    view.load(first);
    // Unlike a new load, a reset also clears the URL and stops the spinner, with nothing put in
    // their place.
    view.reset();
    workPool().waitForDone();
    runEventLoop(50ms);
    EXPECT_EQ(view.caption(), u"Loading…"_qs);
    EXPECT_FALSE(view.sceneView().scene());
    EXPECT_FALSE(view.isSpinning());
    EXPECT_TRUE(view.url().isEmpty());
}

TEST_F(ScenePreviewViewTest, TheBackgroundFollowsANewAppearanceUntilOneIsSet)
{
    const bool wasDark = Theme::isDark();
    for (const bool dark : {true, false}) {
        Theme::setDark(dark);
        QEvent changed(QEvent::PaletteChange);
        // Delivered at once and straight to the view, so the new colour can be checked without
        // running the event loop.
        QApplication::sendEvent(&view, &changed);
        EXPECT_EQ(view.background(), Theme::base().resolve()) << dark;
        EXPECT_EQ(view.sceneView().background(), Theme::base().resolve()) << dark;
    }
    // From here on the ground is the caller's choice, and the same event must leave it alone.
    view.setBackground(Qt::magenta);
    Theme::setDark(true);
    QEvent changed(QEvent::PaletteChange);
    QApplication::sendEvent(&view, &changed);
    EXPECT_EQ(view.background(), QColor(Qt::magenta));
    Theme::setDark(wasDark);
}

// In the narrow info panel the caption of a model lies over the model
// itself: here a scene the colour of the caption's text. On its plate it
// reads in both appearances, and what does not fit on its two lines ends
// after a whole word, never inside one.
TEST_F(ScenePreviewViewTest, TheCaptionReadsOverAnySceneAndEndsAfterAWholeWord)
{
    // Applying an appearance changes the palette of the whole application, so both palette and
    // theme are put back at the end.
    const QPalette savedPalette = QApplication::palette();
    const bool wasDark = Theme::isDark();
    // No D-Bus connection was opened under this name, so the desktop this runs on has no part in
    // the result.
    DesktopColorScheme desktop{QDBusConnection(QStringLiteral("no-bus"))};
    // As narrow as the info panel, so that the caption cannot fit and has to be cut.
    view.resize(226, 226);
    loadAndWait(u"tetra.obj"_qs, kTetrahedron);
    // The lines shown have their runs of spaces made one.
    const QString whole = view.caption().simplified();
    for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
        Theme::applyAppearance(mode, desktop);
        view.setBackground(Theme::textDim().resolve());
        // The 3D view may take over the new ground later than the call, and the audit must not
        // look before that.
        ASSERT_TRUE(spinUntil([&] { return view.sceneView().background() == Theme::textDim().resolve(); }));
        QCoreApplication::processEvents();
        // The audit lists what it finds wrong with the controls, so an empty list is the pass.
        const QStringList faults = auditControls(view);
        EXPECT_TRUE(faults.isEmpty()) << int(mode) << qPrintable(faults.join(u'\n'));

        const SceneCaption& caption = view.captionPlate();
        ASSERT_TRUE(caption.isVisible());
        EXPECT_LE(caption.geometry().right(), view.width() - 12);
        const QStringList lines = caption.shownText().split(u'\n');
        ASSERT_EQ(lines.size(), SceneCaption::kLines) << qPrintable(caption.shownText());
        // The ellipsis proves that the caption was cut; without a cut the check on whole words
        // would have no meaning.
        ASSERT_TRUE(lines.last().endsWith(QChar(0x2026))) << qPrintable(lines.last());
        // Takes the ellipsis off and finds the rest in the full caption. The character that
        // follows there tells where the cut fell: after "scroll" comes a space, which passes,
        // while after "scro" would come an l, which fails.
        const QString stem = lines.last().chopped(1);
        const qsizetype at = whole.indexOf(stem);
        ASSERT_GE(at, 0) << qPrintable(stem);
        const QChar next = whole.at(at + stem.size());
        EXPECT_TRUE(next.isSpace() || next.isPunct()) << "cut inside a word: " << qPrintable(lines.last());
        // Measured in the label's own font: a line wider than the label would be cut off on the
        // screen without any ellipsis.
        for (const QString& line : lines)
            EXPECT_LE(QFontMetricsF(caption.label().font()).horizontalAdvance(line), caption.label().width())
                << qPrintable(line);
    }
    QApplication::setPalette(savedPalette);
    Theme::setDark(wasDark);
}

TEST_F(ScenePreviewViewTest, AViewWithoutGeometryKeepsItsCamera)
{
    // A place that framing would hardly arrive at, so any change shows.
    SceneCamera placed;
    placed.position = {3, 2, 1};
    view.sceneView().setCamera(placed);
    // An empty graph has no bounds, so there is nothing to frame. Neither setting the scene nor
    // framing it may move the camera.
    view.sceneView().setScene(std::make_shared<const SceneGraph>());
    view.frameScene();
    EXPECT_EQ(view.sceneView().camera(), placed);
}

} // namespace
} // namespace tarnwick::test

namespace tarnwick::test {
namespace {

using namespace Qt::StringLiterals;

// Whether a process of this user runs with `scene` on its command line.
bool blenderRuns(const QString& scene)
{
    // Each process has a folder named by its number. Other entries, such as "self", turn into 0
    // and are passed over, and a process that has ended meanwhile simply fails to open.
    for (const QString& pid : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        QFile line(u"/proc/"_s + pid + u"/cmdline"_s);
        if (pid.toInt() > 0 && line.open(QIODevice::ReadOnly) && line.readAll().contains(scene.toUtf8()))
            return true;
    }
    return false;
}

// The pipelines through outside programs: the fake Blender of the scene
// tests, and real Ghostscript.
class ScenePipelineTest : public SceneAppsTest {
protected:
    ScenePipelineTest()
    {
        view.resize(480, 320);
        view.show();
        // Only this folder is searched for programs, so a Blender installed on the machine is not
        // used. Tests point it elsewhere to take the program away.
        view.setToolFolders({apps.folder()});
    }
    // Describes a file with one active camera, Cam, at frame 42. These two values return in the
    // caption of the frame.
    QJsonObject cameraScene() const
    {
        return {{"objects", QJsonArray{QJsonObject{{"name", "Cam"}, {"type", "CAMERA"}, {"camera", QJsonObject{}}}}},
                {"active", "Cam"},
                {"frame", 42}};
    }
    // Waits for the view to settle after what the test did last. A load whose
    // work is done before its awaiting starts settles within load() itself,
    // so every settling since the last wait counts.
    void waitSettled(const char* what)
    {
        // Counts past the last wait instead of waiting for the next signal, so a load that settled
        // inside load() is not waited for in vain.
        ASSERT_TRUE(spinUntil([&] { return settled.count() > seen; })) << what;
        seen = settled.count();
    }

    ScenePreviewView view;
    // Watches the view from before the first load, and has to be declared after it, since it is
    // built from it.
    QSignalSpy settled{&view, &ScenePreviewView::settled};
    // How many settlings earlier waits have used up. A test that loads twice calls waitSettled()
    // between, or the first end would pass for the second.
    qsizetype seen = 0;
};

// Whether Blender is there is looked up once a process: only the first
// load shows "Loading…" while it is.
TEST_F(ScenePipelineTest, ABlenderFrameComesFirstAndRotateIn3DShowsTheConvertedScene)
{
    if (test::ranInFreshCopy())
        return;
    const QUrl shot = scene(u"shot.blend"_s, cameraScene());
    view.load(shot);
    EXPECT_EQ(view.caption(), u"Loading…"_s);
    waitSettled("the camera frame");
    EXPECT_EQ(view.caption(), u"shot.blend  ·  frame 42 from camera “Cam”"_s);
    // The first stage ends with a flat picture and the button. The camera of the file is kept for
    // later, when the converted scene is framed.
    ASSERT_TRUE(view.still());
    EXPECT_FALSE(view.still()->isNull());
    EXPECT_TRUE(view.rotateButton().isVisible());
    ASSERT_TRUE(view.fileCamera());
    EXPECT_EQ(view.fileCamera()->camera, u"Cam"_s);
    EXPECT_FALSE(view.isSpinning());
    // No scene is built until the button asks for one, since the conversion means another run of
    // Blender.
    EXPECT_EQ(view.sceneView().scene(), nullptr);

    // The second stage reuses the view: the button goes, the spinner returns and the caption tells
    // what is being done until the scene replaces the picture.
    QTest::mouseClick(&view.rotateButton(), Qt::LeftButton);
    EXPECT_FALSE(view.rotateButton().isVisible());
    EXPECT_TRUE(view.isSpinning());
    EXPECT_EQ(view.caption(), u"shot.blend  ·  building 3D preview with Blender…"_s);
    waitSettled("the conversion");
    ASSERT_NE(view.sceneView().scene(), nullptr) << qPrintable(view.caption());
    EXPECT_TRUE(view.caption().startsWith(u"shot.blend  ·  3 vertices  ·  1 triangles"_s)) << qPrintable(view.caption());
    EXPECT_FALSE(view.still());
}

TEST_F(ScenePipelineTest, WithoutBlenderTheIconStaysAndTheCaptionSaysWhatToInstall)
{
    // A folder that exists but is empty, so the search runs as usual and finds nothing.
    view.setToolFolders({temp.folder(u"no-tools"_s)});
    view.load(scene(u"scene.blend"_s, cameraScene()));
    // Settling is still owed when there is no program to run; the spinner must not go on for ever.
    waitSettled("no Blender");
    EXPECT_EQ(view.caption(), u"scene.blend  ·  Install Blender to rotate the scene in 3D."_s);
    EXPECT_TRUE(view.still()) << "the file's icon";
    EXPECT_FALSE(view.rotateButton().isVisible());
    EXPECT_FALSE(view.isSpinning());
}

TEST_F(ScenePipelineTest, ALoadReplacedWhileBlenderRunsIsStoppedAndNeverShown)
{
    QJsonObject slow = cameraScene();
    // The program sleeps 20 seconds before it goes on, which leaves time to replace the load while
    // it runs.
    slow["steps"] = QJsonArray{step(u"sleep"_s, 20), step(u"run"_s)};
    view.load(scene(u"slow.blend"_s, slow));
    // One line in the log means that the program has started. Replacing the load earlier would
    // test another case, the one where it never starts.
    ASSERT_TRUE(spinUntil([&] { return apps.log(u"runs.log"_s).size() == 1; }, 10s));
    view.load(fileURL(temp.file(u"fixtures/t.obj"_s, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")));
    waitSettled("the model");
    EXPECT_EQ(view.caption().section(u"  ·  "_s, 0, 0), u"t.obj"_s);
    // Ten seconds are less than the 20 it sleeps, so a process gone by then was stopped and did
    // not end by itself.
    EXPECT_TRUE(spinUntil([] { return !blenderRuns(u"slow.blend"_s); }, 10s)) << "the replaced load's Blender is stopped";
    // Gives a late result of the stopped run time to arrive, so that the next check would catch
    // it.
    runEventLoop(500ms);
    EXPECT_EQ(view.caption().section(u"  ·  "_s, 0, 0), u"t.obj"_s) << "the old load never shows";
    EXPECT_EQ(apps.log(u"runs.log"_s).size(), 1) << "nor goes on to convert";
}

TEST_F(ScenePipelineTest, AnEPSIsRenderedByGhostscriptOrShownWithWhatToInstall)
{
    // The caption is made from these comments: the box from 0 0 to 100 40 gives 100 × 40 pt, and
    // the creator gives Test Maker.
    const QUrl art = fileURL(temp.file(u"art.eps"_s, "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Test Maker\n"
                                                     "%%BoundingBox: 0 0 100 40\n%%EndComments\n"
                                                     "newpath 10 10 moveto 90 30 lineto 4 setlinewidth stroke\n"
                                                     "showpage\n"));
    view.setToolFolders({temp.folder(u"no-tools"_s)});
    view.load(art);
    waitSettled("without Ghostscript");
    EXPECT_EQ(view.caption(),
              u"art.eps  ·  100 × 40 pt  ·  Test Maker  ·  no preview in the file — install Ghostscript to render it"_s);
    EXPECT_FALSE(view.isSpinning());
    EXPECT_TRUE(view.still()) << "the file's icon";

    // From here on the real program is used. Where it is missing the test is skipped, but the half
    // without it has been checked already.
    view.setToolFolders({u"/usr/bin"_s});
    if (!QFileInfo::exists(u"/usr/bin/gs"_s))
        GTEST_SKIP() << "ghostscript is not installed";
    view.load(art);
    waitSettled("with Ghostscript");
    EXPECT_EQ(view.caption(), u"art.eps  ·  100 × 40 pt  ·  Test Maker  ·  rendered with Ghostscript"_s);
    ASSERT_TRUE(view.still());
    EXPECT_GT(view.still()->width(), 400) << "rendered past the page's 100 points";
    // The ink on white paper, whatever the ground: the page's corner is
    // white, the stroke's middle dark.
    EXPECT_EQ(view.still()->pixelColor(1, 1), QColor(Qt::white));
    // The stroke runs from (10, 10) to (90, 30), so its middle is (50, 20), the very centre of the
    // 100 by 40 page at whatever size it was rendered.
    const QPoint middle(view.still()->width() / 2, view.still()->height() / 2);
    EXPECT_LT(view.still()->pixelColor(middle).lightness(), 60);
}

// A Blender file's bytes whose saved picture is 40 × 30 pixels.
QByteArray blendWithPicture()
{
    return blend("BLENDER-v279", 40, 30, true, false, true);
}

TEST_F(ScenePipelineTest, BlenderCaptionsSayWhatIsShownAndWhatIsMissing)
{
    const QString message = u"Showing the preview saved in the file. "_s;
    struct Case {
        const char* name;
        bool savedPicture;
        bool blender;
        QJsonArray steps;
        // The caption after the file's name; empty when a scene is shown.
        QString caption;
    };
    // A program that prints a reason and ends with code 1. The printed line, not the code, is what
    // the caption must repeat.
    const QJsonArray broken{step(u"print"_s, u"Error: cannot read the file\n"_s), step(u"exit"_s, 1)};
    // The saved picture and the program vary on their own: with a picture the caption first says
    // what is shown, and then comes what is missing or what went wrong.
    for (const Case& c : {
             Case{"SAVED.BLEND", true, false, {}, message + u"Install Blender to rotate the scene in 3D."_s},
             Case{"broken.blend", true, true, broken, message + u"Error: cannot read the file"_s},
             Case{"plain-broken.blend", false, true, broken, u"Error: cannot read the file"_s},
             // Without a camera the scene is converted at once.
             Case{"no-camera.blend", true, true, {}, {}},
         }) {
        view.setToolFolders({c.blender ? apps.folder() : temp.folder(u"no-tools"_s)});
        QJsonObject description;
        // The steps are left out when there are none, so the program does what it does by default.
        if (!c.steps.isEmpty())
            description["steps"] = c.steps;
        const QString name = QString::fromUtf8(c.name);
        view.load(scene(name, description, c.savedPicture ? blendWithPicture() : QByteArray()));
        waitSettled(c.name);
        EXPECT_FALSE(view.isSpinning()) << c.name;
        EXPECT_FALSE(view.rotateButton().isVisible()) << c.name;
        // The case without a camera has no frame to show first, so it goes straight to the scene
        // and never offers the button.
        if (c.caption.isEmpty()) {
            ASSERT_NE(view.sceneView().scene(), nullptr) << c.name << ": " << qPrintable(view.caption());
            EXPECT_TRUE(view.caption().startsWith(name + u"  ·  3 vertices  ·  1 triangles"_s))
                << qPrintable(view.caption());
            EXPECT_FALSE(view.still()) << c.name;
            continue;
        }
        EXPECT_EQ(view.caption(), name + u"  ·  "_s + c.caption);
        EXPECT_EQ(view.sceneView().scene(), nullptr) << c.name;
        // The saved picture stays, else the file's icon.
        ASSERT_TRUE(view.still()) << c.name;
        // Compares two answers: with a saved picture the still has its 40 by 30 size, and without
        // one it must have another size, the icon's.
        EXPECT_EQ(view.still()->size() == QSize(40, 30), c.savedPicture) << c.name;
    }
}

TEST_F(ScenePipelineTest, ACinema4DSceneIsBuiltByItsApplicationWithoutAFrame)
{
    // The model handed over as the result of the conversion. Its two faces have three corners
    // each, hence 6 vertices and 2 triangles in the last caption.
    const QString obj = temp.file(u"fixtures/model.obj"_s, "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 2 4\n");
    struct Case {
        const char* name;
        bool application;
        QJsonArray steps;
        QString caption;
    };
    // The program is missing, stops at a question, or does its work. The second case prints a
    // question and then sleeps 30 seconds without an answer; the view must turn that into advice.
    // The half second in the third leaves time to see the view while it builds.
    for (const Case& c : {
             Case{"none.c4d", false, {}, u"none.c4d  ·  Install Cinema 4D to rotate the scene in 3D."_s},
             Case{"asks.c4d", true, {step(u"print"_s, u"Enter the license method: "_s), step(u"sleep"_s, 30)},
                  u"asks.c4d  ·  For 3D, run c4dpy once in Terminal and choose “Maxon App” as the license method."_s},
             Case{"Built.C4D", true, {step(u"sleep"_s, 0.5), step(u"write"_s)},
                  u"Built.C4D  ·  6 vertices  ·  2 triangles  ·  "_s + kHow},
         }) {
        view.setToolFolders({c.application ? apps.folder() : temp.folder(u"no-tools"_s)});
        view.load(scene(QString::fromUtf8(c.name), {{"model", obj}, {"steps", c.steps}}));
        if (c.application) {
            // The icon comes before the load ends, so this waits for the picture and not for
            // settling, and then checks the caption of the work under way.
            ASSERT_TRUE(spinUntil([&] { return view.still().has_value(); })) << c.name;
            EXPECT_EQ(view.caption(), QString::fromUtf8(c.name) + u"  ·  building 3D preview with Cinema 4D…"_s);
            EXPECT_TRUE(view.isSpinning());
        }
        waitSettled(c.name);
        EXPECT_EQ(view.caption(), c.caption);
        EXPECT_FALSE(view.isSpinning()) << c.name;
        EXPECT_FALSE(view.rotateButton().isVisible()) << c.name;
    }
    EXPECT_FALSE(apps.log(u"runs.log"_s).join(u'\n').contains(u"blender"_s)) << "no camera frame is asked for";
}

TEST_F(ScenePipelineTest, AnAbandonedLoadNeverStartsBlender)
{
    for (const bool reset : {true, false}) {
        // Left again before the event loop has run, so the load is given up at its earliest point.
        view.load(scene(reset ? u"reset.blend"_s : u"replaced.blend"_s, cameraScene()));
        if (reset)
            view.reset();
        else
            view.load(fileURL(temp.file(u"fixtures/t.obj"_s, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")));
        // The pool is emptied, the event loop runs, and the pool is emptied again: a result
        // delivered by the loop could start further work, and that has to be over too before the
        // log is read.
        workPool().waitForDone();
        runEventLoop(300ms);
        workPool().waitForDone();
        EXPECT_EQ(apps.log(u"runs.log"_s).size(), 0) << reset << qPrintable(apps.log(u"runs.log"_s).join(u'\n'));
        EXPECT_FALSE(view.still()) << reset;
    }
    // The second round ends with the model that took the place of the Blender file.
    EXPECT_EQ(view.caption().section(u"  ·  "_s, 0, 0), u"t.obj"_s);
}

TEST_F(ScenePipelineTest, RotateIn3DFramesTheConvertedSceneFromTheFilesCamera)
{
    // The exporter writes the camera's own name; a node-safe form is found
    // too; a scene without either is framed by its bounds.
    struct Case {
        const char* node;
        bool fileCamera;
    };
    // The file's camera is always Camera.001; what varies is the name of the node in the converted
    // scene. The dot may have become an underscore, but 002 is another camera and must not be
    // taken.
    for (const Case& c : {Case{"Camera.001", true}, Case{"Camera_001", true}, Case{"Camera.002", false}}) {
        GLTF::test::Model glb;
        glb.mesh(glb.triangle());
        glb.append(u"nodes"_s, QJsonObject{{"mesh", 0}});
        // Only a named node with a place, 4 units in front of the triangle. The view has to find
        // it by its name.
        glb.append(u"nodes"_s, QJsonObject{{"name", c.node}, {"translation", QJsonArray{0.5, 0.5, 4}}});
        glb.append(u"scenes"_s, QJsonObject{{"nodes", QJsonArray{0, 1}}});
        glb.json["scene"] = 0;
        const QString name = u"cam-"_s + QString::fromUtf8(c.node) + u".blend"_s;
        QJsonObject description{
            {"objects", QJsonArray{QJsonObject{{"name", "Camera.001"}, {"type", "CAMERA"}, {"camera", QJsonObject{}}}}},
            {"active", "Camera.001"},
            {"frame", 1},
            {"model", temp.file(u"fixtures/"_s + name + u".glb"_s, glb.glb())}};
        // Loading shows the frame from the file's camera first, which is also where the view
        // learns its name and field of view.
        view.load(scene(name, description));
        waitSettled(c.node);
        ASSERT_EQ(view.caption(), name + u"  ·  frame 1 from camera “Camera.001”"_s);
        ASSERT_TRUE(view.rotateButton().isVisible());
        // The button in the bottom right corner, the caption ending before it.
        const QRect button = view.rotateButton().geometry();
        // QRect::right() and bottom() are the last pixel inside, so 1 is added to get the edge:
        // the button stands 12 from the right side and 6 from the bottom.
        EXPECT_EQ(button.right() + 1, view.width() - 12);
        EXPECT_EQ(button.bottom() + 1, view.height() - 6);
        const auto* caption = view.findChild<ThemeText*>();
        ASSERT_TRUE(caption);
        // The caption ends at least 12 before the button, so a long one cannot run under it.
        EXPECT_LE(caption->geometry().right() + 1, button.left() - 12);
        const double fieldOfView = view.fileCamera()->fieldOfView;
        ASSERT_GT(fieldOfView, 0);

        view.rotateIn3D();
        waitSettled(c.node);
        ASSERT_NE(view.sceneView().scene(), nullptr) << qPrintable(view.caption());
        const SceneBounds bounds = *sceneBounds(*view.sceneView().scene());
        // The framing by bounds is the fallback, and it stays as it is for Camera.002. For the
        // other two, place, target and field of view are replaced below.
        SceneCamera expected = SceneCameraControl::framed(bounds);
        if (c.fileCamera) {
            // An unrotated camera in glTF looks along −z, so its line of sight from (0.5, 0.5, 4)
            // reaches z = 0 at (0.5, 0.5, 0). The field of view is the one reported with the
            // frame, not one from the model.
            expected.position = {0.5, 0.5, 4};
            // Along the camera's line of sight to the point nearest the
            // centre of the triangle's box.
            expected.target = {0.5, 0.5, 0};
            expected.fieldOfView = float(fieldOfView);
        }
        const SceneCamera shown = view.sceneView().camera();
        // Compared by distance, since the numbers pass through single precision on the way.
        EXPECT_LT((shown.position - expected.position).length(), 1e-4) << c.node;
        EXPECT_LT((shown.target - expected.target).length(), 1e-4) << c.node;
        EXPECT_FLOAT_EQ(shown.fieldOfView, expected.fieldOfView) << c.node;
    }
}

TEST_F(ScenePipelineTest, AnEPSPreviewSavedInTheFileShowsUntilGhostscriptRendersThePage)
{
    // The preview in the comments is 2 samples wide, 1 high and 8 bits deep, on one line: FF and
    // 00 are its two samples.
    const QUrl art = fileURL(temp.file(u"saved.eps"_s, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 10\n"
                                                       "%%EndComments\n%%BeginPreview: 2 1 8 1\n%FF00\n"
                                                       "%%EndPreview\nnewpath 0 0 moveto 20 10 lineto stroke\n"
                                                       "showpage\n"));
    view.setToolFolders({temp.folder(u"no-tools"_s)});
    view.load(art);
    waitSettled("without Ghostscript");
    EXPECT_EQ(view.caption(), u"saved.eps  ·  20 × 10 pt  ·  preview saved in the file, 2 × 1 px  ·  "
                              u"install Ghostscript for full resolution"_s);
    ASSERT_TRUE(view.still());
    // Shown at its own size, not enlarged, so the caption's 2 × 1 px and the picture agree.
    EXPECT_EQ(view.still()->size(), QSize(2, 1));

    if (!QFileInfo::exists(u"/usr/bin/gs"_s))
        GTEST_SKIP() << "ghostscript is not installed";
    view.setToolFolders({u"/usr/bin"_s});
    view.load(art);
    waitSettled("with Ghostscript");
    EXPECT_EQ(view.caption(), u"saved.eps  ·  20 × 10 pt  ·  rendered with Ghostscript"_s);
    ASSERT_TRUE(view.still());
    // Wider than the saved preview, so the picture is the rendered page and not the old one left
    // in place.
    EXPECT_GT(view.still()->width(), 2);
}

TEST_F(ScenePipelineTest, AFailedGhostscriptRenderingKeepsTheIconAndTheCaption)
{
    if (!QFileInfo::exists(u"/usr/bin/gs"_s))
        GTEST_SKIP() << "ghostscript is not installed";
    view.setToolFolders({u"/usr/bin"_s});
    // The page calls an operator that PostScript does not know, so the rendering fails although
    // the header is in order.
    view.load(fileURL(temp.file(u"bad.eps"_s, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%%EndComments\n"
                                              "nosuchoperator\nshowpage\n")));
    waitSettled("the failed rendering");
    // The failure leaves the caption as it was during the work. That the load is over shows only
    // in the signal and the stopped spinner.
    EXPECT_EQ(view.caption(), u"bad.eps  ·  10 × 10 pt  ·  rendering…"_s);
    EXPECT_FALSE(view.isSpinning());
    ASSERT_TRUE(view.still()) << "the file's icon";
    EXPECT_FALSE(view.still()->isNull());
}

// A unit cube as GLB bytes.
QByteArray cubeGLB()
{
    // Eight corners shared by 12 triangles, two for each side of the cube.
    GLTF::test::Model model;
    const int positions = model.floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1}, "VEC3");
    const int indices = model.indices({0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                       2, 3, 7, 2, 7, 6, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3});
    model.mesh({{"attributes", QJsonObject{{"POSITION", positions}}}, {"indices", indices}});
    // A quaternion in the order x, y, z, w. It tilts the cube about two axes, so its sides do not
    // lie along those of the scene.
    model.append(u"nodes"_s, QJsonObject{{"mesh", 0}, {"rotation", QJsonArray{0.2, 0.3, 0, 0.93}}});
    model.append(u"scenes"_s, QJsonObject{{"nodes", QJsonArray{0}}});
    model.json["scene"] = 0;
    return model.glb();
}

// Each kind of file as the window shows it, in light and in dark: the
// ground around what is shown is the appearance's base colour.
// TARNWICK_SCREENSHOTS names a folder to leave the pictures in for a person
// to look at.
TEST_F(ScenePipelineTest, EachKindOfFileIsShownOnTheAppearancesGround)
{
    const QString maya = temp.file(u"box.ma"_s, "//Maya ASCII 2024 scene\n"
                                                "createNode transform -n \"box\";\n"
                                                "createNode mesh -n \"boxShape\" -p \"box\";\n"
                                                "\tsetAttr -s 4 \".vt[0:3]\" -type \"float3\" 0 0 0 1 0 0 1 1 0 0 1 0;\n"
                                                "\tsetAttr -s 4 \".ed[0:3]\" 0 1 0 1 2 0 2 3 0 3 0 0;\n"
                                                "\tsetAttr -s 1 \".fc[0]\" -type \"polyFaces\" f 4 0 1 2 3;\n");
    // The body shared by both EPS files. It begins with the end of the header comments, so what
    // each file puts before it belongs to its header.
    const QByteArray page = "%%EndComments\nnewpath 10 10 moveto 190 90 lineto 8 setlinewidth stroke\n"
                            "/Helvetica findfont 24 scalefont setfont 20 50 moveto (EPS) show\nshowpage\n";
    // A preview of 8 by 4 samples at 8 bits: each line has 16 hex digits for 8 samples, and every
    // other line is shifted by one, which makes a chequerboard.
    const QString withPreview =
        temp.file(u"with-preview.eps"_s, "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Test Maker\n%%BoundingBox: 0 0 200 100\n"
                                         "%%BeginPreview: 8 4 8 4\n%00FF00FF00FF00FF\n%FF00FF00FF00FF00\n"
                                         "%00FF00FF00FF00FF\n%FF00FF00FF00FF00\n%%EndPreview\n" + page);
    const QString withoutPreview =
        temp.file(u"without-preview.eps"_s, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 200 100\n" + page);
    struct Case {
        const char* shot;
        QUrl file;
        QStringList tools;
    };
    const QStringList none{temp.folder(u"no-tools"_s)};
    // One case for each way to a picture: read directly, framed by the fake Blender, drawn from
    // Maya ASCII, saved in the EPS, and rendered from it.
    const std::vector<Case> cases{
        {"gltf", fileURL(temp.file(u"cube.glb"_s, cubeGLB())), none},
        {"blend", scene(u"shot.blend"_s, cameraScene()), {apps.folder()}},
        {"maya", fileURL(maya), none},
        {"eps-saved-preview", fileURL(withPreview), none},
        {"eps-rendered", fileURL(withoutPreview), {u"/usr/bin"_s}},
    };
    // Empty when the variable is not set, and then no picture is written.
    const QByteArray folder = qgetenv("TARNWICK_SCREENSHOTS");
    const bool wasDark = Theme::isDark();
    DesktopColorScheme desktop{QDBusConnection(u"no-bus"_s)};
    view.resize(760, 540);
    for (const Case& c : cases) {
        // Set before load(), which is when the programs are looked for.
        view.setToolFolders(c.tools);
        view.load(c.file);
        waitSettled(c.shot);
        // The file is loaded once and then the appearance is changed under it, so the ground must
        // follow in place, without a new load.
        for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
            const bool dark = mode == AppearanceMode::dark;
            Theme::applyAppearance(mode, desktop);
            const QImage shot = view.grab().toImage();
            // A point close to the corner, outside what is shown in the middle. Only the ground is
            // checked, so the result does not hang on how the file itself was drawn.
            EXPECT_EQ(shot.pixelColor(4, 4).rgb(), Theme::base().resolve(dark).rgb()) << c.shot << dark;
            if (!folder.isEmpty())
                shot.save(QString::fromLocal8Bit(folder) + u'/' + QString::fromUtf8(c.shot)
                          + (dark ? u"-dark.png"_s : u"-light.png"_s));
        }
    }
    // Puts back the appearance found at the start, through the same call, so that palette and
    // theme change together.
    Theme::applyAppearance(wasDark ? AppearanceMode::dark : AppearanceMode::light, desktop);
}

} // namespace
} // namespace tarnwick::test
