/*
 * Feeds hand-set loudness measurements to the compliance engine and compares the findings it
 * leaves with the expected ones. The tests of the check start from a faultless mix, change the
 * fields they are about and pass it with a JSON profile to a helper, which runs the loudness check
 * alone and returns the engine's items. Findings are then picked out by their code, or taken in
 * order where the order matters. The profile decides which findings have a limit and how severe
 * they are, so one measurement is often judged under several profiles. The class of a mix is also
 * tested directly, as a plain function of loudness and peak.
 */
#include "checks/preflight/ComplianceEngine.h"
#include "support/PreflightFindings.h"
#include "support/PreflightSets.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using MediaConvert::LoudnessResult;
using Preflight::Item;
using Preflight::Measurements;
using Preflight::Section;
using Preflight::Status;

// Silence is minus infinity, not a very low number, so it needs its own wording: the gain from it
// to −23 LUFS would be infinite.
constexpr double kSilence = -std::numeric_limits<double>::infinity();

// A clean EBU mix: the measured one at −23 LUFS without its faults.
LoudnessResult cleanMix()
{
    // Only the fields set below are made clean. Others, such as the loudness range, the two maxima
    // and `identicalChannels`, keep the fixture's values, so a test that judges them must set them
    // itself.
    LoudnessResult loudness = test::measuredLoudness(0);
    loudness.integrated = -23;
    loudness.truePeakDB = -2;
    loudness.samplePeakDB = -2.5;
    loudness.phaseCorrelation = 0.8;
    loudness.clippedRuns = 0;
    loudness.silentChannels = {};
    loudness.dcOffset = 0;
    loudness.dropouts = {};
    return loudness;
}

// Runs the loudness check alone on a fresh engine, so no other check's items get into the list.
// The file name matters because the sound mix finding reads it, and `prefix` is what the findings'
// names begin with.
QList<Item> loudnessFindings(const LoudnessResult& loudness, const char* profile,
                             const QString& fileName = u"spot.mov"_s, const QString& prefix = {})
{
    Measurements set = test::deliverableVideoSet();
    set.file.name = fileName;
    ComplianceEngine engine{set, PreflightProfile::fromJson(profile).normalized(), {}};
    engine.checkLoudness(loudness, prefix);
    return engine.items;
}

// Empty when no finding has the code, which is how the tests see that a check said nothing. Calls
// that use `->` on the result at once rely on the finding being there.
std::optional<Item> coded(const QList<Item>& items, const QString& code)
{
    return test::onlyFinding(items, &Item::code, code);
}

TEST(LoudnessChecksTest, TheIntegratedLoudnessIsJudgedAgainstTheTargetWithinTheTolerance)
{
    // Without a "tolerance" the target allows 1 LU: −24.2 is 1.2 below −23 and fails, −23.9 is 0.9
    // below and passes. The gain is target minus measurement, so −14 − (−12.5) gives −1.5 dB.
    // Without a target the value is only informative, with no limit and no fix. A "severity" entry
    // turns the failure into a warning but leaves the limit and the fix as they are.
    const struct {
        double integrated;
        const char* rules;
        QString value;
        Status status;
        QString expected;
        QString fix;
    } table[] = {
        {-24.2, R"({"id": "x", "loudness": {"target": -23}})", u"-24.2 LUFS"_s, Status::fail, u"-23 LUFS ±1 LU"_s,
         u"Adjust gain by +1.2 dB"_s},
        {-23.9, R"({"id": "x", "loudness": {"target": -23}})", u"-23.9 LUFS"_s, Status::pass, u"-23 LUFS ±1 LU"_s, {}},
        {-12.5, R"({"id": "x", "loudness": {"target": -14, "tolerance": 0.5}})", u"-12.5 LUFS"_s, Status::fail,
         u"-14 LUFS ±0.5 LU"_s, u"Adjust gain by -1.5 dB"_s},
        {kSilence, R"({"id": "x", "loudness": {"target": -23}})", u"silence"_s, Status::fail, u"-23 LUFS ±1 LU"_s,
         u"The track is silent"_s},
        {-30, R"({"id": "x", "loudness": {}})", u"-30.0 LUFS"_s, Status::info, {}, {}},
        {-30, R"({"id": "x", "severity": {"LOUDNESS_OUT_OF_RANGE": "warn"}, "loudness": {"target": -23}})",
         u"-30.0 LUFS"_s, Status::warn, u"-23 LUFS ±1 LU"_s, u"Adjust gain by +7.0 dB"_s},
    };
    for (const auto& row : table) {
        LoudnessResult loudness = cleanMix();
        loudness.integrated = row.integrated;
        // The integrated loudness has to be the first finding. `value(0)` gives a default item for
        // an empty list, so a missing finding fails the comparison instead of crashing the test.
        EXPECT_EQ(loudnessFindings(loudness, row.rules).value(0),
                  (Item{Section::loudness, u"LOUDNESS_OUT_OF_RANGE"_s, u"Integrated"_s, row.value, row.status,
                        row.expected, row.fix, {}}))
            << row.rules << " " << row.integrated;
    }
}

