/*
 * Pins down the built-in preflight profiles and the loading and writing of profile files as JSON.
 * One group of tests compares the list from builtIns() with an independent copy built by hand in
 * tables(). The other gives each test a temporary folder, writes small JSON files into it and runs
 * loadAll() or writeBuiltIns() against it, then looks at the order, content and skipped files that
 * result. Built-ins hold the first ten positions and custom profiles follow, so many checks slice
 * the id list at index 10. Two fault classes make chosen reads or writes fail for as long as an
 * object of them lives.
 */
#include "checks/preflight/PreflightProfile.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystemFaults.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The ten profiles as the program's tables give them, field by field.
QList<PreflightProfile> tables()
{
    // The order of the blocks below is part of the expectation: the comparison goes index by
    // index, and other tests reach profiles by position, such as 1 for tv_hd_25 and 7 for
    // dooh_generic. A profile put in the middle shifts the later positions.
    QList<PreflightProfile> expected;
    {
        PreflightProfile p;
        p.id = u"report"_s;
        p.name = u"Report only"_s;
        p.description = u"Measure everything, judge nothing"_s;
        p.media = u"any"_s;
        // No rule group is set, so this profile carries only its four text fields. A later test
        // checks that its JSON has just those four keys.
        expected.append(p);
    }
    {
        PreflightProfile p;
        p.id = u"tv_hd_25"_s;
        p.name = u"TV HD 25 Master"_s;
        p.description = u"EBU R128 · 1920×1080 · 25 fps CFR · 48 kHz · legal levels"_s;
        p.media = u"video"_s;
        // A rule group starts out absent and must be emplaced before its fields are reached
        // through the arrow. An emplaced group counts in the comparison even if it holds little,
        // so emplacing one the table lacks would fail the test.
        p.file.emplace();
        // List equality in Qt depends on order as well as content, so these entries must stand in
        // the same order as in the program's list.
        p.file->containers = QList<QString>{u"mov"_s, u"mxf"_s, u"mp4"_s};
        p.file->maxVideoStreams = 1;
        p.file->allowDataStreams = false;
        p.video.emplace();
        p.video->required = true;
        p.video->width = 1920;
        p.video->height = 1080;
        p.video->squarePixels = true;
        p.video->fps.emplace();
        p.video->fps->allowed = {25.0};
        p.video->fps->constant = true;
        p.video->codec = QList<QString>{u"prores422hq"_s, u"prores422"_s, u"prores4444"_s, u"xdcamhd422"_s, u"h264"_s, u"hevc"_s, u"dnxhd"_s, u"dnxhr"_s};
        p.video->colorRange = u"limited"_s;
        p.video->primaries = QList<QString>{u"bt709"_s};
        p.video->requireColorTags = true;
        p.video->rotationAllowed = false;
        p.video->picture.emplace();
        p.video->picture->blackInsideMaxSeconds = 1.0;
        p.video->picture->freezeMaxSeconds = 2.0;
        p.video->picture->flashes = u"error"_s;
        p.video->picture->illegalLevelsMaxPercent = 0.5;
        p.video->picture->droppedFrames = u"error"_s;
        p.audio.emplace();
        p.audio->required = true;
        p.audio->sampleRate = {48000.0};
        p.audio->channels = QList<qint64>{2, 6, 8};
        p.audio->bitDepth = QList<qint64>{16, 24};
        p.audio->avSyncToleranceFrames = 1;
        p.audio->dropouts = u"warning"_s;
        p.audio->clipping = u"warning"_s;
        p.audio->phaseMin = -0.95;
        p.loudness.emplace();
        p.loudness->target = -23.0;
        p.loudness->tolerance = 1.0;
        p.loudness->maxTruePeak = -1.0;
        p.loudness->maxLRA = 20.0;
        p.duration.emplace();
        p.duration->allowedSeconds = {5.0, 6.0, 10.0, 15.0, 20.0, 30.0, 40.0, 45.0, 60.0, 90.0, 120.0};
        p.duration->toleranceFrames = 0;
        p.timecode.emplace();
        // The timecode group is present with required set to false and nothing else. That differs
        // from having no group: it is compared as a set group, and its JSON has the single key
        // "required".
        p.timecode->required = false;
        p.safeZone.emplace();
        p.safeZone->name = u"Title safe 90%"_s;
        p.safeZone->top = 0.05;
        p.safeZone->bottom = 0.05;
        p.safeZone->left = 0.05;
        p.safeZone->right = 0.05;
        // Margins are fractions of the frame measured from each edge. A margin of 0.05 on both
        // sides leaves 1 − 2 × 0.05 = 0.90, the 90% title area, and 0.035 leaves 1 − 2 × 0.035 =
        // 0.93, the 93% action area named in the source text.
        p.safeZone->action = 0.035;
        p.safeZone->source = u"EBU R 95: title safe 90%, action safe 93%"_s;
        expected.append(p);
    }
    {
        PreflightProfile p;
        p.id = u"tv_uk_clearcast"_s;
        p.name = u"TV UK (Clearcast)"_s;
        // The texts are compared character by character. The minus signs here are the typographic
        // U+2212 and not the ASCII hyphen, so retyping them from a keyboard breaks the match.
        p.description = u"−23 LUFS ±0.5 · ≤ −3 dBTP · 1080 · 25 fps · 10:00:00:00 timecode"_s;
        p.media = u"video"_s;
        p.file.emplace();
        p.file->maxVideoStreams = 1;
        p.video.emplace();
        p.video->required = true;
        p.video->width = 1920;
        p.video->height = 1080;
        p.video->squarePixels = true;
        p.video->fps.emplace();
        p.video->fps->allowed = {25.0};
        p.video->fps->constant = true;
        p.video->colorRange = u"limited"_s;
        p.video->requireColorTags = true;
        p.video->picture.emplace();
        p.video->picture->flashes = u"error"_s;
        p.video->picture->illegalLevelsMaxPercent = 0.5;
        p.video->picture->droppedFrames = u"error"_s;
        p.audio.emplace();
        p.audio->required = true;
        p.audio->sampleRate = {48000.0};
        p.audio->channels = QList<qint64>{2, 4};
        p.audio->avSyncToleranceFrames = 1;
        p.audio->clipping = u"warning"_s;
        p.audio->phaseMin = -0.95;
        p.loudness.emplace();
        p.loudness->target = -23.0;
        // Half the tolerance of the HD 25 profile: with a target of −23 the band runs from −23.5
        // to −22.5, where that profile's runs from −24 to −22.
        p.loudness->tolerance = 0.5;
        p.loudness->maxTruePeak = -3.0;
        p.timecode.emplace();
        p.timecode->required = true;
        p.timecode->start = u"10:00:00:00"_s;
        // Set to false on purpose instead of being left out; the HD 25 profile leaves it out, and
        // a later test checks this value by itself.
        p.timecode->dropFrame = false;
        p.safeZone.emplace();
        p.safeZone->name = u"Title safe 90%"_s;
        p.safeZone->top = 0.05;
        p.safeZone->bottom = 0.05;
        p.safeZone->left = 0.05;
        p.safeZone->right = 0.05;
        p.safeZone->action = 0.035;
        p.safeZone->source = u"EBU R 95: title safe 90%, action safe 93%"_s;
        expected.append(p);
    }
    {
        PreflightProfile p;
        p.id = u"youtube"_s;
        p.name = u"YouTube"_s;
        p.description = u"H.264/HEVC · progressive · ≥ 1080 · −14 LUFS · ≤ −1 dBTP"_s;
        p.media = u"video"_s;
        p.file.emplace();
        p.file->containers = QList<QString>{u"mp4"_s, u"mov"_s};
        p.file->maxSizeMB = 256000.0;
        p.video.emplace();
        p.video->required = true;
        p.video->minShortSide = 1080;
        p.video->squarePixels = true;
        p.video->fps.emplace();
        // Positions matter here too: a later test reads the fractional rates at indexes 0, 3 and
        // 7, that is 23.976, 29.97 and 59.94.
        p.video->fps->allowed = {23.976, 24.0, 25.0, 29.97, 30.0, 48.0, 50.0, 59.94, 60.0};
        p.video->fps->constant = true;
        p.video->scan = u"progressive"_s;
        p.video->codec = QList<QString>{u"h264"_s, u"hevc"_s, u"prores422"_s, u"prores422hq"_s, u"av1"_s};
        p.video->chroma = QList<QString>{u"4:2:0"_s, u"4:2:2"_s};
        p.video->picture.emplace();
        p.video->picture->flashes = u"warning"_s;
        p.video->picture->droppedFrames = u"warning"_s;
        p.audio.emplace();
        p.audio->required = true;
        p.audio->sampleRate = {48000.0, 44100.0};
        p.audio->channels = QList<qint64>{1, 2, 6};
        p.audio->dropouts = u"warning"_s;
        p.audio->clipping = u"warning"_s;
        p.loudness.emplace();
        p.loudness->target = -14.0;
        p.loudness->tolerance = 2.0;
        p.loudness->maxTruePeak = -1.0;
        // emplace() returns the new, empty map, so the single override can be inserted in the same
        // statement. The map then holds just this entry.
        p.severity.emplace().insert(u"LOUDNESS_OUT_OF_RANGE"_s, u"warning"_s);
        expected.append(p);
    }
    {
        PreflightProfile p;
        p.id = u"meta_reels_9x16"_s;
        p.name = u"Meta Reels 9:16"_s;
        p.description = u"1080×1920 · H.264/HEVC · 4:2:0 8-bit · progressive · ≤ 90 s · ≤ 4 GB"_s;
        p.media = u"video"_s;
        p.file.emplace();
        p.file->containers = QList<QString>{u"mp4"_s, u"mov"_s};
        // Sizes count in decimal steps: the 4 GB of the description are 4 × 1000 = 4000 MB, not
        // 4096.
        p.file->maxSizeMB = 4000.0;
        p.video.emplace();
        p.video->required = true;
        p.video->width = 1080;
        p.video->height = 1920;
        // Agrees with the fixed size above: 1080 / 1920 = 0.5625 = 9 / 16. Changing the width or
        // height means changing this as well.
        p.video->aspect = QList<QString>{u"9:16"_s};
        p.video->squarePixels = true;
        p.video->fps.emplace();
        p.video->fps->allowed = {23.976, 24.0, 25.0, 29.97, 30.0, 50.0, 60.0};
        p.video->fps->constant = true;
        p.video->scan = u"progressive"_s;
        p.video->codec = QList<QString>{u"h264"_s, u"hevc"_s};
        p.video->chroma = QList<QString>{u"4:2:0"_s};
        p.video->bitDepth = QList<qint64>{8};
        p.video->hdr = false;
        p.video->picture.emplace();
        p.video->picture->flashes = u"warning"_s;
        p.audio.emplace();
        p.audio->required = true;
        p.audio->sampleRate = {48000.0, 44100.0};
        p.audio->channels = QList<qint64>{1, 2};
        p.audio->maxTracks = 1;
        p.audio->codec = QList<QString>{u"aac"_s};
        p.loudness.emplace();
        p.loudness->target = -14.0;
        p.loudness->tolerance = 2.0;
        p.loudness->maxTruePeak = -1.0;
        p.duration.emplace();
        p.duration->min = 1.0;
        p.duration->max = 90.0;
        p.safeZone.emplace();
        p.safeZone->name = u"Meta Reels UI"_s;
        p.safeZone->top = 0.14;
        // With 0.14 at the top and 0.35 at the bottom, 0.51 of the height stays clear, about 979
        // of 1920 rows. The sides take 0.06 each and leave 0.88 of the width, about 950 of 1080
        // columns.
        p.safeZone->bottom = 0.35;
        p.safeZone->left = 0.06;
        p.safeZone->right = 0.06;
        p.safeZone->source = u"Meta Reels/Stories UI: top 14%, bottom 35%, sides 6% (agreed values; check against the Ads Manager overlay)"_s;
        p.severity.emplace().insert(u"LOUDNESS_OUT_OF_RANGE"_s, u"warning"_s);
        expected.append(p);
    }
    {
        // The Reels profile with TikTok's name, lengths and screen.
        PreflightProfile p = expected.last();
        // p is a full copy of the entry appended just before, so this block must directly follow
        // the Reels block. What is not overwritten carries over, including the 4000 MB limit, the
        // video rules, the loudness target, the bottom margin of 0.35 and the severity override.
        // The Reels entry in the list is not touched by the edits.
        p.id = u"tiktok_9x16"_s;
        p.name = u"TikTok 9:16"_s;
        p.description = u"1080×1920 · H.264/HEVC · 5 s – 10 min · ≤ 4 GB"_s;
        // Lifts the AAC restriction copied from Reels by making the list absent again. The other
        // audio rules, such as the limit of one track, stay.
        p.audio->codec.reset();
        p.duration->min = 5.0;
        // Ten minutes in seconds: 10 × 60 = 600.
        p.duration->max = 600.0;
        p.safeZone->name = u"TikTok UI"_s;
        p.safeZone->top = 0.15;
        p.safeZone->left = 0.05;
        p.safeZone->right = 0.15;
        p.safeZone->source = u"TikTok in-feed UI: top 15%, bottom 35%, right 15% (buttons), left 5% (agreed values; check against TikTok's safe-zone template)"_s;
        expected.append(p);
    }
    {
        PreflightProfile p;
        p.id = u"youtube_shorts_9x16"_s;
        p.name = u"YouTube Shorts 9:16"_s;
        p.description = u"1080×1920 · H.264/HEVC · ≤ 3 min · −14 LUFS · titles and logo clear of the Shorts UI"_s;
        p.media = u"video"_s;
        p.file.emplace();
        p.file->containers = QList<QString>{u"mp4"_s, u"mov"_s};
        p.video.emplace();
        p.video->required = true;
        p.video->width = 1080;
        p.video->height = 1920;
        p.video->aspect = QList<QString>{u"9:16"_s};
        p.video->squarePixels = true;
        p.video->fps.emplace();
        p.video->fps->allowed = {23.976, 24.0, 25.0, 29.97, 30.0, 50.0, 60.0};
        p.video->fps->constant = true;
        p.video->scan = u"progressive"_s;
        p.video->codec = QList<QString>{u"h264"_s, u"hevc"_s, u"av1"_s};
        p.video->picture.emplace();
        p.video->picture->flashes = u"warning"_s;
        p.audio.emplace();
        // Sound may be missing, yet the group still holds sample rates and channel counts. Both
        // this flag and the rates are checked again by a later test.
        p.audio->required = false;
        p.audio->sampleRate = {48000.0, 44100.0};
        p.audio->channels = QList<qint64>{1, 2};
        p.loudness.emplace();
        p.loudness->target = -14.0;
        p.loudness->tolerance = 2.0;
        p.loudness->maxTruePeak = -1.0;
        p.duration.emplace();
        p.duration->min = 1.0;
        // Three minutes in seconds: 3 × 60 = 180.
        p.duration->max = 180.0;
        p.safeZone.emplace();
        p.safeZone->name = u"YouTube Shorts UI"_s;
        p.safeZone->top = 0.15;
        p.safeZone->bottom = 0.35;
        p.safeZone->left = 0.05;
        p.safeZone->right = 0.15;
        p.safeZone->source = u"YouTube Shorts UI: top 15%, bottom 35%, right 15%, left 5% (agreed values, like TikTok)"_s;
        p.severity.emplace().insert(u"LOUDNESS_OUT_OF_RANGE"_s, u"warning"_s);
        expected.append(p);
    }
    {
        PreflightProfile p;
        p.id = u"dooh_generic"_s;
        p.name = u"DOOH screen"_s;
        p.description = u"Progressive · H.264 4:2:0 · CFR · no black leader · standard spot lengths · audio optional"_s;
        p.media = u"video"_s;
        p.file.emplace();
        p.file->containers = QList<QString>{u"mp4"_s, u"mov"_s};
        p.file->maxVideoStreams = 1;
        p.video.emplace();
        p.video->required = true;
        p.video->squarePixels = true;
        p.video->fps.emplace();
        p.video->fps->allowed = {24.0, 25.0, 30.0, 50.0, 60.0};
        p.video->fps->constant = true;
        p.video->scan = u"progressive"_s;
        p.video->codec = QList<QString>{u"h264"_s};
        p.video->chroma = QList<QString>{u"4:2:0"_s};
        p.video->bitDepth = QList<qint64>{8};
        p.video->hdr = false;
        p.video->rotationAllowed = false;
        p.video->picture.emplace();
        // Zero is a limit that has been set, not a missing one: it allows no black at all at the
        // start. Leaving the line out would make the profile differ from the table.
        p.video->picture->blackLeaderMaxSeconds = 0.0;
        p.video->picture->blackTailMaxSeconds = 0.0;
        p.video->picture->freezeMaxSeconds = 3.0;
        p.video->picture->flashes = u"error"_s;
        p.video->picture->droppedFrames = u"error"_s;
        p.audio.emplace();
        // The only audio field set, so the group states that audio is optional and nothing more. A
        // later test compares the whole group with one built the same way.
        p.audio->required = false;
        p.duration.emplace();
        p.duration->allowedSeconds = {5.0, 6.0, 8.0, 10.0, 15.0, 20.0, 30.0};
        p.duration->toleranceFrames = 0;
        expected.append(p);
    }
    {
        PreflightProfile p;
        p.id = u"print"_s;
        p.name = u"Print"_s;
        p.description = u"≥ 300 dpi · CMYK · ICC profile · no transparency"_s;
        p.media = u"image"_s;
        p.image.emplace();
        p.image->minDPI = 300.0;
        p.image->colorModel = QList<QString>{u"CMYK"_s};
        p.image->requireProfile = true;
        p.image->alphaAllowed = false;
        p.image->orientationTagAllowed = false;
        p.severity.emplace().insert(u"IMAGE_COLOR_MODEL"_s, u"warning"_s);
        expected.append(p);
    }
    {
        PreflightProfile p;
        p.id = u"web_image"_s;
        p.name = u"Web & Social image"_s;
        p.description = u"sRGB · 8-bit · ≥ 1080 px · ≤ 20 MB · no GPS"_s;
        p.media = u"image"_s;
        p.image.emplace();
        p.image->sRGBOnly = true;
        p.image->maxSizeMB = 20.0;
        p.image->minShortSide = 1080;
        p.image->maxLongSide = 8192;
        p.image->maxBitDepth = 8;
        p.image->gpsAllowed = false;
        p.image->orientationTagAllowed = false;
        expected.append(p);
    }
    return expected;
}

