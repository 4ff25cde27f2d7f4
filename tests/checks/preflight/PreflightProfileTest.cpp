/*
 * Checks how a profile is read from JSON, written back and asked for ratings. The read helper
 * turns a text into a PreflightProfile through fromJson, and the cases then look at its fields, at
 * the JsonReadError thrown instead, or at what toJson makes of the same object. One full document
 * serves both the field-by-field case and the round trip, while the other cases use small
 * documents that show one rule each. The last cases cover normalized and the rating calls, where a
 * rule's word gives a first status and the severity map has the last say on it.
 */
#include "checks/preflight/PreflightProfile.h"
#include "checks/preflight/StrictJsonReader.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Preflight::JsonReadError;
using Preflight::Status;

// A profile with every record and every field, as a person would write it.
constexpr const char* kFullProfile = R"({
  "id": "tv_uk",
  "name": "TV UK / Clearcast",
  "description": "UK broadcast, HD 25i",
  "media": "video",
  "file": {"containers": ["mxf", "mov"], "maxSizeMB": 4000, "maxVideoStreams": 1, "allowDataStreams": false},
  "video": {
    "required": true, "width": 1920, "height": 1080, "minShortSide": 720, "maxLongSide": 3840,
    "aspect": ["16:9"], "squarePixels": true,
    "fps": {"allowed": [25, 29.97, 23.976], "constant": true},
    "scan": "interlaced", "fieldOrder": "TFF", "codec": ["xdcamhd422", "prores422hq"],
    "chroma": ["4:2:2"], "bitDepth": [8, 10], "colorRange": "limited",
    "primaries": ["bt709"], "transfer": ["bt709"], "hdr": false, "requireColorTags": true,
    "maxBitrateMbps": 185.5, "minBitrateMbps": 50, "rotationAllowed": false,
    "picture": {"blackLeaderMaxSeconds": 0, "blackTailMaxSeconds": 0.5, "blackInsideMaxSeconds": 1,
                "freezeMaxSeconds": 2, "flashes": "error", "illegalLevelsMaxPercent": 0.5,
                "droppedFrames": "warning"}
  },
  "audio": {"required": true, "sampleRate": [48000], "channels": [2, 6], "maxTracks": 8, "bitDepth": [24],
            "codec": ["pcm_s24le"], "avSyncToleranceFrames": 1, "silenceHeadMaxSeconds": 0.5,
            "silenceTailMaxSeconds": 2, "dropouts": "error", "clipping": "warning", "phaseMin": -0.95},
  "loudness": {"target": -23, "tolerance": 0.5, "maxTruePeak": -1, "maxLRA": 20, "maxShortTerm": -18,
               "maxMomentary": -10},
  "duration": {"allowedSeconds": [10, 20, 30], "toleranceFrames": 0, "min": 5, "max": 60},
  "timecode": {"required": true, "start": "10:00:00:00", "dropFrame": false},
  "image": {"minDPI": 300, "colorModel": ["CMYK"], "requireProfile": true, "sRGBOnly": false,
            "alphaAllowed": false, "maxSizeMB": 20, "minShortSide": 1000, "maxLongSide": 10000,
            "maxBitDepth": 16, "gpsAllowed": false, "orientationTagAllowed": true},
  "safeZone": {"name": "Title safe 90%", "top": 0.05, "bottom": 0.05, "left": 0.05, "right": 0.05,
               "action": 0.035, "source": "DPP / Clearcast", "titles": true, "logo": false},
  "severity": {"FILE_SIZE": "Warning", "VIDEO_CODEC": "ignore"}
})";

// Lets the cases write their JSON as a QString, while fromJson is handed UTF-8 bytes. A
// JsonReadError passes straight through, which the EXPECT_THROW cases rely on.
PreflightProfile read(const QString& json)
{
    return PreflightProfile::fromJson(json.toUtf8());
}

