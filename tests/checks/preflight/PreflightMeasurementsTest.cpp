/*
 * Writes measurement records to JSON and reads them back, checking that nothing is lost and that
 * faulty input is refused. Sample sets come from the test support code; a test turns one into
 * JSON, often changes a single key through Qt's JSON classes, and reads the result. Absent
 * optionals are left out when written and may be null or missing when read, while a missing
 * required key raises an error that names it. Infinite and undefined reals, silent loudness and
 * very large whole numbers need their own coding, and each has a test.
 */
#include "checks/preflight/PreflightMeasurements.h"
#include "checks/preflight/StrictJsonReader.h"
#include "support/PreflightSets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::Preflight {
namespace {

// Parses JSON for looking at single keys. Text that does not parse is recorded as a failure and
// gives an empty object, so the checks that follow fail as well.
QJsonObject objectOf(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    return document.object();
}

// The error a reading throws, or none when it reads.
template <typename Record>
std::optional<QString> readingError(const QByteArray& json)
{
    // The record that was read is thrown away, as only success or the message matters. Other
    // exception types are not caught here and fail the test that called.
    try {
        fromJson<Record>(json);
        return std::nullopt;
    } catch (const JsonReadError& error) {
        return error.message();
    }
}

TEST(PreflightMeasurementsTest, NewRecordsStartWithTheirStartingValues)
{
    // The starting values describe a file that says nothing special: square pixels, eight bits, a
    // constant frame rate, an upright picture, one frame.
    const VideoInfo video;
    EXPECT_EQ(video.pixelAspect, 1.0);
    EXPECT_EQ(video.bitDepth, 8);
    EXPECT_TRUE(video.picture.constantFrameRate);
    EXPECT_FALSE(video.picture.analysed);
    const ImageInfo image;
    EXPECT_EQ(image.depth, 8);
    EXPECT_EQ(image.orientation, 1);
    EXPECT_EQ(image.frames, 1);
    EXPECT_TRUE(FileInfo().readable);
    const Measurements set(Kind::audio);
    EXPECT_FALSE(set.video);
    EXPECT_FALSE(set.image);
}

TEST(PreflightMeasurementsTest, AStillLeavesOutVideoTimecodeAndMismatchAndWritesAnEmptyAudioList)
{
    const QJsonObject object = objectOf(toJson(test::stillSet()));
    // Qt returns the keys of an object sorted, so the expected list is alphabetical, whatever
    // order they were written in.
    EXPECT_EQ(object.keys(), (QStringList{u"audio"_s, u"file"_s, u"image"_s, u"kind"_s}));
    EXPECT_TRUE(object.value(u"audio"_s).isArray());
    EXPECT_TRUE(object.value(u"audio"_s).toArray().isEmpty());
    EXPECT_EQ(object.value(u"kind"_s).toString(), u"image"_s);
}

TEST(PreflightMeasurementsTest, AVideoStreamWithoutItsEightOptionalsWritesTheOtherFourteenKeys)
{
    VideoInfo video = *test::videoSet().video;
    video.profile.reset();
    video.level.reset();
    video.fieldOrder.reset();
    video.bitrateMode.reset();
    video.chroma.reset();
    video.keyframeInterval.reset();
    video.maxKeyframeInterval.reset();
    video.hasBFrames.reset();
    const QByteArray json = toJson(video);
    QStringList keys = objectOf(json).keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{u"bitDepth"_s, u"bitrate"_s, u"codec"_s, u"codecID"_s, u"colour"_s,
                                 u"displayHeight"_s, u"displayWidth"_s, u"fpsNominal"_s, u"interlaced"_s,
                                 u"picture"_s, u"pixelAspect"_s, u"rotation"_s, u"storedHeight"_s,
                                 u"storedWidth"_s}));
    // An absent optional must leave its key out. Writing it as null would read back the same, so
    // the comparison below could not tell.
    EXPECT_FALSE(json.contains("null"));
    EXPECT_EQ(fromJson<VideoInfo>(json), video);
}

TEST(PreflightMeasurementsTest, NullAndMissingOptionalsReadAsAbsent)
{
    // Only the two flags are required here. One optional is null and the rest are missing, and
    // both must give the same record as a new one.
    const ColourInfo colour =
        fromJson<ColourInfo>(R"({"primaries":null,"isHDR":false,"hasMasteringDisplay":false})");
    EXPECT_EQ(colour, ColourInfo());
    EXPECT_FALSE(colour.primaries);
    EXPECT_FALSE(colour.fullRange);
    EXPECT_FALSE(colour.maxCLL);
}