// Keeps the order of the list and any repeated ids, so a comparison of the result checks positions
// as well as presence.
QStringList idsOf(const QList<PreflightProfile>& profiles)
{
    QStringList ids;
    for (const PreflightProfile& profile : profiles)
        ids.append(profile.id);
    return ids;
}

TEST(BuiltInProfilesTest, TheTenProfilesHoldExactlyTheTablesValues)
{
    const QList<PreflightProfile>& builtIns = PreflightProfile::builtIns();
    const QList<PreflightProfile> expected = tables();
    // Stops the test on a wrong size, because the loop below indexes the built-in list by the
    // positions of the expected one.
    ASSERT_EQ(builtIns.size(), 10);
    EXPECT_EQ(idsOf(builtIns), (QStringList{u"report"_s, u"tv_hd_25"_s, u"tv_uk_clearcast"_s, u"youtube"_s,
                                            u"meta_reels_9x16"_s, u"tiktok_9x16"_s, u"youtube_shorts_9x16"_s,
                                            u"dooh_generic"_s, u"print"_s, u"web_image"_s}));
    // Comparing profile by profile, with the id in the message, tells which one differs; comparing
    // the two lists whole would report only one large mismatch.
    for (qsizetype index = 0; index < expected.size(); ++index)
        EXPECT_EQ(builtIns.at(index), expected.at(index)) << expected.at(index).id.toStdString();
}

