/*
 * Checks the findings about the file itself: whether it can be read, its container, size, streams,
 * decode errors, encoder and date. Most tests prepare a clip, change a few of its fields, run the
 * file check alone with a JSON profile and pick findings out of the result by their code. One test
 * runs the whole engine to see that the later groups still report after an unreadable file, and
 * the last calls the remux advice directly, without an engine.
 */
#include "checks/preflight/ComplianceEngine.h"
#include "core/files/FileFormatting.h"
#include "support/PreflightSets.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Preflight::Item;
using Preflight::Measurements;
using Preflight::Section;
using Preflight::Status;

// Runs only the file group, on a normalised profile, and returns the findings in the order the
// engine appended them, which some tests rely on. A finding filed under another section is
// reported by its code, but the loop goes on, so the caller still gets the full list.
QList<Item> fileFindings(const Measurements& measurements, const char* profile)
{
    ComplianceEngine engine{measurements, PreflightProfile::fromJson(QByteArray(profile)).normalized(), {}};
    engine.checkFile();
    for (const Item& item : engine.items)
        EXPECT_EQ(item.section, Section::file) << item.code.toStdString();
    return engine.items;
}

// Returns a copy and not a pointer, because callers pass the temporary list of a run straight in
// and that list is gone after the statement. If a code occurred twice, only the first would be
// seen.
std::optional<Item> finding(const QList<Item>& items, const QString& code)
{
    for (const Item& item : items) {
        if (item.code == code)
            return item;
    }
    return std::nullopt;
}

// Overwrites each file field whose text or count the tests expect, so that they do not depend on
// the shared video set. The name and the extension are separate fields, and a caller has to pass a
// matching pair. The two audio streams explain the "2 audio" in the stream texts below.
Measurements clip(const QString& name, const QString& ext)
{
    Measurements set = test::videoSet(2);
    set.file.name = name;
    set.file.ext = ext;
    set.file.container = u"QuickTime / MOV"_s;
    set.file.sizeBytes = 1'000'000;
    set.file.videoStreams = 1;
    set.file.audioStreams = 2;
    set.file.timecodeStreams = 0;
    set.file.otherStreams = 0;
    set.file.decodeErrors = 0;
    return set;
}

TEST(FileChecksTest, AnUnreadableFileHasOnlyTheCorruptionFindingAndTheLaterGroupsStillRun)
{
    Measurements set = clip(u"broken.mov"_s, u"mov"_s);
    set.file.readable = false;
    // An unreadable file has no video measurements either, which is what brings VIDEO_MISSING in
    // the full run below.
    set.video.reset();
    // The profile does list containers, so the single finding shows that the container is not
    // judged once the file cannot be read.
    const QList<Item> items = fileFindings(set, R"({"id": "x", "file": {"containers": ["mov"]}})");
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0), (Item{Section::file, u"FILE_CORRUPTED"_s, u"File"_s, u"cannot be read"_s, Status::fail,
                                 {}, u"Re-export the file; the container or stream index is damaged"_s, {}}));

    ComplianceEngine engine{set, PreflightProfile::fromJson(R"({"id": "x"})"), {}};
    engine.run();
    QStringList codes;
    for (const Item& item : engine.items)
        codes.append(item.code);
    // Four findings make sure that the first two and the last two exist and do not overlap. Only
    // the ends are compared, so groups in between may change without touching this test.
    ASSERT_GE(codes.size(), 4);
    EXPECT_EQ(codes.first(2), (QStringList{u"FILE_CORRUPTED"_s, u"VIDEO_MISSING"_s}));
    EXPECT_EQ(codes.last(2), (QStringList{u"DURATION"_s, u"TIMECODE"_s}));
}

