/*
 * Checks how a Blender scene's camera view is rendered to a cached picture with its camera facts.
 * A test describes a scene for the fake Blender, renderFrame() runs it, and the test compares the
 * outcome with the render log, the cache root and the text file kept beside the picture. A later
 * request is answered from picture and facts together, so the tests also damage the facts and
 * expect a new run. Two tests need no run at all and check the parsing of the facts and the node
 * name made from a camera's name; one uses the real Blender.
 */
#include "media/scene/SceneFrame.h"

#include "SceneFixture.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace tarnwick::SceneConverter {
namespace {

using test::step;

// Describes a camera object for the fake. With empty settings its defaults apply, which the angles
// expected below put at a 50 mm lens and a 36 × 24 mm sensor.
QJsonObject camera(const QString& name, const QJsonObject& settings = {})
{
    return {{"name", name}, {"type", "CAMERA"}, {"camera", settings}};
}

class SceneFrameTest : public test::SceneAppsTest {
protected:
    // Reads the newest render only, so a test with several cases must check each one before
    // rendering the next.
    QJsonObject lastRender() const
    {
        const QStringList lines = apps.log(u"renders.log"_s);
        return lines.isEmpty() ? QJsonObject{} : QJsonDocument::fromJson(lines.last().toUtf8()).object();
    }