TEST(BuiltInProfilesTest, TheListIsBuiltOnceForFirstUsesFromManyThreads)
{
    const QList<PreflightProfile>* seen[4] = {};
    std::thread threads[4];
    // index is captured by value because the loop goes on changing it while the threads run. seen
    // is captured by reference, and no two threads share a slot in it, so the writes need no lock.
    for (int index = 0; index < 4; ++index)
        threads[index] = std::thread([&seen, index] { seen[index] = &PreflightProfile::builtIns(); });
    // Joining comes before the reads of seen: it makes the pointers stored by the threads visible
    // here, and a std::thread destroyed while still joinable would end the program.
    for (std::thread& thread : threads)
        thread.join();
    // Compares addresses, not contents. Equal but separately built lists would fail, which is the
    // point.
    for (const QList<PreflightProfile>* list : seen)
        EXPECT_EQ(list, &PreflightProfile::builtIns());
}

TEST(BuiltInProfilesTest, TheValuesTheStoreAndChecksRelyOn)
{
    const QList<PreflightProfile>& builtIns = PreflightProfile::builtIns();
    // QJsonObject returns its keys sorted, hence the alphabetical order expected here. It also
    // shows that toJson() leaves out absent groups instead of writing them as null.
    EXPECT_EQ(QJsonDocument::fromJson(builtIns.at(0).toJson()).object().keys(),
              (QStringList{u"description"_s, u"id"_s, u"media"_s, u"name"_s}));
    const PreflightProfile& dooh = builtIns.at(7);
    PreflightProfile::AudioRules optionalAudio;
    optionalAudio.required = false;
    // Compares the whole group, so an audio rule added to this profile beside the optional flag
    // fails here.
    EXPECT_EQ(*dooh.audio, optionalAudio);
    EXPECT_FALSE(dooh.loudness);
    EXPECT_EQ(dooh.video->picture->blackLeaderMaxSeconds, 0.0);
    EXPECT_EQ(dooh.video->picture->blackTailMaxSeconds, 0.0);
    const PreflightProfile& shorts = builtIns.at(6);
    EXPECT_EQ(shorts.audio->required, false);
    EXPECT_EQ(shorts.audio->sampleRate, (QList<double>{48000, 44100}));
    PreflightProfile::TimecodeRules optionalTimecode;
    optionalTimecode.required = false;
    EXPECT_EQ(*builtIns.at(1).timecode, optionalTimecode);
    EXPECT_EQ(QJsonDocument::fromJson(builtIns.at(1).toJson()).object().value(u"timecode"_s).toObject().keys(),
              QStringList{u"required"_s});
    EXPECT_EQ(builtIns.at(2).timecode->start, u"10:00:00:00"_s);
    EXPECT_EQ(builtIns.at(2).timecode->dropFrame, false);
    EXPECT_EQ(builtIns.at(3).file->maxSizeMB, 256000.0);
    EXPECT_EQ(builtIns.at(4).file->maxSizeMB, 4000.0);
    EXPECT_EQ(builtIns.at(5).file->maxSizeMB, 4000.0);
    EXPECT_EQ(builtIns.at(9).image->maxSizeMB, 20.0);
    // Exact comparison of doubles works because both sides come from the same decimal literal with
    // no arithmetic in between.
    EXPECT_EQ(builtIns.at(3).video->fps->allowed->at(0), 23.976);
    EXPECT_EQ(builtIns.at(3).video->fps->allowed->at(3), 29.97);
    EXPECT_EQ(builtIns.at(3).video->fps->allowed->at(7), 59.94);
    const QByteArray youtube = builtIns.at(3).toJson();
    // Also shows that the slash is written plainly and not escaped as \/, so the text stays
    // readable in the file.
    EXPECT_TRUE(youtube.contains("H.264/HEVC")) << youtube.toStdString();
    // The character after the digits matters: a comma or a line end proves that the number stops
    // at 23.976. A longer form such as 23.975999999999999 would not match.
    EXPECT_TRUE(youtube.contains("23.976,") || youtube.contains("23.976\n")) << youtube.toStdString();
    EXPECT_TRUE(builtIns.at(4).toJson().contains("Meta Reels/Stories UI"));
}