// Case is folded on one side only: the extension MOV matches "mov" in the list, but the extension
// mov does not match "MOV". The expected text shows the list in capitals, and the fix names its
// first entry. The severity map turns a failure into a warning but leaves a pass a pass, and an
// empty or absent list gives plain information whatever the map says.
TEST(FileChecksTest, TheContainerIsJudgedByTheLowerCasedExtensionAgainstTheListAsWritten)
{
    const struct {
        QString ext;
        const char* profile;
        Status status;
        QString expected;
        QString fix;
    } table[] = {
        {u"MOV"_s, R"({"id": "x", "file": {"containers": ["mov", "mxf", "mp4"]}})", Status::pass,
         u"MOV / MXF / MP4"_s, {}},
        {u"mov"_s, R"({"id": "x", "file": {"containers": ["MOV"]}})", Status::fail, u"MOV"_s,
         u"Remux or re-export as MOV"_s},
        {u"mkv"_s, R"({"id": "x", "file": {"containers": ["mp4", "mov"]}})", Status::fail, u"MP4 / MOV"_s,
         u"Remux or re-export as MP4"_s},
        {u"mkv"_s, R"({"id": "x", "file": {"containers": ["mp4"]}, "severity": {"FILE_CONTAINER": "warn"}})",
         Status::warn, u"MP4"_s, u"Remux or re-export as MP4"_s},
        {u"mov"_s, R"({"id": "x", "file": {"containers": ["mov"]}, "severity": {"FILE_CONTAINER": "error"}})",
         Status::pass, u"MOV"_s, {}},
        {u"mkv"_s, R"({"id": "x", "file": {"containers": []}, "severity": {"FILE_CONTAINER": "error"}})", Status::info,
         {}, {}},
        {u"mkv"_s, R"({"id": "x", "file": {"containers": []}})", Status::info, {}, {}},
        {u"mkv"_s, R"({"id": "x"})", Status::info, {}, {}},
    };
    for (const auto& row : table) {
        const std::optional<Item> item =
            finding(fileFindings(clip(u"clip."_s + row.ext, row.ext), row.profile), u"FILE_CONTAINER"_s);
        // An ASSERT, because the lines below read through the optional, which must not be done
        // when it is empty.
        ASSERT_TRUE(item) << row.profile;
        // The value is the container's own name in capitals, not the extension, so it is the same
        // for each row, the mkv ones included.
        EXPECT_EQ(item->value, u"QUICKTIME / MOV"_s);
        EXPECT_EQ(item->status, row.status) << row.profile;
        EXPECT_EQ(item->expected, row.expected) << row.profile;
        EXPECT_EQ(item->fix, row.fix) << row.profile;
    }
}

// A limit of 4000 MB is 4000 × 1,000,000 = 4,000,000,000 bytes. Exactly that many pass and one
// byte more fails. A limit of 1e300 is far too large for a 64-bit byte count, so its text is the
// plain number with "MB", and a small file still passes it. The severity "Warning" is understood
// as well as the "warn" used elsewhere.
TEST(FileChecksTest, TheSizeIsJudgedInMegabytesOfAMillionBytes)
{
    const struct {
        qint64 size;
        const char* profile;
        Status status;
        QString expected;
    } table[] = {
        {4'000'000'000, R"({"id": "x", "file": {"maxSizeMB": 4000}})", Status::pass, u"\u2264 "_s + formatBytes(4'000'000'000)},
        {4'000'000'001, R"({"id": "x", "file": {"maxSizeMB": 4000}})", Status::fail, u"\u2264 "_s + formatBytes(4'000'000'000)},
        {4'000'000'001, R"({"id": "x", "file": {"maxSizeMB": 4000}, "severity": {"FILE_SIZE": "Warning"}})",
         Status::warn, u"\u2264 "_s + formatBytes(4'000'000'000)},
        {5, R"({"id": "x", "file": {"maxSizeMB": 1e300}})", Status::pass, u"\u2264 "_s + QString::asprintf("%.0f MB", 1e300)},
        {5, R"({"id": "x", "file": {}})", Status::info, {}},
    };
    for (const auto& row : table) {
        Measurements set = clip(u"clip.mov"_s, u"mov"_s);
        set.file.sizeBytes = row.size;
        const std::optional<Item> item = finding(fileFindings(set, row.profile), u"FILE_SIZE"_s);
        ASSERT_TRUE(item) << row.profile;
        EXPECT_EQ(item->value, formatBytes(row.size));
        EXPECT_EQ(item->status, row.status) << row.profile;
        EXPECT_EQ(item->expected, row.expected) << row.profile;
        // The advice belongs to a broken limit only, whether it is reported as a failure or as a
        // warning.
        EXPECT_EQ(item->fix, row.status == Status::pass || row.status == Status::info
                                 ? QString()
                                 : u"Lower the bitrate or shorten the cut"_s)
            << row.profile;
    }
}

