/*
 * Checks how a studio style is written to JSON, read back, remembered as the last look and stored
 * beside a recording. The strict reader wants a complete object, while the lenient one fills
 * missing keys from the defaults; both give nothing when they refuse the input. Writing fails as a
 * whole on a number that is not finite, and remembering and saving rely on that to leave the store
 * as it was. The last test is about geometry alone: which camera spot a point in a rectangle
 * belongs to.
 */
#include "capture/studio/StudioStyle.h"
#include "core/recordings/StudioTrack.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// A style that has both a changed look and edits belonging to one recording: trims, cuts, speeds,
// skipped zooms and a mark. The tests rely on that mix to see which part survives.
StudioStyle edited()
{
    StudioStyle style;
    style.background = StudioStyle::Background::image;
    style.imagePath = u"/home/me/desk.jpg"_s;
    style.gradient = 3;
    style.aspect = StudioStyle::Aspect::portrait;
    style.zoomDepth = 2.2;
    style.cameraSpot = CameraSpot::topLeft;
    style.cameraShape = StudioStyle::CameraShape::rounded;
    style.captionPlace = StudioStyle::CaptionPlace::top;
    style.micVolume = 0.5;
    style.trimStart = 3;
    style.trimEnd = 40;
    style.skippedZooms = {4.1};
    style.cuts = {{5, 6}, {10, 12.5}};
    style.speeds = {{20, 30, 2}};
    StudioMark mark;
    // A fixed id keeps separate calls of edited() identical, since the tests compare the result of
    // one call with that of another.
    mark.id = QUuid::fromString(u"7D444840-9DC0-11D1-B245-5FFDCE74FAD2"_s);
    mark.text = u"Look"_s;
    mark.end = 2;
    style.annotations = {mark};
    return style;
}

TEST(StudioStyle, TheDefaultsAndTheJsonForm)
{
    const StudioStyle defaults;
    const QJsonObject written = QJsonDocument::fromJson(defaults.toJson()).object();
    EXPECT_EQ(written.size(), 28) << "no imagePath, no trimEnd";
    EXPECT_FALSE(written.contains("imagePath"));
    EXPECT_EQ(written.value("color").toInteger(), 1842206);
    EXPECT_EQ(written.value("cameraSpot").toString(), "bottomRight");
    EXPECT_EQ(written.value("outputSize").toInteger(), 1080);
    StudioStyle trimmed;
    trimmed.trimEnd = 12.5;
    // The 28 keys of the defaults plus trimEnd, which is written once it has a value.
    EXPECT_EQ(QJsonDocument::fromJson(trimmed.toJson()).object().size(), 29);
    EXPECT_EQ(StudioStyle::fromJson(defaults.toJson()), defaults);
    EXPECT_EQ(StudioStyle::fromJson(edited().toJson()), edited());
    EXPECT_FALSE(defaults.toJson().contains('\n')) << "compact";

    StudioStyle broken = edited();
    // The bad number sits deep inside a list, yet the whole result is empty rather than the style
    // without that cut.
    broken.cuts.append({std::nan(""), 1});
    EXPECT_TRUE(broken.toJson().isEmpty()) << "a number that is not finite is not written";

    const struct {
        int gradient;
        const char* name;
    } presets[] = {{-3, "Tarnwick"}, {2, "Ember"}, {9, "Sand"}};
    // A gradient of −3 or 9 still finds a preset. The lookup must not write a corrected number
    // back, or merely showing a style would change it.
    for (const auto& each : presets) {
        StudioStyle style;
        style.gradient = each.gradient;
        EXPECT_EQ(style.gradientPreset().name, each.name) << each.gradient;
        EXPECT_EQ(style.gradient, each.gradient) << "the stored value stays";
    }
}

TEST(StudioStyle, ReadingLenientlyFillsWhatIsMissingButNotWhatIsWrong)
{
    EXPECT_EQ(StudioStyle::fromJson(R"({"padding":0.1})"), std::nullopt) << "strictly, keys are missing";
    StudioStyle padded;
    padded.padding = 0.1;
    // The unknown key is passed over and the missing ones take their defaults, so the result
    // equals a fresh style with just the padding changed.
    EXPECT_EQ(StudioStyle::decodeLeniently(R"({"padding":0.1,"someday":true})"), padded);

    QJsonObject full = QJsonDocument::fromJson(edited().toJson()).object();
    // An explicit null is accepted for trimEnd, where no value has a meaning; the null padding
    // below is refused.
    full.insert("trimEnd", QJsonValue::Null);
    StudioStyle untrimmed = edited();
    untrimmed.trimEnd.reset();
    EXPECT_EQ(StudioStyle::fromJson(QJsonDocument(full).toJson()), untrimmed) << "null trimEnd is none";

    // One wrong value refuses the whole style, even in the lenient reading; the default is not put
    // in its place. The colour 4294967296 is 2 to the power of 32, the first number that no longer
    // fits into 32 bits.
    const struct {
        const char* what;
        QByteArray text;
    } refused[] = {
        {"an aspect in the wrong case", R"({"aspect":"Wide"})"},
        {"a fractional gradient", R"({"gradient":1.5})"},
        {"a null padding", R"({"padding":null})"},
        {"a colour past 32 bits", R"({"color":4294967296})"},
        {"a cut without its end", R"({"cuts":[{"start":1}]})"},
        {"a top-level array", "[]"},
        {"no JSON", "style"},
    };
    for (const auto& each : refused)
        EXPECT_EQ(StudioStyle::decodeLeniently(each.text), std::nullopt) << each.what;
}