// The profiles folder of one test, with files written into it.
class PreflightProfileStoreTest : public test::TempFolderTest {
protected:
    // The fixture only names this folder and does not create it. It comes into being with the
    // first write, so a test that writes nothing loads from a missing folder.
    QString folder() const { return temp / u"preflight"_s; }
    void write(const QString& name, const QByteArray& content) const { temp.file(u"preflight/"_s + name, content); }
    LoadedProfiles load() const { return PreflightProfile::loadAll(folder()); }
};

// Returns a pointer into the given list, or null if no profile has the id. The pointer is good
// only as long as that list lives and is not changed.
const PreflightProfile* byId(const QList<PreflightProfile>& profiles, const QString& id)
{
    for (const PreflightProfile& profile : profiles) {
        if (profile.id == id)
            return &profile;
    }
    return nullptr;
}

TEST_F(PreflightProfileStoreTest, WithoutTheFolderTheListIsTheBuiltInsAndNothingIsMade)
{
    const LoadedProfiles loaded = load();
    EXPECT_EQ(loaded.profiles, PreflightProfile::builtIns());
    EXPECT_TRUE(loaded.skipped.isEmpty());
    // Loading must not create the folder as a side effect; only writeBuiltIns() makes it.
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_TRUE(PreflightProfile::folder().endsWith(u"/Tarnwick/preflight"_s));
}

