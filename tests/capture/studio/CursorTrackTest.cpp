/*
 * Checks a finished cursor track: looking up position and image by time, smoothing the path, the
 * JSON form, and saving next to a recording's key. Points are in time order, and each carries the
 * index of its image. Positions are interpolated between points, while the image holds until the
 * next point. Reading refuses the whole text when one part is wrong, and a track that cannot be
 * written as JSON is not saved either.
 */
#include "capture/studio/CursorTrack.h"
#include "core/recordings/StudioTrack.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Point = CursorTrack::Point;

// Two points share time 2, which makes the pointer jump there. Lookups at and after 2 must start
// from the later of the two.
CursorTrack walk()
{
    CursorTrack track;
    track.points = {{1, 0.1, 0.2, 0}, {2, 0.5, 0.6, 1}, {2, 0.7, 0.8, 2}, {4, 0.9, 0.0, 1}};
    return track;
}

TEST(CursorTrack, PositionAndImageFollowThePoints)
{
    const CursorTrack track = walk();
    // At 1.5 the position is halfway between (0.1, 0.2) and (0.5, 0.6), so (0.3, 0.4), but the
    // image is still 0. At 3 it is halfway from (0.7, 0.8) to (0.9, 0). Times before the first or
    // after the last point get that point's values.
    const struct {
        double t;
        QPointF position;
        int shape;
    } cases[] = {
        {0, {0.1, 0.2}, 0},      {1, {0.1, 0.2}, 0},   {1.5, {0.3, 0.4}, 0}, {2, {0.7, 0.8}, 2},
        {3, {0.8, 0.4}, 2},      {4, {0.9, 0.0}, 1},   {9, {0.9, 0.0}, 1},
    };
    for (const auto& each : cases) {
        const std::optional<QPointF> at = track.position(each.t);
        ASSERT_TRUE(at) << each.t;
        EXPECT_NEAR(at->x(), each.position.x(), 1e-12) << each.t;
        EXPECT_NEAR(at->y(), each.position.y(), 1e-12) << each.t;
        EXPECT_EQ(track.shapeIndex(each.t), each.shape) << each.t;
    }
    const CursorTrack empty;
    // A track without points has no position to give, and -1 stands for no image.
    EXPECT_EQ(empty.position(1), std::nullopt);
    EXPECT_EQ(empty.shapeIndex(1), -1);
}

TEST(CursorTrack, SmoothingLagsBehindAndSettles)
{
    CursorTrack jump;
    // The pointer rests at 0, then reaches 1 within 0.0001 seconds and rests again, so any slower
    // rise in the result comes from the smoothing.
    jump.points = {{0, 0, 0, 3}, {1, 0, 0, 3}, {1.0001, 1, 1, 4}, {2, 1, 1, 4}};
    const CursorTrack smooth = jump.smoothed(0.45, 1.0 / 60);
    EXPECT_EQ(smooth.points.front().t, 0);
    // The input ends at 2, and twice the lag of 0.45 adds 0.9. The tolerance is one step, since
    // the last step need not fall exactly on 2.9.
    EXPECT_NEAR(smooth.points.back().t, 2.9, 1.0 / 60) << "runs on for twice the lag";
    // Only 0.1 seconds have passed since the jump, well under the lag, so the path has left 0 but
    // is still far from 1.
    const std::optional<QPointF> justAfter = smooth.position(1.1);
    ASSERT_TRUE(justAfter);
    EXPECT_LT(justAfter->x(), 0.2) << "the path lags the pointer";
    EXPECT_GT(justAfter->x(), 0);
    EXPECT_NEAR(smooth.points.back().x, 1, 0.01) << "and settles where it went";
    EXPECT_LE(std::ranges::max(smooth.points, {}, &Point::x).x, 1.0 + 1e-9) << "critically damped: no overshoot";
    // The image changes with the jump at 1.0001 and is not delayed along with the position.
    EXPECT_EQ(smooth.shapeIndex(1.5), 4) << "images follow the input track";

    // Smoothing needs points at two different times and a lag above 0; otherwise the track comes
    // back as it was.
    const struct {
        const char* what;
        QList<Point> points;
        double lag;
    } unchanged[] = {
        {"one point", {{1, 0.5, 0.5, 0}}, 0.45},
        {"all at one time", {{1, 0.5, 0.5, 0}, {1, 0.6, 0.6, 0}}, 0.45},
        {"lag 0", {{0, 0, 0, 0}, {1, 1, 1, 0}}, 0},
        {"no points", {}, 0.45},
    };
    for (const auto& each : unchanged) {
        CursorTrack track;
        track.points = each.points;
        EXPECT_EQ(track.smoothed(each.lag, 1.0 / 60), track) << each.what;
    }
}