// A record missing from the document stays an absent optional and is not filled with default
// rules, so writing the profile back adds none. Name, description and media do get a value: the
// name falls back to the id, here "mine", and the media to "any".
TEST(PreflightProfileTest, ADocumentOfAnIdAloneGetsItsDefaultsAndWritesFourKeys)
{
    const PreflightProfile profile = read(uR"({"id": "mine"})"_s);
    EXPECT_EQ(profile.id, u"mine"_s);
    EXPECT_EQ(profile.name, u"mine"_s);
    EXPECT_EQ(profile.description, QString());
    EXPECT_EQ(profile.media, u"any"_s);
    EXPECT_FALSE(profile.file || profile.video || profile.audio || profile.loudness || profile.duration ||
                 profile.timecode || profile.image || profile.safeZone || profile.severity);
    // Parsed back into an object before comparing, so the check covers the exact set of keys and
    // their values but not the layout. An absent record written as null would add a key and fail
    // here.
    const QJsonObject written = QJsonDocument::fromJson(profile.toJson()).object();
    EXPECT_EQ(written, (QJsonObject{{u"id"_s, u"mine"_s}, {u"name"_s, u"mine"_s}, {u"description"_s, u""_s},
                                    {u"media"_s, u"any"_s}}));
    // For name and description a null counts the same as a key left out, so both get the same
    // fallback as above.
    EXPECT_EQ(read(uR"({"id": "mine", "name": null, "description": null})"_s), profile);
}

// The id is the one key a profile cannot do without, and nothing is converted to make one up.
TEST(PreflightProfileTest, DocumentsWithoutATextIdAreRejected)
{
    // In order: no id, a null id, a number, a key in the wrong case, an array at the top, and a
    // document that breaks off. The fourth row shows that keys are matched by case, so "ID" does
    // not stand in for "id".
    const QString table[] = {
        u"{}"_s,
        uR"({"id": null})"_s,
        uR"({"id": 5})"_s,
        uR"({"ID": "tv"})"_s,
        uR"(["tv"])"_s,
        uR"({"id": "tv",)"_s,
    };
    for (const QString& json : table)
        EXPECT_THROW(read(json), JsonReadError) << json.toStdString();
    EXPECT_EQ(read(uR"({"id": ""})"_s).id, QString());
}

TEST(PreflightProfileTest, EveryFieldOfAFullProfileIsRead)
{
    const PreflightProfile profile = read(QString::fromUtf8(kFullProfile));
    EXPECT_EQ(profile.name, u"TV UK / Clearcast"_s);
    EXPECT_EQ(profile.file->containers, (QList<QString>{u"mxf"_s, u"mov"_s}));
    EXPECT_EQ(profile.file->maxSizeMB, 4000.0);
    // Compared with false on purpose: testing an optional for truth only tells whether it holds
    // something, so a stored false and a missing value have to be told apart by comparing.
    EXPECT_EQ(profile.file->allowDataStreams, false);
    // Exact comparison works for 29.97 and 23.976 because the JSON number and the C++ literal are
    // the same decimal rounded to the same double. The order of the list is kept too.
    EXPECT_EQ(profile.video->fps->allowed, (QList<double>{25, 29.97, 23.976}));
    EXPECT_EQ(profile.video->bitDepth, (QList<qint64>{8, 10}));
    EXPECT_EQ(profile.video->picture->flashes, u"error"_s);
    // A limit of zero is a real limit and must not be taken for "no limit given", so it has to
    // come back as 0.0.
    EXPECT_EQ(profile.video->picture->blackLeaderMaxSeconds, 0.0);
    EXPECT_EQ(profile.video->maxBitrateMbps, 185.5);
    EXPECT_EQ(profile.audio->phaseMin, -0.95);
    EXPECT_EQ(profile.audio->channels, (QList<qint64>{2, 6}));
    EXPECT_EQ(profile.loudness->maxMomentary, -10.0);
    EXPECT_EQ(profile.duration->toleranceFrames, 0);
    EXPECT_EQ(profile.timecode->start, u"10:00:00:00"_s);
    EXPECT_EQ(profile.image->orientationTagAllowed, true);
    EXPECT_EQ(profile.safeZone->source, u"DPP / Clearcast"_s);
    EXPECT_EQ(profile.safeZone->logo, false);
    EXPECT_EQ(profile.severity->value(u"VIDEO_CODEC"_s), u"ignore"_s);
}