TEST_F(PreflightProfileStoreTest, NewIdsFollowTheBuiltInsInTheOrderOfTheirFileNames)
{
    write(u"zz.json"_s, R"({"id": "custom_a"})");
    write(u"aa.json"_s, R"({"id": "custom_b"})");
    write(u"Bb.json"_s, R"({"id": "custom_c"})");
    // File names sort by character code, so capitals come before small letters: Bb.json (B is
    // 0x42), then aa.json (a is 0x61), then zz.json. The ids were given in the opposite order to
    // show that they play no part in it.
    const QStringList ids = idsOf(load().profiles);
    EXPECT_EQ(ids.mid(10), (QStringList{u"custom_c"_s, u"custom_b"_s, u"custom_a"_s}));
    EXPECT_EQ(ids.mid(0, 10), idsOf(PreflightProfile::builtIns()));
}

TEST_F(PreflightProfileStoreTest, AFileReplacesTheBuiltInOfItsIdInItsPlace)
{
    // A copy, so the change to the tolerance below does not reach the shared built-in list.
    PreflightProfile changed = PreflightProfile::builtIns().at(1);
    changed.loudness->tolerance = 2;
    write(u"tv_hd_25.json"_s, changed.toJson());
    const QList<PreflightProfile> profiles = load().profiles;
    ASSERT_EQ(profiles.size(), 10);
    EXPECT_EQ(profiles.at(1), changed);
    // Confirms that the file really changed something and that loading replaced the entry in its
    // own list, not in the shared one.
    EXPECT_NE(profiles.at(1), PreflightProfile::builtIns().at(1));
}

