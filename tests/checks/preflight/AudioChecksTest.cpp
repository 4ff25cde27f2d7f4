/*
 * Runs the audio checks of the compliance engine on prepared measurements and small JSON profiles,
 * and compares the findings with literal ones. A test starts from a track or a whole set, passes
 * it with a profile to audioFindings, and picks findings out by code, name or position. Tables
 * hold one case per row and print the profile or the input on a mismatch. Most fields of a finding
 * are compared as finished text, so a change of wording in the engine breaks these tests as surely
 * as a change of judgement.
 */
#include "checks/preflight/ComplianceEngine.h"
#include "support/PreflightFindings.h"
#include "support/PreflightSets.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Preflight::AudioTrackInfo;
using Preflight::Item;
using Preflight::Measurements;
using Preflight::Section;
using Preflight::Status;

// Calls checkAudio directly instead of the engine's full run, so findings of other groups can't
// get into the list. The profile goes through fromJson and normalized first, so the rules in a
// test are written as profile JSON.
QList<Item> audioFindings(const Measurements& set, const char* profile)
{
    ComplianceEngine engine{set, PreflightProfile::fromJson(profile).normalized(), {}};
    engine.checkAudio();
    return engine.items;
}

// The tests read an empty result as "no such finding", which is how they assert that a check stays
// silent.
std::optional<Item> coded(const QList<Item>& items, const QString& code)
{
    return test::onlyFinding(items, &Item::code, code);
}

// A 48 kHz stereo AAC track without a loudness measurement.
AudioTrackInfo aacTrack(qint64 index = 0)
{
    AudioTrackInfo track;
    track.index = index;
    track.codec = u"AAC"_s;
    track.channels = 2;
    track.sampleRate = 48000;
    track.bitrate = 256000;
    return track;
}

// Replaces the sound of a deliverable video set and leaves the rest as it is. An empty list gives
// a video without sound.
Measurements videoWith(QList<AudioTrackInfo> tracks)
{
    Measurements set = test::deliverableVideoSet();
    set.audio = std::move(tracks);
    return set;
}

// The one format finding of a one-track video.
Item formatOf(const AudioTrackInfo& track, const char* profile)
{
    const QList<Item> items = audioFindings(videoWith({track}), profile);
    // The search goes by name because the code changes with the verdict: a failed rate gives
    // AUDIO_SAMPLE_RATE, a failed codec AUDIO_CODEC. The plain name "Format" exists just for a
    // single track, since two tracks give "Track 1 Format" and so on.
    const auto format = std::ranges::find_if(items, [](const Item& item) { return item.name == u"Format"_s; });
    // Without a format finding the caller gets a default Item, so its comparison fails instead of
    // reading past the end of the list.
    return format == items.cend() ? Item{} : *format;
}

TEST(AudioChecksTest, TracksAreCountedWhereThereIsMoreThanOneOrALimit)
{
    // One track and no maxTracks: there is nothing worth counting, so no finding appears.
    EXPECT_FALSE(coded(audioFindings(videoWith({aacTrack()}), R"({"id": "x"})"), u"AUDIO_TRACK_COUNT"_s));
    EXPECT_EQ(coded(audioFindings(videoWith({aacTrack(0), aacTrack(1)}), R"({"id": "x"})"), u"AUDIO_TRACK_COUNT"_s),
              (Item{Section::audio, u"AUDIO_TRACK_COUNT"_s, u"Audio tracks"_s, u"2"_s, Status::info, {}, {}, {}}));
    // The same two tracks against a limit of 1: the finding turns from info to fail and gains the
    // expected text and the fix.
    EXPECT_EQ(coded(audioFindings(videoWith({aacTrack(0), aacTrack(1)}), R"({"id": "x", "audio": {"maxTracks": 1}})"),
                    u"AUDIO_TRACK_COUNT"_s),
              (Item{Section::audio, u"AUDIO_TRACK_COUNT"_s, u"Audio tracks"_s, u"2"_s, Status::fail, u"≤ 1"_s,
                    u"Export a single mixed track"_s, {}}));
    // A limit brings out the count even for one track, here as a pass because 1 ≤ 1.
    EXPECT_EQ(coded(audioFindings(videoWith({aacTrack()}), R"({"id": "x", "audio": {"maxTracks": 1}})"),
                    u"AUDIO_TRACK_COUNT"_s)->status,
              Status::pass);

    // With two tracks every name says which.
    QStringList names;
    for (const Item& item : audioFindings(videoWith({aacTrack(0), aacTrack(1)}), R"({"id": "x"})"))
        names.append(item.name);
    EXPECT_EQ(names, (QStringList{u"Audio tracks"_s, u"Track 1 Format"_s, u"Track 1 Channels"_s, u"Track 2 Format"_s,
                                  u"Track 2 Channels"_s}));
}