// Too many video streams are reported before unexpected data streams: the first row breaks both
// rules and gives only the former. A timecode stream does not count as data, so one timecode and
// no other stream passes with allowDataStreams false. Having a stream rule at all makes the status
// a pass, even if the rule allows everything; without one it is information. Streams counted as
// zero are left out of the text.
TEST(FileChecksTest, TheStreamsGiveOneFindingAndTheFirstProblemWins)
{
    const struct {
        qint64 video;
        qint64 timecode;
        qint64 other;
        const char* profile;
        QString code;
        Status status;
        QString value;
    } table[] = {
        {2, 0, 1, R"({"id": "x", "file": {"maxVideoStreams": 1, "allowDataStreams": false}})",
         u"MULTIPLE_VIDEO_STREAMS"_s, Status::fail, u"2 video \u00B7 2 audio \u00B7 1 other"_s},
        {1, 1, 1, R"({"id": "x", "file": {"maxVideoStreams": 1, "allowDataStreams": false}})",
         u"UNEXPECTED_DATA_STREAMS"_s, Status::warn, u"1 video \u00B7 2 audio \u00B7 1 timecode \u00B7 1 other"_s},
        {1, 1, 0, R"({"id": "x", "file": {"maxVideoStreams": 1, "allowDataStreams": false}})", u"FILE_STREAMS"_s,
         Status::pass, u"1 video \u00B7 2 audio \u00B7 1 timecode"_s},
        {1, 0, 3, R"({"id": "x", "file": {"allowDataStreams": true}})", u"FILE_STREAMS"_s, Status::pass,
         u"1 video \u00B7 2 audio \u00B7 3 other"_s},
        {2, 0, 3, R"({"id": "x", "file": {"containers": ["mov"]}})", u"FILE_STREAMS"_s, Status::info,
         u"2 video \u00B7 2 audio \u00B7 3 other"_s},
        {2, 0, 0, R"({"id": "x"})", u"FILE_STREAMS"_s, Status::info, u"2 video \u00B7 2 audio"_s},
    };
    const QString fixes[] = {u"Export with a single video track"_s, u"Remove subtitle/metadata tracks before delivery"_s};
    for (const auto& row : table) {
        Measurements set = clip(u"clip.mov"_s, u"mov"_s);
        set.file.videoStreams = row.video;
        set.file.timecodeStreams = row.timecode;
        set.file.otherStreams = row.other;
        QList<Item> streams;
        // The findings are gathered by name, since the code changes with the problem. Gathering by
        // code would miss a second stream finding under another code.
        for (const Item& item : fileFindings(set, row.profile)) {
            if (item.name == u"Streams"_s)
                streams.append(item);
        }
        ASSERT_EQ(streams.size(), 1) << row.profile;
        EXPECT_EQ(streams.at(0).code, row.code) << row.profile;
        EXPECT_EQ(streams.at(0).status, row.status) << row.profile;
        EXPECT_EQ(streams.at(0).value, row.value) << row.profile;
        EXPECT_EQ(streams.at(0).expected, QString());
        const QString fix = row.code == u"MULTIPLE_VIDEO_STREAMS"_s    ? fixes[0]
                            : row.code == u"UNEXPECTED_DATA_STREAMS"_s ? fixes[1]
                                                                       : QString();
        EXPECT_EQ(streams.at(0).fix, fix) << row.profile;
    }
}

// The profile has no file rules, yet decode errors fail all the same. The list of codes also fixes
// the order: the three findings that are there for any readable clip come first, then the optional
// ones.
TEST(FileChecksTest, DecodeErrorsEncoderAndDateAreReportedOnlyWhenKnown)
{
    Measurements set = clip(u"clip.mov"_s, u"mov"_s);
    set.file.decodeErrors = 12;
    set.file.encoder = u"Lavf60.16.100"_s;
    set.file.created = u"2026-03-01T10:00:00Z"_s;
    const QList<Item> items = fileFindings(set, R"({"id": "x"})");
    QStringList codes;
    for (const Item& item : items)
        codes.append(item.code);
    EXPECT_EQ(codes, (QStringList{u"FILE_CONTAINER"_s, u"FILE_SIZE"_s, u"FILE_STREAMS"_s, u"DECODE_ERRORS"_s,
                                  u"FILE_ENCODER"_s, u"FILE_CREATED"_s}));
    EXPECT_EQ(*finding(items, u"DECODE_ERRORS"_s),
              (Item{Section::file, u"DECODE_ERRORS"_s, u"Decode errors"_s, u"12 frames"_s, Status::fail, {},
                    u"Re-export from the source project"_s, {}}));
    EXPECT_EQ(finding(items, u"FILE_ENCODER"_s)->status, Status::info);
    EXPECT_EQ(finding(items, u"FILE_CREATED"_s)->value, u"2026-03-01T10:00:00Z"_s);

    set.file.decodeErrors = 1;
    EXPECT_EQ(finding(fileFindings(set, R"({"id": "x"})"), u"DECODE_ERRORS"_s)->value, u"1 frame"_s);
    set.file.decodeErrors = 0;
    set.file.encoder.reset();
    set.file.created.reset();
    // Zero errors count as nothing to report, as do an empty encoder and date, which leaves
    // container, size and streams.
    EXPECT_EQ(fileFindings(set, R"({"id": "x"})").size(), 3);
}

// The extension is folded to lower case before the lookup, so MXF counts as allowed and needs no
// advice. An empty list allows nothing by name but gives no advice either, as there is no
// container to suggest.
TEST(FileChecksTest, TheRemuxFixNamesTheFirstAllowedContainer)
{
    Preflight::FileInfo file;
    file.ext = u"MKV"_s;
    EXPECT_EQ(remuxFix(file, {u"mov"_s, u"mxf"_s, u"mp4"_s}), u"Remux or re-export as MOV"_s);
    EXPECT_EQ(remuxFix(file, {}), QString());
    file.ext = u"MXF"_s;
    EXPECT_EQ(remuxFix(file, {u"mov"_s, u"mxf"_s}), QString());
}

} // namespace
} // namespace tarnwick