TEST_F(PreflightProfileStoreTest, TwoFilesOfOneIdKeepTheFirstPlaceAndTheLaterContent)
{
    write(u"a.json"_s, R"({"id": "mine", "name": "First"})");
    write(u"m.json"_s, R"({"id": "other"})");
    write(u"z.json"_s, R"({"id": "mine", "name": "Last"})");
    const QList<PreflightProfile> profiles = load().profiles;
    // a.json puts "mine" at index 10 and m.json puts "other" at 11. z.json then finds "mine"
    // already there and replaces its content in place, so no third entry appears.
    EXPECT_EQ(idsOf(profiles).mid(10), (QStringList{u"mine"_s, u"other"_s}));
    EXPECT_EQ(profiles.at(10).name, u"Last"_s);
}

TEST_F(PreflightProfileStoreTest, NamesAndIdsCompareInTheirCanonicalForm)
{
    // "é" written decomposed sorts as the one character it stands for,
    // after "f", and names the same id as the composed spelling.
    write(u"e\u0301.json"_s, R"({"id": "caf\u00e9", "name": "Last"})");
    write(u"f.json"_s, R"({"id": "cafe\u0301", "name": "First"})");
    write(u"g.json"_s, R"({"id": "other"})");
    const QList<PreflightProfile> profiles = load().profiles;
    // Ten built-ins and two new ids. The files load as f, g, é: f.json takes index 10, g.json
    // takes 11, and é.json replaces the entry at 10 because its id is the same after normalising.
    // Sorted by raw characters, e would come before f and "First" would win.
    ASSERT_EQ(profiles.size(), 12);
    EXPECT_EQ(profiles.at(10).name, u"Last"_s);
    EXPECT_EQ(profiles.at(11).id, u"other"_s);
}

TEST_F(PreflightProfileStoreTest, ABuiltInsSafeZoneIsInheritedOnlyUnderItsId)
{
    write(u"tiktok_9x16.json"_s, R"({"id": "tiktok_9x16", "name": "Mine"})");
    write(u"my_tiktok_a.json"_s,
          R"({"id": "my_tiktok", "safeZone": {"name": "Z", "top": 0.1, "bottom": 0.1, "left": 0, "right": 0}})");
    write(u"my_tiktok_b.json"_s, R"({"id": "my_tiktok"})");
    write(u"youtube.json"_s, R"({"id": "youtube"})");
    const QList<PreflightProfile> profiles = load().profiles;
    // The file for tiktok_9x16 gives no zone and gets the built-in one, while its own name is
    // kept.
    ASSERT_TRUE(byId(profiles, u"tiktok_9x16"_s)->safeZone);
    EXPECT_EQ(byId(profiles, u"tiktok_9x16"_s)->safeZone->name, u"TikTok UI"_s);
    EXPECT_EQ(byId(profiles, u"tiktok_9x16"_s)->name, u"Mine"_s);
    // my_tiktok_b.json replaces the profile that my_tiktok_a.json made, and the zone of that
    // earlier file is not passed on. Only built-ins hand down a zone.
    EXPECT_FALSE(byId(profiles, u"my_tiktok"_s)->safeZone);
    // The YouTube built-in has no zone itself, so there is nothing to inherit.
    EXPECT_FALSE(byId(profiles, u"youtube"_s)->safeZone);
}