// The rate, depth and codec rules share one finding, and a later failure replaces the code and fix
// of an earlier one. A 44100 Hz AAC track against 48000 Hz and "pcm" fails twice: the code is
// AUDIO_CODEC and the fix speaks of PCM, while the expected text still lists both rules, "48000 Hz
// · PCM".
TEST(AudioChecksTest, TheFormatIsJudgedByRateDepthAndCodecTheLastFailureWinning)
{
    AudioTrackInfo slow = aacTrack();
    slow.sampleRate = 44100;
    AudioTrackInfo pcm = aacTrack();
    pcm.codec = u"PCM"_s;
    pcm.bitDepth = 24;
    pcm.bitrate = 2304000;
    // The codec is compared in lower case with the profile's entry as written, so "aac" accepts
    // the AAC track and "AAC" does not. A depth rule that holds leaves the status at info; a pass
    // needs a rate or codec rule that holds as well.
    const struct {
        AudioTrackInfo track;
        const char* rules;
        QString code;
        Status status;
        QString expected;
        QString fix;
    } table[] = {
        {slow, R"({"id": "x", "audio": {"sampleRate": [48000]}})", u"AUDIO_SAMPLE_RATE"_s, Status::fail, u"48000 Hz"_s,
         u"Resample to 48000 Hz"_s},
        {slow, R"({"id": "x", "audio": {"sampleRate": [48000, 44100]}})", u"AUDIO_FORMAT"_s, Status::pass,
         u"48000 Hz/44100 Hz"_s, {}},
        {slow, R"({"id": "x", "audio": {"sampleRate": [48000], "codec": ["pcm"]}})", u"AUDIO_CODEC"_s, Status::fail,
         u"48000 Hz · PCM"_s, u"Encode audio as PCM"_s},
        {aacTrack(), R"({"id": "x", "audio": {"codec": ["aac"]}})", u"AUDIO_FORMAT"_s, Status::pass, u"AAC"_s, {}},
        {aacTrack(), R"({"id": "x", "audio": {"codec": ["AAC"]}})", u"AUDIO_CODEC"_s, Status::fail, u"AAC"_s,
         u"Encode audio as AAC"_s},
        // No depth on the track: the depth rule is passed over.
        {aacTrack(), R"({"id": "x", "audio": {"bitDepth": [24]}})", u"AUDIO_FORMAT"_s, Status::info, {}, {}},
        {pcm, R"({"id": "x", "audio": {"bitDepth": [24]}})", u"AUDIO_FORMAT"_s, Status::info, u"24-bit"_s, {}},
        {pcm, R"({"id": "x", "audio": {"bitDepth": [24], "codec": ["pcm"]}})", u"AUDIO_FORMAT"_s, Status::pass,
         u"24-bit · PCM"_s, {}},
        {pcm, R"({"id": "x", "audio": {"bitDepth": [16, 24]}})", u"AUDIO_FORMAT"_s, Status::info, u"16-bit/24-bit"_s,
         {}},
        {pcm, R"({"id": "x", "audio": {"bitDepth": [16]}})", u"AUDIO_BIT_DEPTH"_s, Status::fail, u"16-bit"_s,
         u"Export 16-bit PCM"_s},
        {aacTrack(), R"({"id": "x", "audio": {}})", u"AUDIO_FORMAT"_s, Status::info, {}, {}},
        {slow, R"({"id": "x", "severity": {"AUDIO_SAMPLE_RATE": "warn"}, "audio": {"sampleRate": [48000]}})",
         u"AUDIO_SAMPLE_RATE"_s, Status::warn, u"48000 Hz"_s, u"Resample to 48000 Hz"_s},
    };
    for (const auto& row : table) {
        const Item item = formatOf(row.track, row.rules);
        // Name and value are left out of this comparison; the value text has its own checks below
        // the loop.
        EXPECT_EQ(std::tie(item.code, item.status, item.expected, item.fix),
                  std::tie(row.code, row.status, row.expected, row.fix))
            << row.rules;
    }
    EXPECT_EQ(formatOf(aacTrack(), R"({"id": "x"})"),
              (Item{Section::audio, u"AUDIO_FORMAT"_s, u"Format"_s, u"AAC · 48000 Hz · 256 kbit/s"_s, Status::info, {},
                    {}, {}}));
    // The 24-bit depth is shown and the bitrate of 2304000 is not, whereas the AAC track above,
    // which has no depth, shows 256000 as "256 kbit/s".
    EXPECT_EQ(formatOf(pcm, R"({"id": "x"})").value, u"PCM · 48000 Hz · 24-bit"_s);
}