// The profile goes through a real file, so the check covers the bytes as they are stored on disk
// and not only the value toJson returns.
TEST(PreflightProfileTest, AWrittenProfileHasSortedKeysAnUnescapedSlashAndReadsBackEqual)
{
    test::TempFolder temp;
    const PreflightProfile profile = read(QString::fromUtf8(kFullProfile));
    QFile out(temp / u"tv_uk.json"_s);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(profile.toJson());
    // Closing flushes the buffered bytes; without it the second QFile could read a file that is
    // still short.
    out.close();

    QFile in(temp / u"tv_uk.json"_s);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray text = in.readAll();
    // JSON also allows a slash to be written as a backslash and a slash, and that form would not
    // contain this text. The plain form keeps the name readable for people who edit the file.
    EXPECT_TRUE(text.contains("\"TV UK / Clearcast\"")) << text.toStdString();
    // A line break followed by four spaces and a quote is a key indented one level, which a
    // compact document would not have.
    EXPECT_TRUE(text.contains("\n    \"")) << "pretty-printed";
    // Keys in order at the top and inside a record.
    EXPECT_LT(text.indexOf("\"audio\""), text.indexOf("\"description\""));
    // Each key is looked up by its first place in the text, so a smaller index means it was
    // written earlier. Sorted keys give the same profile the same text each time.
    EXPECT_LT(text.indexOf("\"description\""), text.indexOf("\"duration\""));
    EXPECT_LT(text.indexOf("\"severity\""), text.indexOf("\"timecode\""));
    // These two keys belong to the file record, where the source document has containers first.
    // Finding allowDataStreams ahead of it shows that nested keys are sorted as well.
    EXPECT_LT(text.indexOf("\"allowDataStreams\""), text.indexOf("\"containers\""));
    EXPECT_EQ(PreflightProfile::fromJson(text), profile);
}

// Reading checks types, not sense: a word in capitals or a negative size is stored as it stands.
// Code that uses a profile therefore can't take a value for valid just because the profile was
// read.
TEST(PreflightProfileTest, RecordsAreKeptAsWrittenWithoutRangeChecks)
{
    const PreflightProfile emptyFile = read(uR"({"id": "x", "file": {}, "video": {"scan": "INTERLACED"}})"_s);
    ASSERT_TRUE(emptyFile.file);
    // An empty record is present but equal to a default-made FileRules, which is a different state
    // from having no file record at all.
    EXPECT_EQ(*emptyFile.file, PreflightProfile::FileRules());
    EXPECT_EQ(emptyFile.video->scan, u"INTERLACED"_s);
    const QJsonObject written = QJsonDocument::fromJson(emptyFile.toJson()).object();
    // The empty record is written as an empty object, so the difference between present and absent
    // survives a write and a read.
    EXPECT_EQ(written.value(u"file"_s), QJsonValue(QJsonObject()));

    const PreflightProfile negative = read(uR"({"id": "x", "file": {"maxSizeMB": -3}, "media": "audio"})"_s);
    EXPECT_EQ(negative.file->maxSizeMB, -3.0);
    EXPECT_EQ(negative.media, u"audio"_s);
}

// Unlike the records above, which may be empty, a safe zone is accepted only when it is complete,
// since a zone with a side missing has no shape.
TEST(PreflightProfileTest, ASafeZoneNeedsItsNameAndFourBands)
{
    EXPECT_THROW(read(uR"({"id": "x", "safeZone": {"name": "Title safe", "top": 0.05}})"_s), JsonReadError);
    // A null band counts as missing, although the zero next to it is a valid band. The other bands
    // are given, so the null alone causes the rejection.
    EXPECT_THROW(
        read(uR"({"id": "x", "safeZone": {"name": "T", "top": 0.05, "bottom": 0.05, "left": null, "right": 0}})"_s),
        JsonReadError);
    // Four different numbers, so that bands swapped while reading would show. The left band is 0
    // and still passes.
    const PreflightProfile profile =
        read(uR"({"id": "x", "safeZone": {"name": "T", "top": 0.1, "bottom": 0.2, "left": 0, "right": 0.05}})"_s);
    EXPECT_EQ(profile.safeZone->bottom, 0.2);
    EXPECT_FALSE(profile.safeZone->action || profile.safeZone->source || profile.safeZone->titles ||
                 profile.safeZone->logo);
}