TEST(LoudnessChecksTest, TheClassOfAMixFollowsItsLoudnessAndPeak)
{
    // The rows sit on both sides of the band edges. EBU level runs from −24 to −22 with both ends
    // included, streaming from −17.5 to −15.5, and web level still holds −12 but not −11.9. A true
    // peak of −1 is allowed; −0.9 keeps the level's name but loses the EBU flag. Silence has a
    // text of its own and is not called quieter than TV.
    const struct {
        double integrated;
        double truePeak;
        QString text;
        bool meetsEBU;
    } table[] = {
        {-22, -1, u"EBU R 128 — TV (-22.0 LUFS)"_s, true},
        {-22, -0.9, u"EBU level (-22.0 LUFS), but true peak -0.9 dBTP is over −1"_s, false},
        {-24, -3, u"EBU R 128 — TV (-24.0 LUFS)"_s, true},
        {-15.5, -1, u"streaming / podcast level, −16 LUFS (-15.5 LUFS)"_s, false},
        {-17.5, -1, u"streaming / podcast level, −16 LUFS (-17.5 LUFS)"_s, false},
        {-12, -1, u"web / social media level, about −14 LUFS (-12.0 LUFS)"_s, false},
        {-12.1, -1, u"web / social media level, about −14 LUFS (-12.1 LUFS)"_s, false},
        {-11.9, -1, u"louder than web platforms allow (-11.9 LUFS) — they will turn it down"_s, false},
        {-17.6, -1, u"between TV and web levels (-17.6 LUFS) — no standard"_s, false},
        {-24.1, -1, u"quieter than TV (-24.1 LUFS)"_s, false},
        {kSilence, kSilence, u"silent"_s, false},
    };
    for (const auto& row : table)
        EXPECT_EQ(loudnessClass(row.integrated, row.truePeak), std::pair(row.text, row.meetsEBU)) << row.integrated;
}