TEST_F(PreflightProfileStoreTest, ASafeZoneWithoutAMarginAboveZeroIsDropped)
{
    write(u"flat.json"_s,
          R"({"id": "flat", "safeZone": {"name": "Z", "top": 0, "bottom": -0.1, "left": 0, "right": 0}})");
    write(u"edge.json"_s,
          R"({"id": "edge", "safeZone": {"name": "Z", "top": 0, "bottom": 0, "left": 0, "right": 0.01}})");
    write(u"tv_uk_clearcast.json"_s,
          R"({"id": "tv_uk_clearcast", "safeZone": {"name": "Z", "top": 0, "bottom": 0, "left": 0, "right": 0}})");
    const QList<PreflightProfile> profiles = load().profiles;
    // Three margins of 0 and one of −0.1: none is above zero, so the zone goes but the profile
    // stays loaded.
    EXPECT_FALSE(byId(profiles, u"flat"_s)->safeZone);
    // A single margin of 0.01 is enough to keep the zone.
    EXPECT_TRUE(byId(profiles, u"edge"_s)->safeZone);
    // A zone that is given but dropped does not fall back to the built-in one. This makes an
    // all-zero zone the way to switch off the zone of a built-in profile.
    EXPECT_FALSE(byId(profiles, u"tv_uk_clearcast"_s)->safeZone);
}

TEST_F(PreflightProfileStoreTest, OnlyTheFoldersOwnJsonFilesAreRead)
{
    write(u"Profile.JSON"_s, R"({"id": "upper"})");
    write(u".hidden.json"_s, R"({"id": "hidden"})");
    write(u"profile.json.bak"_s, R"({"id": "backup"})");
    write(u"sub/inner.json"_s, R"({"id": "inner"})");
    temp.folder(u"preflight/x.json"_s);
    write(u"noext"_s, R"({"id": "noext"})");
    const LoadedProfiles loaded = load();
    const QStringList ids = idsOf(loaded.profiles);
    // The extension matches in any case and hidden files count, but other endings and subfolders
    // do not. The dot (0x2E) sorts before P (0x50), so "hidden" comes first.
    EXPECT_EQ(ids.mid(10), (QStringList{u"hidden"_s, u"upper"_s}));
    EXPECT_TRUE(loaded.skipped.isEmpty()) << "a folder named x.json is no broken file";
}

TEST_F(PreflightProfileStoreTest, BrokenFilesAreSkippedAndNamedWithTheirReason)
{
    write(u"a_invalid.json"_s, "{\"id\": ");
    write(u"b_noid.json"_s, R"({"name": "No id"})");
    write(u"c_type.json"_s, R"({"id": "typed", "video": {"width": "1920"}})");
    // Only one of the four margins is given. An incomplete zone makes the whole file broken,
    // unlike a complete zone of zeros, which is merely dropped.
    write(u"d_zone.json"_s, R"({"id": "zoned", "safeZone": {"name": "Z", "top": 0.1}})");
    write(u"e_good.json"_s, R"({"id": "good"})");
    write(u"f_only_id.json"_s, R"({"id": "only"})");
    const LoadedProfiles loaded = load();
    EXPECT_EQ(idsOf(loaded.profiles).mid(10), (QStringList{u"good"_s, u"only"_s}));
    QStringList skipped;
    for (const SkippedProfile& file : loaded.skipped) {
        skipped.append(file.fileName);
        EXPECT_FALSE(file.reason.isEmpty()) << file.fileName.toStdString();
    }
    // Skipped files are listed in the order of their names, and the good files among them still
    // load.
    EXPECT_EQ(skipped, (QStringList{u"a_invalid.json"_s, u"b_noid.json"_s, u"c_type.json"_s, u"d_zone.json"_s}));
    EXPECT_TRUE(loaded.skipped.at(2).reason.contains(u"video.width"_s)) << loaded.skipped.at(2).reason.toStdString();
    const PreflightProfile* only = byId(loaded.profiles, u"only"_s);
    // With only an id in the file, the name falls back to the id and the media to "any", and the
    // rule groups stay absent.
    EXPECT_EQ(only->name, u"only"_s);
    EXPECT_EQ(only->media, u"any"_s);
    EXPECT_FALSE(only->file || only->video || only->severity);
}

// Makes reads of one file fail with EACCES without touching real permissions, which would not stop
// a test run as root. The value returned is the errno to report, and 0 lets the call go through.
class RefusedReads : public FileSystemFaults {
public:
    int error(Call call, const QString& path) override
    {
        // The slash in front ties the match to the whole file name, so a file such as
        // unlocked.json would not be refused.
        return call == Call::read && path.endsWith(u"/locked.json"_s) ? EACCES : 0;
    }
};

TEST_F(PreflightProfileStoreTest, AFileThatCannotBeReadIsSkippedWithTheSystemsReason)
{
    write(u"locked.json"_s, R"({"id": "locked"})");
    write(u"open.json"_s, R"({"id": "open"})");
    // The object is not passed to load(); its existence is what puts the fault in force, so it
    // must be alive during the call.
    const RefusedReads refused;
    const LoadedProfiles loaded = load();
    EXPECT_EQ(idsOf(loaded.profiles).mid(10), QStringList{u"open"_s});
    ASSERT_EQ(loaded.skipped.size(), 1);
    EXPECT_EQ(loaded.skipped.at(0), (SkippedProfile{u"locked.json"_s, errorReason(EACCES)}));
}