TEST(AudioChecksTest, TheChannelsAreJudgedByTheirCount)
{
    // Six channels have no name of their own: the value reads "6 channels", the expected list
    // shortens it to "6 ch", and 2 and 1 become "stereo" and "mono".
    AudioTrackInfo six = aacTrack();
    six.channels = 6;
    // A layout text takes the place of the name derived from the count, then language and track
    // name follow, joined by dots.
    AudioTrackInfo named = aacTrack();
    named.layout = u"stereo (L R)"_s;
    named.language = u"eng"_s;
    named.name = u"Final mix"_s;
    const struct {
        AudioTrackInfo track;
        const char* rules;
        QString value;
        Status status;
        QString expected;
        QString fix;
    } table[] = {
        {six, R"({"id": "x"})", u"6 channels"_s, Status::info, {}, {}},
        {six, R"({"id": "x", "audio": {"channels": [2, 6]}})", u"6 channels"_s, Status::pass, u"stereo / 6 ch"_s, {}},
        {six, R"({"id": "x", "audio": {"channels": [2]}})", u"6 channels"_s, Status::fail, u"stereo"_s,
         u"Deliver a stereo mix"_s},
        {aacTrack(), R"({"id": "x", "audio": {"channels": [1]}})", u"stereo"_s, Status::fail, u"mono"_s,
         u"Deliver a 1-channel mix"_s},
        {named, R"({"id": "x"})", u"stereo (L R) · eng · “Final mix”"_s, Status::info, {}, {}},
    };
    for (const auto& row : table)
        EXPECT_EQ(coded(audioFindings(videoWith({row.track}), row.rules), u"AUDIO_CHANNELS"_s),
                  (Item{Section::audio, u"AUDIO_CHANNELS"_s, u"Channels"_s, row.value, row.status, row.expected,
                        row.fix, {}}))
            << row.rules;
}