TEST(StudioStyle, TheLastLookIsRememberedWithoutTheRecordingsEdits)
{
    test::TempFolder temp;
    Defaults defaults(temp / u"settings.json"_s);
    EXPECT_EQ(StudioStyle::lastUsed(defaults), StudioStyle()) << "an empty store";
    // The edits are dropped because their times fit one recording only; carried over, they would
    // cut and trim the next one.
    StudioStyle::remember(edited(), defaults);
    const StudioStyle last = StudioStyle::lastUsed(defaults);
    EXPECT_TRUE(last.cuts.isEmpty());
    EXPECT_TRUE(last.speeds.isEmpty());
    EXPECT_TRUE(last.skippedZooms.isEmpty());
    EXPECT_TRUE(last.annotations.isEmpty());
    EXPECT_EQ(last.trimStart, 0);
    EXPECT_EQ(last.trimEnd, std::nullopt);
    // The look itself stays.
    EXPECT_EQ(last.background, StudioStyle::Background::image);
    EXPECT_EQ(last.imagePath, u"/home/me/desk.jpg"_s);
    EXPECT_EQ(last.gradient, 3);
    EXPECT_EQ(last.aspect, StudioStyle::Aspect::portrait);
    EXPECT_EQ(last.zoomDepth, 2.2);
    EXPECT_EQ(last.cameraSpot.rawValue(), "topLeft");
    EXPECT_EQ(last.cameraShape, StudioStyle::CameraShape::rounded);
    EXPECT_EQ(last.captionPlace, StudioStyle::CaptionPlace::top);
    EXPECT_EQ(last.micVolume, 0.5);

    StudioStyle broken = edited();
    // A depth that is no number makes the style unwritable, so the store must keep the look
    // remembered before.
    broken.zoomDepth = std::nan("");
    StudioStyle::remember(broken, defaults);
    EXPECT_EQ(StudioStyle::lastUsed(defaults), last) << "not remembered, the previous look stays";
    // Written straight into the store, past remember(). A stored look that cannot be read counts
    // as no look at all, so the defaults come back and not an error.
    defaults.set(u"studio.lastStyle"_s, QByteArray(R"({"aspect":"Wide"})"));
    EXPECT_EQ(StudioStyle::lastUsed(defaults), StudioStyle());
}

TEST(StudioStyle, ANewRecordingAtAnOldPathStartsFromTheDefaults)
{
    test::TempFolder temp;
    const QUrl folder = fileURL(temp / u"Recording Tracks"_s);
    const QUrl recording = fileURL(temp / u"Screen Recording.mp4"_s);
    // The test does not create the folder beforehand, so saving has to work without it.
    ASSERT_TRUE(StudioStyle::save(edited(), recording, folder));
    EXPECT_TRUE(QFile::exists(localPath(folder) + u'/' + StudioTrack::key(recording) + u".style.json"_s));
    EXPECT_EQ(StudioStyle::load(recording, folder), edited());
    // The earlier recording went to the trash; a new one takes its path.
    StudioTrack::clear(recording, folder);
    EXPECT_EQ(StudioStyle::load(recording, folder), std::nullopt);

    StudioStyle broken = edited();
    // An infinite padding cannot be written. Saving must report that and leave no file for load()
    // to find.
    broken.padding = INFINITY;
    EXPECT_FALSE(StudioStyle::save(broken, recording, folder));
    EXPECT_EQ(StudioStyle::load(recording, folder), std::nullopt) << "nothing half-written";
}

// The area splits into thirds at x = 200 and 300 and at y = 400 and 600. There is no spot for the
// middle cell, so a point there goes to the left or right by the half it lies in: 249.9 is left,
// and 250, exactly the centre, is right. The point on the line x = 200 is left by either rule. A
// rectangle without width has no thirds and gives the bottom right.
TEST(CameraSpot, APointFindsItsThird)
{
    const QRectF area(100, 200, 300, 600);  // y down, as Qt's coordinates
    const struct {
        const char* what;
        QPointF point;
        QRectF in;
        CameraSpot spot;
    } cases[] = {
        {"the centre", {250, 500}, area, CameraSpot::right},
        {"just left of the centre", {249.9, 500}, area, CameraSpot::left},
        {"near the top-left corner", {105, 210}, area, CameraSpot::topLeft},
        {"near the bottom-left corner", {105, 790}, area, CameraSpot::bottomLeft},
        {"the top middle", {250, 210}, area, CameraSpot::top},
        {"the bottom middle", {250, 790}, area, CameraSpot::bottom},
        {"the right edge's middle", {395, 500}, area, CameraSpot::right},
        {"near the top-right corner", {395, 210}, area, CameraSpot::topRight},
        {"on a third line", {200, 500}, area, CameraSpot::left},
        {"an empty rectangle", {0, 0}, QRectF(0, 0, 0, 10), CameraSpot::bottomRight},
    };
    for (const auto& each : cases)
        EXPECT_EQ(CameraSpot::nearest(each.point, each.in).rawValue(), CameraSpot(each.spot).rawValue()) << each.what;
}

} // namespace
} // namespace tarnwick