TEST(LoudnessChecksTest, ANameThatSaysEBUAsksForTheEBUMix)
{
    // A mix at web level, 9 LU above the EBU target, so the fix asks for −23 − (−14) = −9.0 dB.
    LoudnessResult web = cleanMix();
    web.integrated = -14;
    // The profile has no loudness rules, so the failure comes from the name alone. The underscores
    // around EBU must count as separators, which the `\b` of a regular expression would not do.
    const std::optional<Item> named = coded(loudnessFindings(web, R"({"id": "x"})", u"SPOT_EBU_v2.mov"_s), u"SOUND_MIX"_s);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->status, Status::fail);
    EXPECT_EQ(named->expected, u"EBU R 128 (the name says EBU)"_s);
    EXPECT_EQ(named->fix, u"Deliver the EBU mix: −23 LUFS ±1 LU (gain -9.0 dB), true peak ≤ −1 dBTP — or drop “EBU” "
                          u"from the name if this is the web mix"_s);
    EXPECT_EQ(named->note, u"EBU R 128 (TV): −23 LUFS ±1 LU, true peak ≤ −1 dBTP. Web and social platforms normalise "
                           u"to about −14 LUFS; streaming and podcasts −16 LUFS."_s);

    LoudnessResult silent = cleanMix();
    silent.integrated = kSilence;
    // The gain is left out for a silent track, since no finite gain would bring it to −23 LUFS.
    // The name also shows that lower case and a space before the word count.
    EXPECT_EQ(coded(loudnessFindings(silent, R"({"id": "x"})", u"spot ebu.mov"_s), u"SOUND_MIX"_s)->fix,
              u"Deliver the EBU mix: −23 LUFS ±1 LU, true peak ≤ −1 dBTP — or drop “EBU” from the name if this is "
              u"the web mix"_s);
    // The same demand is met by −23 LUFS with a true peak of −2 dBTP.
    EXPECT_EQ(coded(loudnessFindings(cleanMix(), R"({"id": "x"})", u"SPOT_EBU.mov"_s), u"SOUND_MIX"_s)->status,
              Status::pass);
    // EBU has to stand as a word of its own in the name before the extension: here it is joined to
    // other letters or is the extension itself. The web mix is then only described, with nothing
    // expected of it.
    for (const QString& name : {u"SPOTEBU.mov"_s, u"spot.ebu"_s, u"EBUR128_spot.mov"_s}) {
        const std::optional<Item> plain = coded(loudnessFindings(web, R"({"id": "x"})", name), u"SOUND_MIX"_s);
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->status, Status::info) << name.toStdString();
        EXPECT_EQ(plain->expected, QString()) << name.toStdString();
        EXPECT_EQ(plain->value, u"web / social media level, about −14 LUFS (-14.0 LUFS)"_s);
    }
}

TEST(LoudnessChecksTest, PeakRangeAndMaximaAreJudgedAgainstTheirLimits)
{
    // Three values are over the limits set below and one is within: −0.5 over −1, 21 over 20, −16
    // over −18, but −10 under −8.
    LoudnessResult loud = cleanMix();
    loud.truePeakDB = -0.5;
    loud.range = 21;
    loud.maxShortTerm = -16;
    loud.maxMomentary = -10;
    const QList<Item> items = loudnessFindings(
        loud, R"({"id": "x", "loudness": {"maxTruePeak": -1, "maxLRA": 20, "maxShortTerm": -18, "maxMomentary": -8}})");
    // The fix names the excess, −0.5 − (−1) = 0.5 dB. The sample peak in the note is the one from
    // the clean mix and has no part in the verdict.
    EXPECT_EQ(coded(items, u"TRUE_PEAK_EXCEEDED"_s),
              (Item{Section::loudness, u"TRUE_PEAK_EXCEEDED"_s, u"True peak"_s, u"-0.5 dBTP"_s, Status::fail,
                    u"≤ -1 dBTP"_s, u"Limit peaks to -1 dBTP (true-peak limiter, 0.5 dB over)"_s,
                    u"sample peak -2.5 dBFS"_s}));
    // Too wide a range only warns, while the peak and the short-term maximum fail.
    EXPECT_EQ(coded(items, u"LOUDNESS_RANGE"_s),
              (Item{Section::loudness, u"LOUDNESS_RANGE"_s, u"Loudness range"_s, u"21.0 LU"_s, Status::warn,
                    u"≤ 20 LU"_s, u"Compress the dynamics — quiet passages will be lost"_s, {}}));
    EXPECT_EQ(coded(items, u"LOUDNESS_SHORT_TERM"_s),
              (Item{Section::loudness, u"LOUDNESS_SHORT_TERM"_s, u"Max short-term"_s, u"-16.0 LUFS"_s, Status::fail,
                    u"≤ -18 LUFS"_s, {}, {}}));
    EXPECT_EQ(coded(items, u"LOUDNESS_MOMENTARY"_s)->status, Status::pass);

    // Without rules the same values are still reported, as information with an empty expectation,
    // so a missing limit must not drop the finding.
    const QList<Item> unruled = loudnessFindings(loud, R"({"id": "x"})");
    for (const QString& code : {u"TRUE_PEAK_EXCEEDED"_s, u"LOUDNESS_RANGE"_s, u"LOUDNESS_SHORT_TERM"_s,
                                u"LOUDNESS_MOMENTARY"_s, u"AUDIO_SILENCE_HEAD"_s, u"AUDIO_SILENCE_TAIL"_s}) {
        EXPECT_EQ(coded(unruled, code)->status, Status::info) << code.toStdString();
        EXPECT_EQ(coded(unruled, code)->expected, QString()) << code.toStdString();
    }
}