// One wrong type at any depth throws for the whole document; the bad field is not dropped while
// the rest is kept. A caller thus gets either the complete profile or none.
TEST(PreflightProfileTest, ATypeMismatchAnywhereRejectsTheWholeDocument)
{
    // Whole-number fields take 2.0 but neither 2.5 nor 1.5, so a value is not rounded to fit. A
    // null stands for an absent record or list, yet is refused inside the severity map, where each
    // code needs a word. In the last row "Containers" holds a number and still passes, because its
    // capital makes it an unknown key.
    const struct {
        QString json;
        bool reads;
    } table[] = {
        {uR"({"id": "x", "file": {"maxSizeMB": 4000}})"_s, true},
        {uR"({"id": "x", "file": {"maxVideoStreams": 2.0}})"_s, true},
        {uR"({"id": "x", "file": {"maxVideoStreams": 2.5}})"_s, false},
        {uR"({"id": "x", "file": {"maxVideoStreams": 1.5}})"_s, false},
        {uR"({"id": "x", "video": {"width": "1920"}})"_s, false},
        {uR"({"id": "x", "video": {"hdr": 1}})"_s, false},
        {uR"({"id": "x", "video": {"fps": {"allowed": [25, "29.97"]}}})"_s, false},
        {uR"({"id": "x", "video": {"fps": 25}})"_s, false},
        {uR"({"id": "x", "video": {"codec": "h264"}})"_s, false},
        {uR"({"id": "x", "video": {"picture": {"flashes": true}}})"_s, false},
        {uR"({"id": "x", "severity": {"FILE_SIZE": 2}})"_s, false},
        {uR"({"id": "x", "severity": {"FILE_SIZE": null}})"_s, false},
        {uR"({"id": "x", "severity": []})"_s, false},
        {uR"({"id": "x", "loudness": {"target": "Infinity"}})"_s, false},
        {uR"({"id": "x", "audio": {"channels": [2, 6.5]}})"_s, false},
        {uR"({"id": "x", "name": 3})"_s, false},
        {uR"({"id": "x", "file": null, "video": {"fps": null, "codec": null}})"_s, true},
        {uR"({"id": "x", "file": {"maxSizeMB": 4000, "Containers": 3}, "colour": 1})"_s, true},
    };
    for (const auto& row : table) {
        if (row.reads)
            EXPECT_NO_THROW(read(row.json)) << row.json.toStdString();
        else
            EXPECT_THROW(read(row.json), JsonReadError) << row.json.toStdString();
    }
}

TEST(PreflightProfileTest, AnUnknownKeyIsIgnored)
{
    // One unknown key sits inside a record and one at the top. Comparing with the document that
    // lacks both shows that they leave no trace in the profile.
    EXPECT_EQ(read(uR"({"id": "x", "file": {"maxSizeMB": 4000, "colour": "red"}, "extra": [1, 2]})"_s),
              read(uR"({"id": "x", "file": {"maxSizeMB": 4000}})"_s));
}

// An empty list and a missing list are two states after reading, and normalized folds the first
// into the second. Records emptied that way stay present, and so does the empty severity map.
TEST(PreflightProfileTest, NormalisingMakesEmptyListsAbsentAndLeavesTheRest)
{
    const PreflightProfile profile =
        read(uR"({"id": "x", "description": "", "file": {"containers": []},
                  "video": {"fps": {"allowed": [], "constant": true}, "codec": [], "aspect": ["9:16"],
                            "chroma": [], "bitDepth": [], "primaries": [], "transfer": []},
                  "audio": {"sampleRate": [], "channels": [], "bitDepth": [], "codec": []},
                  "duration": {"allowedSeconds": []}, "image": {"colorModel": []}, "severity": {}})"_s);
    const PreflightProfile normal = profile.normalized();
    // The original still holds its empty list, so normalized returns a changed copy and leaves the
    // profile it is called on alone.
    EXPECT_TRUE(profile.video->fps->allowed);
    EXPECT_FALSE(normal.video->fps->allowed);
    EXPECT_EQ(normal.video->fps->constant, true);
    EXPECT_EQ(normal.video->aspect, (QList<QString>{u"9:16"_s}));
    EXPECT_TRUE(normal.file);
    EXPECT_EQ(normal.description, QString());
    EXPECT_EQ(normal.severity, (QMap<QString, QString>()));
    // The expected profile is the same document with each empty list taken out. Comparing whole
    // profiles also catches a list that the lines above do not name.
    EXPECT_EQ(normal, read(uR"({"id": "x", "description": "", "file": {}, "video": {"fps": {"constant": true},
                                "aspect": ["9:16"]}, "audio": {}, "duration": {}, "image": {}, "severity": {}})"_s));
}