TEST(PreflightMeasurementsTest, ARequiredKeyMustBeThereWhateverItsStartingValue)
{
    // A new record starts as readable, yet the reader must not fall back on that when the key is
    // gone.
    QJsonObject file = objectOf(toJson(test::videoSet().file));
    file.remove(u"readable"_s);
    const std::optional<QString> error = readingError<FileInfo>(QJsonDocument(file).toJson());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(u"“readable”"_s)) << error->toStdString();

    QJsonObject picture = objectOf(toJson(test::videoSet().video->picture));
    // The cut times are optional, so the record still reads without them. They stay removed for
    // the next reading, whose error can then only come from the missing black runs.
    picture.remove(u"cutTimes"_s);
    EXPECT_FALSE(fromJson<PictureInfo>(QJsonDocument(picture).toJson()).cutTimes);
    picture.remove(u"blackRuns"_s);
    EXPECT_TRUE(readingError<PictureInfo>(QJsonDocument(picture).toJson()));
}

TEST(PreflightMeasurementsTest, WholeSetsOfEachKindReadBackEqual)
{
    const Measurements sets[] = {test::videoSet(), test::stillSet(), test::audioFileSet(), test::videoSet(0)};
    for (const Measurements& set : sets) {
        const QByteArray json = toJson(set);
        EXPECT_EQ(fromJson<Measurements>(json), set) << json.toStdString();
    }
}

TEST(PreflightMeasurementsTest, ASilentTrackReadsBackEqualThroughTheLoudnessCoding)
{
    const Measurements set = test::audioFileSet();
    const QByteArray json = toJson(set);
    // Silence has an infinite level, and the loudness coding expresses it by leaving the key out.
    // Reading must turn the missing key back into an infinite value, not into zero or an error.
    const QJsonObject loudness =
        objectOf(json).value(u"audio"_s).toArray().at(0).toObject().value(u"loudness"_s).toObject();
    EXPECT_FALSE(loudness.contains(u"integrated"_s));
    EXPECT_FALSE(loudness.contains(u"truePeakDB"_s));
    const Measurements read = fromJson<Measurements>(json);
    EXPECT_EQ(read, set);
    EXPECT_TRUE(std::isinf(read.audio.at(0).loudness->integrated));
}

TEST(PreflightMeasurementsTest, RealsThatAreNotFiniteAreWrittenAsTextsAndReadBack)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    Measurements set = test::videoSet(1);
    // JSON has no numbers for these values, so they are written as texts. A required real, an
    // optional one and one inside a list are covered, since each could take its own way through
    // the writer.
    set.file.duration = kInfinity;
    set.video->fpsNominal = std::numeric_limits<double>::quiet_NaN();
    set.video->picture.blackRuns = {{0, -kInfinity}};
    set.avDurationMismatch = kInfinity;
    const QByteArray json = toJson(set);
    const QJsonObject object = objectOf(json);
    EXPECT_EQ(object.value(u"file"_s).toObject().value(u"duration"_s), QJsonValue(u"Infinity"_s));
    EXPECT_EQ(object.value(u"video"_s).toObject().value(u"fpsNominal"_s), QJsonValue(u"NaN"_s));
    EXPECT_EQ(object.value(u"avDurationMismatch"_s), QJsonValue(u"Infinity"_s));

    Measurements read = fromJson<Measurements>(json);
    EXPECT_EQ(read.file.duration, kInfinity);
    EXPECT_TRUE(std::isnan(read.video->fpsNominal));
    EXPECT_EQ(read.video->picture.blackRuns.at(0).end, -kInfinity);
    EXPECT_EQ(read.avDurationMismatch, kInfinity);
    set.video->fpsNominal = read.video->fpsNominal = 25;  // NaN equals nothing
    EXPECT_EQ(read, set);
}