TEST(LoudnessChecksTest, SilenceAtTheEndsIsJudgedInSeconds)
{
    // The head is over its limit of 0.5 s and the tail exactly on it. 0.56 is shown with one
    // decimal as 0.6 s.
    LoudnessResult loudness = cleanMix();
    loudness.leadingSilence = 0.56;
    loudness.trailingSilence = 0.5;
    const QList<Item> items =
        loudnessFindings(loudness, R"({"id": "x", "audio": {"silenceHeadMaxSeconds": 0.5, "silenceTailMaxSeconds": 0.5}})");
    EXPECT_EQ(coded(items, u"AUDIO_SILENCE_HEAD"_s),
              (Item{Section::audio, u"AUDIO_SILENCE_HEAD"_s, u"Silence head"_s, u"0.6 s"_s, Status::fail, u"≤ 0.5 s"_s,
                    {}, {}}));
    // A limit that is just reached still passes.
    EXPECT_EQ(coded(items, u"AUDIO_SILENCE_TAIL"_s)->status, Status::pass);
}

TEST(LoudnessChecksTest, DropoutsAndClippingTakeTheirStatusFromTheirWord)
{
    LoudnessResult faulty = cleanMix();
    // Six dropouts are more than the finding lists one by one, so the shortened text is tested
    // too.
    faulty.dropouts = {{1, 1.1}, {2, 2.1}, {3, 3.1}, {4, 4.1}, {5, 5.1}, {6, 6.1}};
    faulty.clippedRuns = 3;
    // "error" fails, "ignore" informs, and another word or none at all warns. A "severity" entry
    // for the code wins over that default, and the profile with the id "report" keeps both
    // findings informative.
    const struct {
        const char* rules;
        Status dropouts;
        Status clipping;
    } table[] = {
        {R"({"id": "x"})", Status::warn, Status::warn},
        {R"({"id": "x", "audio": {"dropouts": "error", "clipping": "ignore"}})", Status::fail, Status::info},
        // The words are compared as written: "Error" is any other word.
        {R"({"id": "x", "audio": {"dropouts": "Error", "clipping": "Error"}})", Status::warn, Status::warn},
        {R"({"id": "x", "severity": {"AUDIO_CLIPPING": "error"}})", Status::warn, Status::fail},
        {R"({"id": "report"})", Status::info, Status::info},
    };
    for (const auto& row : table) {
        const QList<Item> items = loudnessFindings(faulty, row.rules);
        EXPECT_EQ(coded(items, u"AUDIO_DROPOUT"_s)->status, row.dropouts) << row.rules;
        EXPECT_EQ(coded(items, u"AUDIO_CLIPPING"_s)->status, row.clipping) << row.rules;
    }
    const QList<Item> items = loudnessFindings(faulty, R"({"id": "x"})");
    const std::optional<Item> dropouts = coded(items, u"AUDIO_DROPOUT"_s);
    // Seconds become timecodes at 25 fps with part frames cut off: 1.1 s is 27.5 frames, so frame
    // 27, shown as 00:00:01:02. Rounding up would give :03.
    EXPECT_TRUE(dropouts->value.startsWith(u"6: 00:00:01:00–00:00:01:02, "_s)) << dropouts->value.toStdString();
    // Four spans are written out and the rest counted: 6 − 4 = 2 more.
    EXPECT_TRUE(dropouts->value.endsWith(u"00:00:04:00–00:00:04:02 +2 more"_s)) << dropouts->value.toStdString();
    EXPECT_EQ(dropouts->fix, u"Silence inside the programme — check for missing audio clips"_s);
    EXPECT_EQ(coded(items, u"AUDIO_CLIPPING"_s)->value, u"3 runs at full scale"_s);

    // With no rule, a mix without dropouts gives no dropout finding at all, while clipping is
    // reported as "none" either way.
    const QList<Item> clean = loudnessFindings(cleanMix(), R"({"id": "x"})");
    EXPECT_FALSE(coded(clean, u"AUDIO_DROPOUT"_s));
    EXPECT_EQ(coded(clean, u"AUDIO_CLIPPING"_s),
              (Item{Section::audio, u"AUDIO_CLIPPING"_s, u"Clipping"_s, u"none"_s, Status::info, {}, {}, {}}));
    // A word in the profile makes the check visible: both findings now appear as passed, though
    // nothing was found.
    const QList<Item> ruled = loudnessFindings(cleanMix(), R"({"id": "x", "audio": {"dropouts": "warn", "clipping": "warn"}})");
    EXPECT_EQ(coded(ruled, u"AUDIO_DROPOUT"_s),
              (Item{Section::audio, u"AUDIO_DROPOUT"_s, u"Dropouts"_s, u"none"_s, Status::pass, {}, {}, {}}));
    EXPECT_EQ(coded(ruled, u"AUDIO_CLIPPING"_s)->status, Status::pass);
}