    // The facts lie in frame.txt in the picture's own folder. A missing file gives an empty
    // string, which matches no expected text.
    static QString facts(const QUrl& image)
    {
        QFile file(QFileInfo(localPath(image)).path() + u"/frame.txt"_s);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

TEST_F(SceneFrameTest, TheActiveCameraIsRenderedOnceAndItsFactsKept)
{
    // The camera's name contains "=" on purpose: its line in the facts must be split at the first
    // "=" only, or the name would come back cut.
    const QUrl source = scene(u"shot.blend"_s, {{"objects", QJsonArray{camera(u"Main=Cam"_s)}},
                                                 {"active", "Main=Cam"},
                                                 {"frame", 42},
                                                 {"resolution", QJsonArray{1920, 1080, 100}}});
    const FrameOutcome outcome = renderFrame(source, 10, request());
    ASSERT_EQ(outcome.kind, FrameOutcome::Kind::frame) << outcome.message.toStdString();
    // 36 mm wide, 50 mm lens, fitted horizontally at 16:9.
    const double fov = degrees(2 * std::atan(0.36 / (1920.0 / 1080)));
    EXPECT_EQ(outcome.info.image, frameURL(source));
    // The "-frame" suffix keeps the picture's folder apart from the converted model's, which has
    // the plain key of the same scene.
    EXPECT_EQ(localPath(outcome.info.image), cacheRoot() + u'/' + cacheKey(source) + u"-frame/frame.jpg"_s);
    EXPECT_EQ(outcome.info.camera, u"Main=Cam"_s);
    EXPECT_EQ(outcome.info.frame, 42);
    // Half the sensor over the lens is 18 / 50 = 0.36. Divided by 16:9 it is 0.2025, and twice its
    // arc tangent is about 22.895 degrees, the vertical angle. The tolerance is the most that
    // rounding to three decimals can lose.
    EXPECT_NEAR(outcome.info.fieldOfView, fov, 0.0005);
    EXPECT_FALSE(QImage(localPath(outcome.info.image)).isNull());
    EXPECT_EQ(facts(outcome.info.image),
              u"VL_CAMERA=Main=Cam\nVL_FRAME=42\nVL_FOV="_s + QString::asprintf("%.3f", fov));

    const QJsonObject render = lastRender();
    EXPECT_EQ(render.value(u"engine"_s), u"BLENDER_EEVEE"_s);
    EXPECT_EQ(render.value(u"samples"_s), 16);
    EXPECT_EQ(render.value(u"format"_s), u"JPEG"_s);
    EXPECT_EQ(render.value(u"quality"_s), 90);
    EXPECT_EQ(render.value(u"transparent"_s), false);

    // The cached frame is answered without Blender.
    EXPECT_EQ(renderFrame(source, 10, withoutApps()), outcome);
    EXPECT_EQ(apps.log(u"runs.log"_s).size(), 1);
}

TEST_F(SceneFrameTest, DebiansBlenderRendersWhatTheScenesCameraSees)
{
    const std::optional<QString> blender = test::realBlenderFolder();
    ASSERT_TRUE(blender) << "Blender is not installed (scripts/install-deps)";
    const QString path = temp.folder(u"real"_s) + u"/shot.blend"_s;
    ASSERT_TRUE(test::makeBlenderScene(*blender, path, true));
    const QUrl source = fileURL(path);
    // Only the real Blender's folder is searched, so the fake cannot answer for it.
    const FrameOutcome outcome = renderFrame(source, 180, {.toolFolders = {*blender}});
    ASSERT_EQ(outcome.kind, FrameOutcome::Kind::frame) << outcome.message.toStdString();
    EXPECT_EQ(outcome.info.image, frameURL(source));
    EXPECT_EQ(outcome.info.camera, u"Shot Cam"_s);
    // A file made from empty factory settings is still at Blender's first frame.
    EXPECT_EQ(outcome.info.frame, 1);
    // 36 mm wide, 50 mm lens, fitted horizontally at 4:3.
    EXPECT_NEAR(outcome.info.fieldOfView, degrees(2 * std::atan(0.36 / (64.0 / 48))), 0.0005);
    const QImage frame(localPath(outcome.info.image));
    // The size is asserted because the pixels read below must exist. At 64 × 48 the picture is far
    // below the size limit and is not scaled.
    ASSERT_EQ(frame.size(), QSize(64, 48));
    // The cube's sunlit top in the middle of the picture, the empty world
    // dark around it.
    EXPECT_GT(qGray(frame.pixel(32, 12)), qGray(frame.pixel(1, 1)) + 60);
    EXPECT_TRUE(apps.log(u"runs.log"_s).isEmpty()) << "the stand-in never ran";
}

TEST_F(SceneFrameTest, ThePictureIsAtMost1280PixelsOnItsLongerSide)
{
    // The percentage is applied first, then the limit: 4000 × 3000 at 50 is 2000 × 1500, and
    // scaling by 1280 / 2000 gives 1280 × 960. Smaller pictures are not enlarged, and 3 × 1 at 10
    // percent, less than a pixel, is raised to 2 on each side.
    const struct {
        int width, height, percentage, renderedWidth, renderedHeight;
    } cases[] = {
        {1920, 1080, 100, 1280, 720},
        {4000, 3000, 50, 1280, 960},
        {800, 600, 100, 800, 600},
        {1080, 1920, 100, 720, 1280},
        {3, 1, 10, 2, 2},
    };
    for (const auto& c : cases) {
        const QUrl source = scene(QString::asprintf("%dx%d@%d.blend", c.width, c.height, c.percentage),
                                  {{"objects", QJsonArray{camera(u"Cam"_s)}},
                                   {"active", "Cam"},
                                   {"resolution", QJsonArray{c.width, c.height, c.percentage}}});
        // Has to stop the test on failure, as lastRender() would otherwise show the render of the
        // case before.
        ASSERT_EQ(renderFrame(source, 10, request()).kind, FrameOutcome::Kind::frame);
        const QJsonObject render = lastRender();
        EXPECT_EQ(render.value(u"size"_s).toArray(), (QJsonArray{c.renderedWidth, c.renderedHeight}))
            << c.width << "x" << c.height;
        // The scene's percentage is already part of the size, so it is set to 100; left at 50 it
        // would halve the picture again.
        EXPECT_EQ(render.value(u"percentage"_s), 100);
    }
}

TEST_F(SceneFrameTest, TheCameraAndItsFieldOfViewFollowTheScene)
{
    // The expected angles are vertical. In the portrait the sensor's 36 mm run along the height,
    // so 0.36 is used undivided, about 39.598 degrees. A vertical fit takes the 24 mm instead: 12
    // / 50 = 0.24, about 26.99 degrees. An orthographic camera has no angle and reports 0.
    const struct {
        const char* name;
        QJsonObject scene;
        QString camera;
        double fieldOfView;
    } cases[] = {
        {"no active camera: the last camera object",
         {{"objects", QJsonArray{camera(u"First"_s), QJsonObject{{"name", "Cube"}}, camera(u"Last"_s)}}},
         u"Last"_s,
         degrees(2 * std::atan(0.36 / (1920.0 / 1080)))},
        {"orthographic", {{"objects", QJsonArray{camera(u"Top"_s, {{"type", "ORTHO"}})}}, {"active", "Top"}},
         u"Top"_s,
         0},
        {"portrait fits vertically",
         {{"objects", QJsonArray{camera(u"Tall"_s)}}, {"active", "Tall"}, {"resolution", QJsonArray{1080, 1920, 100}}},
         u"Tall"_s,
         degrees(2 * std::atan(0.36))},
        {"vertical fit uses the sensor height",
         {{"objects", QJsonArray{camera(u"V"_s, {{"sensor_fit", "VERTICAL"}})}}, {"active", "V"}},
         u"V"_s,
         degrees(2 * std::atan(0.24))},
    };
    for (const auto& c : cases) {
        const FrameOutcome outcome = renderFrame(scene(QString::fromUtf8(c.name) + u".blend"_s, c.scene), 10,
                                                 request());
        ASSERT_EQ(outcome.kind, FrameOutcome::Kind::frame) << c.name;
        EXPECT_EQ(outcome.info.camera, c.camera) << c.name;
        EXPECT_NEAR(outcome.info.fieldOfView, c.fieldOfView, 0.0005) << c.name;
    }
}

TEST_F(SceneFrameTest, AnEngineRefusedByNameFallsToTheNextOne)
{
    // The "engines" list names the only engine this fake accepts. Without such a list the first
    // test ended up with BLENDER_EEVEE, so here that name has to be refused before the next is
    // tried.
    const QUrl source = scene(u"new.blend"_s, {{"objects", QJsonArray{camera(u"Cam"_s)}},
                                                {"active", "Cam"},
                                                {"engines", QJsonArray{"BLENDER_EEVEE_NEXT"}}});
    ASSERT_EQ(renderFrame(source, 10, request()).kind, FrameOutcome::Kind::frame);
    EXPECT_EQ(lastRender().value(u"engine"_s), u"BLENDER_EEVEE_NEXT"_s);
}

TEST_F(SceneFrameTest, WithoutACameraNothingIsRenderedOrKept)
{
    // An active object that is no camera ends the search, even with a camera in the scene; the
    // last camera is used only when nothing is active. The marker words count anywhere in the
    // output, so the third case has no camera although it renders one.
    const struct {
        const char* name;
        QJsonObject scene;
    } cases[] = {
        {"no camera at all", {{"objects", QJsonArray{QJsonObject{{"name", "Cube"}}}}}},
        {"the active object is no camera",
         {{"objects", QJsonArray{QJsonObject{{"name", "Cube"}}, camera(u"Cam"_s)}}, {"active", "Cube"}}},
        {"the words inside a longer line",
         {{"objects", QJsonArray{camera(u"Cam"_s)}},
          {"active", "Cam"},
          {"steps", QJsonArray{step(u"print"_s, u"note: VL_NO_CAMERA was printed\n"_s), step(u"run"_s)}}}},
    };
    for (const auto& c : cases) {
        const QUrl source = scene(QString::fromUtf8(c.name) + u".blend"_s, c.scene);
        EXPECT_EQ(renderFrame(source, 10, request()), FrameOutcome::noCamera()) << c.name;
        EXPECT_FALSE(cached().contains(cacheKey(source) + u"-frame"_s)) << c.name;
    }
    // The one render is the third case's, whose picture was made and then thrown away. The other
    // two stopped before rendering.
    EXPECT_EQ(apps.log(u"renders.log"_s).size(), 1);
    EXPECT_EQ(cached().filter(u".part"_s), QStringList{});
}

TEST_F(SceneFrameTest, APictureBecomesTheEntryOnlyWhole)
{
    const QJsonArray withCamera{camera(u"Cam"_s)};
    // As with models, a whole picture outweighs exit code 1 or a timeout. Cut to 200 bytes it is
    // no picture, and the run is then reported as too long. When nothing was made, the last
    // printed lines, joined by spaces, become the message.
    const struct {
        const char* name;
        QJsonArray steps;
        double timeout;
        std::optional<QString> failure;  // none: a frame
    } cases[] = {
        {"limit after writing", {step(u"run"_s), step(u"sleep"_s, 30)}, 3, std::nullopt},
        {"exit 1 after writing", {step(u"run"_s), step(u"exit"_s, 1)}, 10, std::nullopt},
        {"truncated, then hangs", {step(u"run"_s), step(u"truncate"_s, 200), step(u"sleep"_s, 30)}, 1,
         u"Blender took too long to render a frame"_s},
        {"past the limit", {step(u"sleep"_s, 30)}, 1, u"Blender took too long to render a frame"_s},
        {"silence", {step(u"exit"_s, 1)}, 10, u"Blender rendered nothing"_s},
        {"its last words", {step(u"print"_s, u"Fra:1\nError: no GPU\nExiting\n"_s), step(u"exit"_s, 1)}, 10,
         u"Fra:1 Error: no GPU Exiting"_s},
    };
    for (const auto& c : cases) {
        const QUrl source = scene(QString::fromUtf8(c.name) + u".blend"_s,
                                  {{"objects", withCamera}, {"active", "Cam"}, {"steps", c.steps}});
        const FrameOutcome outcome = renderFrame(source, c.timeout, request());
        if (c.failure) {
            EXPECT_EQ(outcome, FrameOutcome::failed(*c.failure)) << c.name;
            EXPECT_FALSE(cached().contains(cacheKey(source) + u"-frame"_s)) << c.name;
        } else {
            EXPECT_EQ(outcome.kind, FrameOutcome::Kind::frame) << c.name;
            // The camera is known even when the run was stopped at its limit, so the facts do not
            // depend on a clean exit.
            EXPECT_EQ(outcome.info.camera, u"Cam"_s) << c.name;
        }
        EXPECT_EQ(cached().filter(u".part"_s), QStringList{}) << c.name;
    }
}

TEST_F(SceneFrameTest, ACachedPictureWithoutUsableFactsIsRenderedAgain)
{
    const QUrl source = scene(u"again.blend"_s, {{"objects", QJsonArray{camera(u"Cam"_s)}}, {"active", "Cam"}});
    const FrameOutcome first = renderFrame(source, 10, request());
    ASSERT_EQ(first.kind, FrameOutcome::Kind::frame);
    const QString factsFile = QFileInfo(localPath(first.info.image)).path() + u"/frame.txt"_s;

    // The picture stays and only its facts go. It must not be served alone: without Blender the
    // answer is noApp, and with it the frame is rendered anew.
    QFile::remove(factsFile);
    EXPECT_EQ(renderFrame(source, 10, withoutApps()), FrameOutcome::noApp());
    EXPECT_EQ(renderFrame(source, 10, request()), first);
    // The request without applications added no line, so the second run is that of the repeated
    // render.
    EXPECT_EQ(apps.log(u"runs.log"_s).size(), 2);

    QFile file(factsFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Opening for writing emptied the file, so these two lines are all it holds. Both values are
    // readable, but without a camera line the facts are unusable.
    file.write("VL_FRAME=3\nVL_FOV=10");
    file.close();
    EXPECT_EQ(renderFrame(source, 10, request()), first);
    EXPECT_EQ(apps.log(u"runs.log"_s).size(), 3);
}

TEST_F(SceneFrameTest, TheCameraFactsAreReadFromAnyLineBreak)
{
    // No such picture has to exist: the parser works on the text and passes the URL through into
    // the result.
    const QUrl image = fileURL(u"/cache/frame.jpg"_s);
    // Besides "\n" and "\r\n", lines end at U+2028, U+0085, a vertical tab and a form feed. A
    // later camera line replaces an earlier one. A number must fill its whole value, so "12 deg",
    // "+-3" and a frame too large for the type give 0 without spoiling the rest, while an empty
    // name or a space before the key leaves no camera and no result.
    const struct {
        const char* text;
        std::optional<FrameInfo> info;
    } cases[] = {
        {"VL_CAMERA=Main=Cam\nVL_FRAME=12\nVL_FOV=39.598", FrameInfo{image, u"Main=Cam"_s, 12, 39.598}},
        {"VL_CAMERA=Cam\r\nVL_FRAME=abc\r\n", FrameInfo{image, u"Cam"_s, 0, 0}},
        {"noise\xe2\x80\xa8VL_CAMERA=A\xc2\x85VL_FRAME=-7\x0bVL_FOV=+5.5\x0cVL_CAMERA=B", FrameInfo{image, u"B"_s, -7, 5.5}},
        {"VL_CAMERA=Cam\nVL_FRAME=+12\nVL_FOV=1e1", FrameInfo{image, u"Cam"_s, 12, 10}},
        {"VL_CAMERA=Cam\nVL_FRAME=99999999999999999999\nVL_FOV=12 deg", FrameInfo{image, u"Cam"_s, 0, 0}},
        {"VL_CAMERA=Cam\nVL_FRAME=+-3\nVL_FOV=", FrameInfo{image, u"Cam"_s, 0, 0}},
        {"VL_CAMERA=\nVL_NO_CAMERA\nVL_FRAME=3", std::nullopt},
        {" VL_CAMERA=Cam", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseFrameInfo(QString::fromUtf8(c.text), image), c.info) << c.text;
}

TEST_F(SceneFrameTest, TheCameraNodeNameKeepsOnlyASCIILettersAndDigits)
{
    // One underscore stands for each character as a reader sees it, not for each byte or code
    // point: "e" with its combining accent gives one, and so does "\r\n". A leading digit gets an
    // underscore in front, so "3D Cam" becomes "_3D_Cam", while an empty name stays empty.
    const struct {
        QString camera;
        QString node;
    } cases[] = {
        {u"Camera.001"_s, u"Camera_001"_s},
        {u"3D Cam"_s, u"_3D_Cam"_s},
        {u"Камера"_s, u"______"_s},
        {u"Cafe\u0301"_s, u"Caf_"_s},
        {u"a\r\nb"_s, u"a_b"_s},
        {u"Cam_2"_s, u"Cam_2"_s},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameInfo{.camera = c.camera}.cameraNodeName(), c.node) << c.camera.toStdString();
}

} // namespace
} // namespace tarnwick::SceneConverter
