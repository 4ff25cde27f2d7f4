/*
 * Tests the engine as a whole: which groups of findings a full run gives, in what order, and how
 * it writes stretches of time. Most tests pass a prepared set and a profile to judged, which calls
 * run and hands back the items. The timecode tests construct the engine directly and call its text
 * helpers without a run. The rules of the single groups are not the subject here.
 */
#include "checks/preflight/ComplianceEngine.h"
#include "support/PreflightSets.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Preflight::Item;
using Preflight::Kind;
using Preflight::Measurements;
using Preflight::Section;
using Preflight::Status;

// Parses and normalises the profile; judged takes it in this prepared form.
PreflightProfile profileOf(const char* json)
{
    return PreflightProfile::fromJson(QByteArray(json)).normalized();
}

QList<Item> judged(const Measurements& measurements, const PreflightProfile& profile)
{
    ComplianceEngine engine{measurements, profile, {}};
    engine.run();
    return engine.items;
}

// Returns the first match, or null if there is none. The pointer leads into the list passed in, so
// that list must stay alive and unchanged while it is used.
const Item* find(const QList<Item>& items, const QString& code)
{
    for (const Item& item : items) {
        if (item.code == code)
            return &item;
    }
    return nullptr;
}

// Removes the stream and the timecode from a video set and leaves the rest, so the engine still
// treats it as a video file and finds its sound.
Measurements videoWithoutStream()
{
    Measurements set = test::videoSet(1);
    set.video.reset();
    set.timecode.reset();
    return set;
}

TEST(ComplianceEngineTest, AVideoFileWithoutVideoIsReportedOnceAsTheProfileRequires)
{
    // Severity has a say only when video is required: with required false, even "error" leaves
    // info. The override's key must match in case, so "video_missing" is passed over, while its
    // value may be written "Warning". An unknown value such as "critical" falls back to the
    // failure.
    const struct {
        const char* profile;
        Status status;
    } table[] = {
        {R"({"id": "tv", "video": {"required": true}})", Status::fail},
        {R"({"id": "tv", "video": {"required": true}, "severity": {"VIDEO_MISSING": "Warning"}})", Status::warn},
        {R"({"id": "tv", "video": {"required": true}, "severity": {"video_missing": "Warning"}})", Status::fail},
        {R"({"id": "tv", "video": {"required": true}, "severity": {"VIDEO_MISSING": "ignore"}})", Status::info},
        {R"({"id": "tv", "video": {"required": true}, "severity": {"VIDEO_MISSING": "critical"}})", Status::fail},
        {R"({"id": "tv", "video": {"required": false}, "severity": {"VIDEO_MISSING": "error"}})", Status::info},
        {R"({"id": "tv", "video": {}})", Status::info},
        {R"({"id": "tv"})", Status::info},
    };
    for (const auto& row : table) {
        const QList<Item> items = judged(videoWithoutStream(), profileOf(row.profile));
        QList<Item> video;
        // Collects the three groups that depend on a picture. A size of one then shows that colour
        // and picture add nothing when the stream is missing.
        for (const Item& item : items) {
            if (item.section == Section::video || item.section == Section::colour || item.section == Section::picture)
                video.append(item);
        }
        ASSERT_EQ(video.size(), 1) << row.profile;
        EXPECT_EQ(video.at(0), (Item{Section::video, u"VIDEO_MISSING"_s, u"Video"_s, u"no video stream"_s,
                                     row.status, {}, {}, {}}))
            << row.profile;
    }
}

TEST(ComplianceEngineTest, AnAudioFileHasNoVideoFindings)
{
    const QList<Item> items = judged(test::audioFileSet(), PreflightProfile::builtIns().at(1));
    for (const Item& item : items) {
        EXPECT_NE(item.section, Section::video) << item.code.toStdString();
        EXPECT_NE(item.section, Section::colour) << item.code.toStdString();
        EXPECT_NE(item.section, Section::picture) << item.code.toStdString();
    }
    // The sections above would already exclude it; this names the code that a video file without a
    // stream would get.
    EXPECT_FALSE(find(items, u"VIDEO_MISSING"_s));
}