TEST_F(PreflightProfileStoreTest, AnEmptyListInAFileEqualsALeftOutOne)
{
    write(u"a.json"_s, R"({"id": "a", "video": {"codec": [], "fps": {"allowed": []}}})");
    write(u"b.json"_s, R"({"id": "b", "video": {"fps": {}}})");
    const QList<PreflightProfile> profiles = load().profiles;
    PreflightProfile a = *byId(profiles, u"a"_s);
    // Names default to the ids, so both must be levelled before the comparison. What remains
    // compares an empty codec list and an empty list of rates in one file with their absence in
    // the other.
    a.id = a.name = u"b"_s;
    EXPECT_EQ(a, *byId(profiles, u"b"_s));
}

TEST_F(PreflightProfileStoreTest, BuiltInsAreWrittenOnceEachAndNeverOverAFile)
{
    PreflightProfile::writeBuiltIns(folder());
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show up
    // as a surplus name.
    QStringList names = QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QStringList expected;
    for (const PreflightProfile& profile : PreflightProfile::builtIns())
        expected.append(profile.id + u".json"_s);
    expected.sort();
    EXPECT_EQ(names, expected);
    // Each written file reads back as its built-in.
    EXPECT_EQ(load().profiles, PreflightProfile::builtIns());

    QFile::remove(folder() + u"/youtube.json"_s);
    write(u"tv_hd_25.json"_s, R"({"id": "tv_hd_25", "name": "Edited"})");
    write(u"print.json"_s, "");
    QFile::remove(folder() + u"/print.json"_s);
    // The second run meets two missing files, youtube.json and print.json, and an edited
    // tv_hd_25.json. It has to restore the first two and leave the third alone.
    PreflightProfile::writeBuiltIns(folder());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    // The list returned by load() is a temporary that lives until the comparison is done, so the
    // pointer from byId() must not be stored beyond this line.
    EXPECT_EQ(byId(load().profiles, u"tv_hd_25"_s)->name, u"Edited"_s) << "an edited file is kept";
    EXPECT_EQ(*byId(load().profiles, u"print"_s), PreflightProfile::builtIns().at(8));
}

TEST_F(PreflightProfileStoreTest, ATakenNameKeepsItsFileAndItsProfileLoadsAfterTheBuiltIns)
{
    write(u"report.json"_s, R"({"id": "mine"})");
    PreflightProfile::writeBuiltIns(folder());
    QFile file(folder() + u"/report.json"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The name is what counts when writing: report.json exists, so it is left byte for byte as it
    // was, although the id inside is not "report".
    EXPECT_EQ(file.readAll(), QByteArray(R"({"id": "mine"})"));
    const QStringList ids = idsOf(load().profiles);
    // The built-in profile needs no file of its own to be in the list, and the id inside the file
    // decides where its profile goes: "mine" is new and lands at index 10.
    EXPECT_EQ(ids.first(), u"report"_s);
    EXPECT_EQ(ids.mid(10), QStringList{u"mine"_s});
}

TEST_F(PreflightProfileStoreTest, AFolderThatCannotBeMadeIsReportedAndNothingIsWritten)
{
    temp.file(u"blocker"_s, "a file where the folder would go");
    try {
        PreflightProfile::writeBuiltIns(temp / u"blocker/preflight"_s);
        // Reached only if no exception was thrown. FAIL() records the failure and returns from the
        // test.
        FAIL() << "a folder under a file was made";
    } catch (const PosixError& error) {
        // The parent in the path is an ordinary file, so the system refuses to make a folder below
        // it with ENOTDIR.
        EXPECT_EQ(error.code(), ENOTDIR);
        EXPECT_TRUE(error.message().contains(errorReason(ENOTDIR))) << error.message().toStdString();
    }
}

// Refuses the third file written, as a full disk would.
class ThirdWriteRefused : public FileSystemFaults {
public:
    int error(Call call, const QString&) override
    {
        // The order of the two conditions matters: calls of other kinds stop at the first one and
        // are not counted. Writes 1 and 2 give 0, write 3 gives ENOSPC, and a fourth would succeed
        // again.
        return call == Call::write && ++writes_ == 3 ? ENOSPC : 0;
    }

private:
    std::atomic<int> writes_ = 0;
};

TEST_F(PreflightProfileStoreTest, AWriteThatFailsStopsTheRestAndKeepsWhatWasWritten)
{
    {
        // The inner block ends the life of the fault before the folder is examined below.
        const ThirdWriteRefused full;
        try {
            PreflightProfile::writeBuiltIns(folder());
            FAIL() << "the refused write was not reported";
        } catch (const PosixError& error) {
            EXPECT_EQ(error.code(), ENOSPC);
        }
    }
    // Writing follows the order of the built-in list, so the first two files are there and
    // tv_uk_clearcast.json is the refused one. Since only the third write fails, a loop that
    // carried on would have left youtube.json and later files here.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{u"report.json"_s, u"tv_hd_25.json"_s}))
        << "nothing of the refused file is left beside them";
}

} // namespace
} // namespace tarnwick