// The map changes the rating of warnings and failures only: pass and info come back as they were,
// even with "error" set for the code. Words match in either case, codes do not. For example, a
// fail with "Warning" becomes a warn, while the key "file_size" leaves a FILE_SIZE fail as it is.
// An unknown word such as "critical" also keeps the decided status.
TEST(PreflightProfileTest, TheSeverityMapRatesProblemsByTheExactCode)
{
    const struct {
        const char* map;
        Status decided;
        Status rated;
    } table[] = {
        {R"({"FILE_SIZE": "Warning"})", Status::fail, Status::warn},
        {R"({"FILE_SIZE": "WARN"})", Status::fail, Status::warn},
        {R"({"FILE_SIZE": "error"})", Status::warn, Status::fail},
        {R"({"FILE_SIZE": "Fail"})", Status::warn, Status::fail},
        {R"({"FILE_SIZE": "critical"})", Status::fail, Status::fail},
        {R"({"FILE_SIZE": "ignore"})", Status::fail, Status::info},
        {R"({"FILE_SIZE": "Info"})", Status::warn, Status::info},
        {R"({"file_size": "ignore"})", Status::fail, Status::fail},
        {R"({"FILE_SIZE": "error"})", Status::pass, Status::pass},
        {R"({"FILE_SIZE": "error"})", Status::info, Status::info},
        {R"({})", Status::warn, Status::warn},
        {nullptr, Status::fail, Status::fail},
    };
    for (const auto& row : table) {
        // A null map builds a document without the severity key, which checks the absent map apart
        // from the empty one in the row before.
        const QString json = row.map ? uR"({"id": "x", "severity": )"_s + QString::fromUtf8(row.map) + u"}"_s
                                     : uR"({"id": "x"})"_s;
        EXPECT_EQ(read(json).severityFor(u"FILE_SIZE"_s, row.decided), row.rated) << json.toStdString();
    }
}

// Picture and audio rules know different words. Both take "error" as fail and "ignore" as info,
// but only the picture rule gives "info" and "warning" a meaning of their own. Other words, and a
// missing one, fall back to warn, or to info when the profile's id is "report". So "warning" under
// "report" gives warn for a picture and info for audio. Case counts here: "Error" falls back to
// warn.
TEST(PreflightProfileTest, PictureAndAudioWordsRateTheirFindings)
{
    const struct {
        const char* id;
        const char* word;  // null: the rule has no word
        Status picture;
        Status audio;
    } table[] = {
        {"tv", "error", Status::fail, Status::fail},
        {"tv", "Error", Status::warn, Status::warn},
        {"tv", "ignore", Status::info, Status::info},
        {"tv", "info", Status::info, Status::warn},
        {"tv", "warning", Status::warn, Status::warn},
        {"tv", "sometimes", Status::warn, Status::warn},
        {"tv", nullptr, Status::warn, Status::warn},
        {"report", nullptr, Status::info, Status::info},
        {"report", "warning", Status::warn, Status::info},
        {"report", "error", Status::fail, Status::fail},
        {"report", "info", Status::info, Status::info},
    };
    for (const auto& row : table) {
        PreflightProfile profile = read(uR"({"id": ")"_s + QString::fromUtf8(row.id) + u"\"}"_s);
        // A null pointer must become nullopt and not an empty text, because a rule without a word
        // and a rule with an unknown one are separate inputs.
        const std::optional<QString> word =
            row.word ? std::optional<QString>(QString::fromUtf8(row.word)) : std::nullopt;
        EXPECT_EQ(profile.pictureFindingStatus(word, u"FLASHING"_s), row.picture) << row.id << " " << row.word;
        EXPECT_EQ(profile.audioFindingStatus(word, u"AUDIO_DROPOUT"_s), row.audio) << row.id << " " << row.word;
    }
}

// The word decides first and the map rates the outcome. "error" gives fail, which the map lowers
// to warn; a missing word gives warn, which the map raises to fail. "ignore" gives info, and since
// the map leaves info alone, its "warning" does not bring the finding back.
TEST(PreflightProfileTest, AWordsFindingPassesThroughTheSeverityMap)
{
    const PreflightProfile profile =
        read(uR"({"id": "tv", "severity": {"FLASHING": "warning", "AUDIO_CLIPPING": "error"}})"_s);
    EXPECT_EQ(profile.pictureFindingStatus(u"error"_s, u"FLASHING"_s), Status::warn);
    EXPECT_EQ(profile.audioFindingStatus(std::nullopt, u"AUDIO_CLIPPING"_s), Status::fail);
    EXPECT_EQ(profile.pictureFindingStatus(u"ignore"_s, u"FLASHING"_s), Status::info);
}

} // namespace
} // namespace tarnwick