TEST(ComplianceEngineTest, TheFileGroupComesFirst)
{
    const QList<Item> items = judged(videoWithoutStream(), profileOf(R"({"id": "tv"})"));
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first().section, Section::file);
    // Then the video's place, the sound, the length and the timecode, each
    // group's findings together, in that order; a track's loudness findings
    // lie among its sound findings.
    QList<int> groups;
    // Loudness is counted as sound because those findings lie between the tracks' own. The numbers
    // compared are the enumerator values, so the test relies on the sections being declared in
    // report order. A group that came back later would break the ascending sequence.
    for (const Item& item : items)
        groups.append(item.section == Section::loudness ? int(Section::audio) : int(Section::Value(item.section)));
    EXPECT_TRUE(std::ranges::is_sorted(groups));
    // Gives the code of the first finding in a section, or an empty string if the section has
    // none.
    const auto codeIn = [&items](Section section) {
        const auto item = std::ranges::find(items, section, &Item::section);
        return item == items.cend() ? QString() : item->code;
    };
    EXPECT_EQ(codeIn(Section::video), u"VIDEO_MISSING"_s);
    EXPECT_EQ(codeIn(Section::audio), u"AUDIO_FORMAT"_s);
    EXPECT_EQ(codeIn(Section::duration), u"DURATION"_s);
    // The timecode finding closes the report even though this set carries no timecode.
    EXPECT_EQ(items.last().code, u"TIMECODE"_s);
}

TEST(ComplianceEngineTest, RunsAreWrittenAtTheFilesTimecodeRate)
{
    const Preflight::Run twoSeconds{0, 2};
    const Measurements noVideo = videoWithoutStream();
    const ComplianceEngine plain{noVideo, profileOf(R"({"id": "r"})"), {}};
    // With no video stream there is no rate to read, and 25 is used. Two seconds are then 50
    // frames, written 00:00:02:00.
    EXPECT_EQ(plain.timecodeFrameRate(), 25);
    EXPECT_EQ(plain.runText(twoSeconds), u"00:00:00:00\u201300:00:02:00 (2.0 s)"_s);
    EXPECT_EQ(plain.runList({twoSeconds}, 4), u"00:00:00:00\u201300:00:02:00"_s);

    Measurements measured = test::videoSet(0);  // measured 29.97, drop-frame timecode
    const ComplianceEngine dropFrame{measured, profileOf(R"({"id": "r"})"), {}};
    EXPECT_EQ(dropFrame.timecodeFrameRate(), measured.video->picture.fpsMeasured);
    // At 29.97, 60.06 s is frame 1800. Drop-frame counting skips the numbers ;00 and ;01 at this
    // minute, so it is written 00:01:00;02. The end, 61.5 s, is frame 1843 and becomes
    // 00:01:01;15.
    EXPECT_EQ(dropFrame.runText({60.06, 61.5}), u"00:01:00;02\u201300:01:01;15 (1.4 s)"_s);

    // The rate falls back in steps, with zero meaning unknown: the measured rate first, then the
    // nominal 50, and 25 when both are zero.
    measured.video->picture.fpsMeasured = 0;
    measured.video->fpsNominal = 50;
    EXPECT_EQ((ComplianceEngine{measured, profileOf(R"({"id": "r"})"), {}}.timecodeFrameRate()), 50);
    measured.video->fpsNominal = 0;
    EXPECT_EQ((ComplianceEngine{measured, profileOf(R"({"id": "r"})"), {}}.timecodeFrameRate()), 25);
}

TEST(ComplianceEngineTest, EqualInputsGiveEqualFindings)
{
    const Measurements set = test::videoSet();
    // Two separate engines judge the same set, so a result that depended on leftover state or
    // unstable order would show up as a difference.
    EXPECT_EQ(judged(set, PreflightProfile::builtIns().at(2)), judged(set, PreflightProfile::builtIns().at(2)));
}

} // namespace
} // namespace tarnwick