TEST(LoudnessChecksTest, ChannelsDCOffsetAndPhaseAreFoundWhereTheyMatter)
{
    LoudnessResult odd = cleanMix();
    // Channels are counted from 0 in the measurement and from 1 in the text, so index 1 reads "ch
    // 2".
    odd.silentChannels = {1};
    odd.identicalChannels = true;
    // The offset is a fraction of full scale, so 0.002 is shown as 0.2%.
    odd.dcOffset = 0.002;
    odd.phaseCorrelation = -0.3;
    const QList<Item> items = loudnessFindings(odd, R"({"id": "x"})");
    EXPECT_EQ(coded(items, u"AUDIO_SILENT_CHANNEL"_s),
              (Item{Section::audio, u"AUDIO_SILENT_CHANNEL"_s, u"Silent channels"_s, u"ch 2"_s, Status::warn, {},
                    u"Dead channel — a mono source panned to one side?"_s, {}}));
    EXPECT_EQ(coded(items, u"AUDIO_IDENTICAL_CHANNELS"_s),
              (Item{Section::audio, u"AUDIO_IDENTICAL_CHANNELS"_s, u"Stereo"_s, u"L and R are identical (dual mono)"_s,
                    Status::info, {}, {}, {}}));
    EXPECT_EQ(coded(items, u"AUDIO_DC_OFFSET"_s),
              (Item{Section::audio, u"AUDIO_DC_OFFSET"_s, u"DC offset"_s, u"0.2% of full scale"_s, Status::warn, {},
                    u"Apply a DC-offset filter / high-pass at 20 Hz"_s, {}}));
    // Without a "phaseMin" a negative correlation warns by itself, and the finding names no limit.
    EXPECT_EQ(coded(items, u"AUDIO_PHASE"_s),
              (Item{Section::audio, u"AUDIO_PHASE"_s, u"Phase"_s, u"-0.30"_s, Status::warn, {},
                    u"Negative correlation — the mix may cancel in mono"_s, {}}));
    // A limit in the profile replaces that general warning: −0.30 is above −0.50, so it passes
    // although it is negative.
    EXPECT_EQ(coded(loudnessFindings(odd, R"({"id": "x", "audio": {"phaseMin": -0.5}})"), u"AUDIO_PHASE"_s),
              (Item{Section::audio, u"AUDIO_PHASE"_s, u"Phase"_s, u"-0.30"_s, Status::pass, u"≥ -0.50"_s, {}, {}}));
    // Below the profile's own limit the fix is worded differently from the one given without a
    // limit.
    EXPECT_EQ(coded(loudnessFindings(odd, R"({"id": "x", "audio": {"phaseMin": 0}})"), u"AUDIO_PHASE"_s)->fix,
              u"L/R cancel in mono — check polarity"_s);
    for (const QString& code : {u"AUDIO_SILENT_CHANNEL"_s, u"AUDIO_DC_OFFSET"_s, u"AUDIO_PHASE"_s})
        EXPECT_EQ(coded(loudnessFindings(odd, R"({"id": "report"})"), code)->status, Status::info) << code.toStdString();

    LoudnessResult fine = cleanMix();
    // An offset of 0.1% is still let through without a finding; the 0.2% above was reported.
    fine.dcOffset = 0.001;
    const QList<Item> clean = loudnessFindings(fine, R"({"id": "x"})");
    EXPECT_FALSE(coded(clean, u"AUDIO_DC_OFFSET"_s));
    EXPECT_FALSE(coded(clean, u"AUDIO_SILENT_CHANNEL"_s));
    EXPECT_FALSE(coded(clean, u"AUDIO_IDENTICAL_CHANNELS"_s));
    // A positive correlation is written with its sign, so it can't be mistaken for a negative one.
    EXPECT_EQ(coded(clean, u"AUDIO_PHASE"_s)->value, u"+0.80"_s);
    EXPECT_EQ(coded(clean, u"AUDIO_PHASE"_s)->status, Status::info);
    // A correlation that was not measured gives no finding, rather than one that reads as 0.
    fine.phaseCorrelation.reset();
    EXPECT_FALSE(coded(loudnessFindings(fine, R"({"id": "x"})"), u"AUDIO_PHASE"_s));
}