TEST(AudioChecksTest, TheSoundsLengthIsComparedWithThePicturesInFrames)
{
    // The set runs at 25 frames per second, so 0.2 s is 5 frames and 0.04 s is 1 frame. The 0.019
    // s of the first row is 0.475 of a frame, less than half, and reads as a match. The tolerance
    // is inclusive: 1 frame passes at 1 and fails at 0.
    const struct {
        double difference;
        const char* rules;
        QString value;
        Status status;
        QString expected;
        QString fix;
    } table[] = {
        {0.019, R"({"id": "x"})", u"match"_s, Status::info, {}, {}},
        {0.2, R"({"id": "x"})", u"differ by 5 frames (0.20 s)"_s, Status::info, {}, {}},
        {0.04, R"({"id": "x", "audio": {"avSyncToleranceFrames": 0}})", u"differ by 1 frame (0.04 s)"_s, Status::fail,
         u"≤ 0 frames"_s, u"Trim audio and video to the same length (750 frames)"_s},
        {0.04, R"({"id": "x", "audio": {"avSyncToleranceFrames": 1}})", u"differ by 1 frame (0.04 s)"_s, Status::pass,
         u"≤ 1 frame"_s, {}},
    };
    for (const auto& row : table) {
        Measurements set = videoWith({aacTrack()});
        set.avDurationMismatch = row.difference;
        // The comparison of lengths comes after the findings of the track, hence the last item.
        EXPECT_EQ(audioFindings(set, row.rules).last(),
                  (Item{Section::audio, u"DURATION_MISMATCH"_s, u"A/V duration"_s, row.value, row.status, row.expected,
                        row.fix, {}}))
            << row.difference;
    }
    // A sound file has no picture to compare with.
    Measurements sound = test::audioFileSet();
    // A whole second of difference would be reported for a video, so the silence here comes from
    // the kind of file.
    sound.avDurationMismatch = 1;
    EXPECT_FALSE(coded(audioFindings(sound, R"({"id": "x"})"), u"DURATION_MISMATCH"_s));
}

TEST(AudioChecksTest, NoSoundIsMissingAsTheProfileRequiresAndAnEBUNameAsksForTheMix)
{
    // The finding all cases share; the rows change its status and fix alone.
    const Item missing{Section::audio, u"AUDIO_MISSING"_s, u"Audio"_s, u"no audio track"_s, Status::info, {}, {}, {}};
    // An absent "required" gives info, an explicit false a pass and true a failure.
    const struct {
        const char* rules;
        Status status;
        QString fix;
    } table[] = {
        {R"({"id": "x"})", Status::info, {}},
        {R"({"id": "x", "audio": {}})", Status::info, {}},
        {R"({"id": "x", "audio": {"required": false}})", Status::pass, {}},
        {R"({"id": "x", "audio": {"required": true}})", Status::fail,
         u"Add an audio track — even silence must be present"_s},
    };
    for (const auto& row : table) {
        Item expected = missing;
        expected.status = row.status;
        expected.fix = row.fix;
        EXPECT_EQ(audioFindings(videoWith({}), row.rules), QList<Item>{expected}) << row.rules;
    }

    Measurements ebu = videoWith({});
    // EBU stands between underscores here and counts as a word of the name. It then asks for the
    // mix with a failure of its own, although the profile has no audio rules.
    ebu.file.name = u"SPOT_EBU_v2.mov"_s;
    EXPECT_EQ(audioFindings(ebu, R"({"id": "x"})"),
              (QList<Item>{missing, {Section::loudness, u"SOUND_MIX"_s, u"Sound mix"_s, u"no audio track"_s,
                                     Status::fail, u"EBU R 128 mix (the name says EBU)"_s,
                                     u"Add the EBU R 128 mix: −23 LUFS ±1 LU, true peak ≤ −1 dBTP"_s, {}}}));
    // Here the letters are the tail of a longer word, so the name makes no demand.
    ebu.file.name = u"SPOTEBU.mov"_s;
    EXPECT_EQ(audioFindings(ebu, R"({"id": "x"})"), QList<Item>{missing});

    // A still brings no audio findings, even under a profile that requires sound.
    EXPECT_TRUE(audioFindings(test::stillSet(), R"({"id": "x", "audio": {"required": true}})").isEmpty());
}

TEST(AudioChecksTest, AMeasuredTrackBringsItsLoudnessFindingsAfterItsChannels)
{
    AudioTrackInfo measured = aacTrack();
    measured.loudness = test::measuredLoudness(0);
    const QList<Item> items = audioFindings(videoWith({measured}), R"({"id": "x"})");
    // Stops the test before the indexed reads below if the list is too short. It sets a lower
    // bound because further loudness findings may follow the third.
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items.at(0).name, u"Format"_s);
    EXPECT_EQ(items.at(1).name, u"Channels"_s);
    EXPECT_EQ(items.at(2).code, u"LOUDNESS_OUT_OF_RANGE"_s);
    EXPECT_EQ(items.at(2).name, u"Integrated"_s);
}

} // namespace
} // namespace tarnwick