TEST(PreflightMeasurementsTest, EveryOtherValueIsReadStrictlyByItsType)
{
    const QJsonObject file = objectOf(toJson(test::videoSet().file));
    const struct {
        const char* key;
        QJsonValue value;
        bool reads;
    } table[] = {
        {"sizeBytes", 2.0, true},
        {"sizeBytes", 2.5, false},
        {"sizeBytes", 1e19, false},
        {"sizeBytes", u"2"_s, false},
        {"sizeBytes", u"Infinity"_s, false},
        {"duration", u"-Infinity"_s, true},
        {"duration", u"inf"_s, false},
        {"duration", u"12"_s, false},
        {"readable", 1, false},
        {"readable", u"true"_s, false},
        {"readable", QJsonValue::Null, false},
        {"name", 7, false},
        {"encoder", false, false},
        {"encoder", QJsonValue::Null, true},
        {"unknownKey", u"anything"_s, true},
    };
    for (const auto& row : table) {
        // Each row starts from a fresh copy of the valid file, so the one changed key is the only
        // possible cause of an error.
        QJsonObject changed = file;
        changed.insert(QString::fromLatin1(row.key), row.value);
        const std::optional<QString> error = readingError<FileInfo>(QJsonDocument(changed).toJson());
        EXPECT_EQ(!error, row.reads) << row.key << " " << QJsonDocument(changed).toJson().toStdString();
        if (error) {
            EXPECT_TRUE(error->contains(QString::fromLatin1(row.key))) << error->toStdString();
        }
    }
}

TEST(PreflightMeasurementsTest, ErrorsNameTheKeyFromTheTopOfTheSet)
{
    // Asks for two tracks so that the faulty one has index 1, which the path in the message must
    // show. Qt's JSON values are copies, so the changed track goes back into the array and the
    // array back into the set.
    QJsonObject set = objectOf(toJson(test::videoSet(2)));
    QJsonArray audio = set.value(u"audio"_s).toArray();
    QJsonObject track = audio.at(1).toObject();
    track.insert(u"channels"_s, u"stereo"_s);
    audio.replace(1, track);
    set.insert(u"audio"_s, audio);
    try {
        fromJson<Measurements>(QJsonDocument(set).toJson());
        // Reached only when no error was thrown; without it the test would pass without checking
        // anything.
        FAIL() << "a text channel count was read";
    } catch (const JsonReadError& error) {
        EXPECT_TRUE(error.message().contains(u"“audio[1].channels”"_s)) << error.message().toStdString();
    }
}

TEST(PreflightMeasurementsTest, SetsThatAreNoSetAreRejected)
{
    QJsonObject wrongKind = objectOf(toJson(test::stillSet()));
    wrongKind.insert(u"kind"_s, u"Image"_s);
    QJsonObject noAudio = objectOf(toJson(test::stillSet()));
    noAudio.remove(u"audio"_s);
    QJsonObject badLoudness = objectOf(toJson(test::audioFileSet()));
    QJsonArray audio = badLoudness.value(u"audio"_s).toArray();
    QJsonObject track = audio.at(0).toObject();
    // Leaving out the level is how silence is written, but a loudness holding nothing except a
    // range is still refused.
    track.insert(u"loudness"_s, QJsonObject{{u"range"_s, 1}});
    audio.replace(0, track);
    badLoudness.insert(u"audio"_s, audio);
    // The first three are valid JSON with one wrong part each. The others are an array in place of
    // an object, an object cut off after its first key, and no text at all.
    const QByteArray table[] = {
        QJsonDocument(wrongKind).toJson(),
        QJsonDocument(noAudio).toJson(),
        QJsonDocument(badLoudness).toJson(),
        "[]",
        "{\"kind\": \"image\",",
        "",
    };
    for (const QByteArray& json : table)
        EXPECT_TRUE(readingError<Measurements>(json)) << json.toStdString();
}

TEST(PreflightMeasurementsTest, WholeNumbersBeyondTheDoublesPrecisionKeepEveryDigit)
{
    FileInfo file;
    file.sizeBytes = std::numeric_limits<qint64>::max();
    // 2^53 + 1 is 9007199254740993, the first whole number a double cannot hold; passing through
    // one would give ...992. The largest 64-bit value would be rounded up to 2^63 and no longer
    // fit.
    file.decodeErrors = (qint64(1) << 53) + 1;
    const FileInfo read = fromJson<FileInfo>(toJson(file));
    EXPECT_EQ(read.sizeBytes, file.sizeBytes);
    EXPECT_EQ(read.decodeErrors, file.decodeErrors);
}

} // namespace
} // namespace tarnwick::Preflight