TEST(LoudnessChecksTest, TheFindingsComeInTheirOrderNamedAfterTheTrack)
{
    // Dropouts, silent channels, identical channels and the DC offset appear only when there is
    // something to report, so each is set here to get the full list of names.
    LoudnessResult everything = cleanMix();
    everything.dropouts = {{1, 2}};
    everything.silentChannels = {0};
    everything.identicalChannels = true;
    everything.clippedRuns = 1;
    everything.dcOffset = 0.01;
    QStringList names;
    for (const Item& item : loudnessFindings(everything, R"({"id": "x"})", u"spot.mov"_s, u"Track 2 "_s))
        names.append(item.name);
    // The loudness findings come before those on the audio itself. The prefix is put in front as
    // it is, so its own trailing space is what separates it from the name.
    EXPECT_EQ(names, (QStringList{u"Track 2 Integrated"_s, u"Track 2 Sound mix"_s, u"Track 2 True peak"_s,
                                  u"Track 2 Loudness range"_s, u"Track 2 Max short-term"_s, u"Track 2 Max momentary"_s,
                                  u"Track 2 Silence head"_s, u"Track 2 Silence tail"_s, u"Track 2 Dropouts"_s,
                                  u"Track 2 Silent channels"_s, u"Track 2 Stereo"_s, u"Track 2 Clipping"_s,
                                  u"Track 2 DC offset"_s, u"Track 2 Phase"_s}));
}

} // namespace
} // namespace tarnwick