TEST(CursorTrack, TheJsonFormRoundTripsAndRefusesWhatIsWrong)
{
    CursorTrack track = walk();
    track.clicks = {{1.5, 0.3, 0.4, -1}};
    // These bytes are not a real picture, so the round trip has to carry them without decoding
    // them as an image.
    track.cursors = {{QByteArray("\x89PNG fake", 9), 0.25, 0.5, 16, 24}};
    track.areaWidth = 1440;
    track.cursorSeparate = true;
    EXPECT_EQ(CursorTrack::fromJson(track.toJson()), track);
    // Optional fields that are not set are left out of the object, not written as null.
    const QJsonObject bare = QJsonDocument::fromJson(track.toJson()).object();
    EXPECT_FALSE(bare.contains("cameraOffset"));
    EXPECT_FALSE(bare.contains("audioTracks"));
    EXPECT_FALSE(track.toJson().contains('\n')) << "compact";

    track.cameraOffset = -0.25;
    track.audioTracks = QStringList{u"system"_s, u"mic"_s};
    EXPECT_EQ(CursorTrack::fromJson(track.toJson()), track);

    const QJsonObject full = QJsonDocument::fromJson(track.toJson()).object();
    // Takes out one required key at a time. The two optional ones are not in the list, since a
    // track without them is still valid.
    for (const QString& key : {u"points"_s, u"clicks"_s, u"cursors"_s, u"areaWidth"_s, u"cursorSeparate"_s}) {
        QJsonObject without = full;
        without.remove(key);
        EXPECT_EQ(CursorTrack::fromJson(QJsonDocument(without).toJson()), std::nullopt) << key.toStdString();
    }
    // The first six texts are complete tracks with a single fault each, so the refusal can come
    // only from that fault. The last two are not JSON objects at all.
    const struct {
        const char* what;
        QByteArray text;
    } wrong[] = {
        {"a fractional image index", R"({"points":[{"t":0,"x":0,"y":0,"c":1.5}],"clicks":[],"cursors":[],"areaWidth":1,"cursorSeparate":false})"},
        {"a point without y", R"({"points":[{"t":0,"x":0,"c":1}],"clicks":[],"cursors":[],"areaWidth":1,"cursorSeparate":false})"},
        {"Base64 that is not", R"({"points":[],"clicks":[],"cursors":[{"png":"@@@","hotX":0,"hotY":0,"width":1,"height":1}],"areaWidth":1,"cursorSeparate":false})"},
        {"a flag as a number", R"({"points":[],"clicks":[],"cursors":[],"areaWidth":1,"cursorSeparate":1})"},
        {"an offset as text", R"({"points":[],"clicks":[],"cursors":[],"areaWidth":1,"cursorSeparate":true,"cameraOffset":"1"})"},
        {"a track name that is no text", R"({"points":[],"clicks":[],"cursors":[],"areaWidth":1,"cursorSeparate":true,"audioTracks":[1]})"},
        {"an array", "[]"},
        {"no JSON", "points"},
    };
    for (const auto& each : wrong)
        EXPECT_EQ(CursorTrack::fromJson(each.text), std::nullopt) << each.what;
    EXPECT_TRUE(CursorTrack::fromJson(R"({"points":[],"clicks":[],"cursors":[],"areaWidth":1,"cursorSeparate":true,"cameraOffset":null,"later":3})"))
        << "null for an optional key, unknown keys ignored";
}

TEST(CursorTrack, SavedUnderTheRecordingsKeyAndNotWhenItCannotBe)
{
    test::TempFolder temp;
    // The folder is only named here, not made, so save has to create it.
    const QUrl folder = fileURL(temp / u"Recording Tracks"_s);
    const QUrl recording = fileURL(temp / u"Screen Recording.mp4"_s);
    CursorTrack track = walk();
    track.areaWidth = 800;
    ASSERT_TRUE(track.save(recording, folder));
    EXPECT_TRUE(QFile::exists(localPath(folder) + u'/' + StudioTrack::key(recording) + u".json"_s));
    EXPECT_EQ(CursorTrack::load(recording, folder), track);
    // The name differs only in its capitals, which is enough for another key.
    EXPECT_EQ(CursorTrack::load(fileURL(temp / u"screen recording.mp4"_s), folder), std::nullopt)
        << "another recording's key";

    CursorTrack broken = track;
    // JSON has no form for NaN, so one such point leaves the whole text empty. Save then returns
    // false, and the load below shows that no usable track was left behind.
    broken.points.append({std::nan(""), 0, 0, 0});
    const QUrl other = fileURL(temp / u"Other.mp4"_s);
    EXPECT_TRUE(broken.toJson().isEmpty());
    EXPECT_FALSE(broken.save(other, folder));
    EXPECT_EQ(CursorTrack::load(other, folder), std::nullopt);

    // A plain file stands where the folder should be, so no folder can be made there and save must
    // report it.
    temp.file(u"plain"_s, "a file, not a folder");
    EXPECT_FALSE(track.save(recording, fileURL(temp / u"plain"_s)));
}

} // namespace
} // namespace tarnwick
