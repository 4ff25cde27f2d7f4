/*
 * Feeds made-up interleaved samples to LoudnessMeter and checks the figures that finish() returns.
 * Most tests build their sound with sine() and pass it to measure(), which makes a meter, calls
 * process() once and then finish(); tests about buffer borders or the meter's own accessors drive
 * a meter by hand. The expected values follow from arithmetic on the signal, except for one long
 * programme that is compared with libebur128. The JSON form is tested last, on results filled in
 * by hand.
 */
#include "media/audio/LoudnessMeter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <ebur128.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {
namespace {

// Infinities of the same sign compare equal, so the tests use EXPECT_EQ with this value.
// EXPECT_NEAR would not do, because the difference of two infinities is NaN.
constexpr double kSilence = -std::numeric_limits<double>::infinity();

// `frames` frames of a sine of `peak` in the channels listed (sign −1
// inverts one), others silent.
std::vector<float> sine(int channels, std::size_t frames, const std::vector<double>& gains, double frequency = 997,
                        double rate = 48000)
{
    // Starting from zeros keeps the channels past the end of gains silent: five channels with
    // gains {0, 0, 0, 1.0} sound only in the fourth. gains must not be longer than channels, or
    // the inner loop writes into the next frame and, at the last frame, past the vector.
    std::vector<float> samples(std::size_t(channels) * frames, 0.0f);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double value = std::sin(2 * std::numbers::pi * frequency * double(frame) / rate);
        for (std::size_t c = 0; c < gains.size(); ++c)
            samples[frame * std::size_t(channels) + c] = float(gains[c] * value);
    }
    return samples;
}

LoudnessResult measure(int channels, const std::vector<float>& samples, double rate = 48000)
{
    LoudnessMeter meter({channels, rate});
    // The length counts floats over all channels, not frames: 4800 stereo frames are passed as
    // 9600.
    meter.process(samples.data(), samples.size());
    return meter.finish();
}

TEST(LoudnessMeterTest, AMeterWithoutSamplesGivesTheEmptyFigures)
{
    LoudnessMeter meter({2, 48000});
    const LoudnessResult result = meter.finish();
    EXPECT_EQ(result.integrated, kSilence);
    EXPECT_EQ(result.maxMomentary, kSilence);
    EXPECT_EQ(result.maxShortTerm, kSilence);
    EXPECT_EQ(result.truePeakDB, kSilence);
    EXPECT_EQ(result.samplePeakDB, kSilence);
    EXPECT_EQ(result.range, 0);
    EXPECT_EQ(result.duration, 0);
    EXPECT_EQ(result.leadingSilence, 0);
    EXPECT_EQ(result.trailingSilence, 0);
    // With nothing fed, no channel has sounded, so both are listed. The correlation has no value
    // instead of 0, since 0 would be a real figure for unrelated channels.
    EXPECT_EQ(result.silentChannels, (QList<int>{0, 1}));
    EXPECT_FALSE(result.phaseCorrelation);
    EXPECT_EQ(result.dcOffset, 0);
    EXPECT_FALSE(result.identicalChannels);
    EXPECT_TRUE(result.dropouts.isEmpty());
    const QJsonObject json = result.toJson();
    // JSON has no infinity, so figures of minus infinity are left out, as is the absent
    // correlation. The range is an ordinary 0 and stays.
    for (const char* key : {"integrated", "maxMomentary", "maxShortTerm", "truePeakDB", "samplePeakDB",
                            "phaseCorrelation"})
        EXPECT_FALSE(json.contains(QLatin1String(key))) << key;
    EXPECT_TRUE(json.contains(u"range"_s));
    // finish() has to be repeatable: a second call must not find the meter used up by the first.
    EXPECT_EQ(meter.finish(), result);
}

TEST(LoudnessMeterTest, RatesThatAreNotPositiveAndFiniteAreRefused)
{
    // NaN needs a row of its own because it compares false with every number, so a check for rate
    // <= 0 alone would let it through.
    for (const double rate : {0.0, -48000.0, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(LoudnessMeter({1, rate}), std::invalid_argument) << rate;
    // A channel count of 0 is not refused, unlike a rate of 0: the result lists channel 0, as a
    // meter of one channel would.
    EXPECT_EQ(LoudnessMeter({0, 48000}).finish().silentChannels, QList<int>{0});
}

TEST(LoudnessMeterTest, TheFiltersAtFortyEightKilohertzAreTheStandardOnes)
{
    const LoudnessMeter meter({1, 48000});
    // The expected numbers are the K-weighting coefficients that ITU-R BS.1770 gives for 48 kHz.
    const LoudnessMeter::Biquad& shelf = meter.shelf(0);
    EXPECT_NEAR(shelf.b0, 1.53512485958697, 1e-9);
    EXPECT_NEAR(shelf.b1, -2.69169618940638, 1e-9);
    EXPECT_NEAR(shelf.b2, 1.19839281085285, 1e-9);
    EXPECT_NEAR(shelf.a1, -1.69065929318241, 1e-9);
    EXPECT_NEAR(shelf.a2, 0.73248077421585, 1e-9);
    EXPECT_NEAR(meter.highPass(0).a1, -1.99004745483398, 1e-9);
    EXPECT_NEAR(meter.highPass(0).a2, 0.99007225036621, 1e-9);
    // A segment is a tenth of a second rounded to whole frames: 11025 Hz gives 1102.5, hence 1103.
    EXPECT_EQ(meter.segmentLength(), 4800u);
    EXPECT_EQ(LoudnessMeter({1, 44100}).segmentLength(), 4410u);
    EXPECT_EQ(LoudnessMeter({1, 11025}).segmentLength(), 1103u);
}

TEST(LoudnessMeterTest, AFullScaleSineMeasuresMinusThreeInMonoAndZeroInStereo)
{
    // The mean square of a full-scale sine is 0.5, and 10 * log10(0.5) is -3.01. Near 1 kHz the
    // gain of the weighting filters cancels the constant in the loudness formula, so that is the
    // mono reading. A second equal channel doubles the energy, adds 3.01 dB and gives 0.
    const LoudnessResult mono = measure(1, sine(1, 48000 * 5, {1.0}));
    EXPECT_NEAR(mono.integrated, -3.01, 0.01);
    EXPECT_NEAR(mono.samplePeakDB, 0, 0.01);
    const LoudnessResult stereo = measure(2, sine(2, 48000 * 5, {1.0, 1.0}));
    EXPECT_NEAR(stereo.integrated, 0.0, 0.01);
    EXPECT_NEAR(stereo.maxMomentary, 0.0, 0.02);
    EXPECT_NEAR(stereo.maxShortTerm, 0.0, 0.02);
    EXPECT_NEAR(stereo.duration, 5, 1e-9);
    EXPECT_EQ(stereo.leadingSilence, 0);
    EXPECT_NEAR(stereo.trailingSilence, 0, 1e-9);
}

TEST(LoudnessMeterTest, ShortStreamsHaveLoudnessOnlyWithMoreThanHalfASegment)
{
    // With segments of 4800 frames, a remainder counts as a segment only above 2400: three
    // segments and 2400 frames stay three, one frame more makes four. The row of 2401 shows that
    // loudness is given even for much less than a full momentary window of 400 ms.
    const struct {
        std::size_t frames;
        bool hasLoudness;
        std::size_t segments;
    } cases[] = {{2400, false, 0}, {2401, true, 1}, {4800 * 3, true, 3}, {4800 * 3 + 2400, true, 3},
                 {4800 * 3 + 2401, true, 4}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.frames);
        LoudnessMeter meter({1, 48000});
        const std::vector<float> samples = sine(1, test.frames, {0.5});
        meter.process(samples.data(), samples.size());
        const LoudnessResult result = meter.finish();
        EXPECT_EQ(std::isfinite(result.integrated), test.hasLoudness);
        EXPECT_EQ(std::isfinite(result.maxMomentary), test.hasLoudness);
        EXPECT_EQ(meter.segments().size(), test.segments);
        EXPECT_EQ(result.range, 0);
        EXPECT_NEAR(result.duration, double(test.frames) / 48000, 1e-12);
        // Peaks need no segment, so the 2400 frames that have no loudness still have a sample
        // peak.
        EXPECT_TRUE(std::isfinite(result.samplePeakDB));
    }
}

TEST(LoudnessMeterTest, ARunOfFullScaleSamplesCountsOnceFromItsThirdSampleAcrossBuffers)
{
    const struct {
        std::size_t run;
        float value;
        std::size_t cut;  // where the stream is split into two buffers
        int runs;
    } cases[] = {{2, 1.0f, 50, 0}, {3, 1.0f, 50, 1}, {4, -1.0f, 50, 1}, {100, 1.0f, 50, 1},
                 {3, 1.0f, 11, 1}, {3, -1.0f, 12, 1}, {5, 1.5f, 13, 1}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.run << " at " << test.cut);
        // The run starts at sample 10. A cut at 11 parts it after its first sample and a cut at 12
        // after its second, so the count so far has to survive between process() calls. With the
        // cut at 13 the run has already counted in the first buffer and must not count again in
        // the second.
        std::vector<float> samples(300, 0.25f);
        std::fill_n(samples.begin() + 10, test.run, test.value);
        LoudnessMeter meter({1, 48000});
        meter.process(samples.data(), test.cut);
        meter.process(samples.data() + test.cut, samples.size() - test.cut);
        EXPECT_EQ(meter.finish().clippedRuns, test.runs);
    }
    // Two channels' runs are counted apart.
    std::vector<float> both(40, 0.0f);
    // Frames 2 to 5 give each channel a run of four. Pooled together they would be one run of
    // eight in the stream, and the result would be 1.
    for (std::size_t frame = 2; frame < 6; ++frame)
        both[frame * 2] = both[frame * 2 + 1] = 1.0f;
    EXPECT_EQ(measure(2, both).clippedRuns, 2);
}

TEST(LoudnessMeterTest, WithFiveChannelsTheFourthWeighsNothingButStillPeaks)
{
    const std::size_t frames = 48000;
    // Only index 3 sounds, and its weight is zero. Leading and trailing silence go by weighted
    // loudness, so each spans the whole second, while the sample peak and the list of silent
    // channels ignore the weights.
    const LoudnessResult result = measure(5, sine(5, frames, {0, 0, 0, 1.0}));
    EXPECT_EQ(result.integrated, kSilence);
    EXPECT_EQ(result.maxMomentary, kSilence);
    EXPECT_NEAR(result.leadingSilence, 1, 1e-9);
    EXPECT_NEAR(result.trailingSilence, 1, 1e-9);
    EXPECT_NEAR(result.samplePeakDB, 0, 0.01);
    EXPECT_EQ(result.silentChannels, (QList<int>{0, 1, 2, 4}));
    // The rear pair is raised by 1.5 dB.
    const LoudnessResult front = measure(5, sine(5, frames, {1.0}));
    const LoudnessResult rear = measure(5, sine(5, frames, {0, 0, 0, 0, 1.0}));
    // The weight multiplies the channel's energy, so 1.41 adds 10 * log10(1.41), about 1.49 dB.
    EXPECT_NEAR(rear.integrated - front.integrated, 10 * std::log10(1.41), 0.01);
}

TEST(LoudnessMeterTest, ThePhaseAndIdentityOfTheFirstTwoChannels)
{
    const LoudnessResult same = measure(2, sine(2, 4800, {0.5, 0.5}));
    EXPECT_TRUE(same.identicalChannels);
    ASSERT_TRUE(same.phaseCorrelation);
    EXPECT_NEAR(*same.phaseCorrelation, 1, 1e-9);
    const LoudnessResult opposite = measure(2, sine(2, 4800, {0.5, -0.5}));
    EXPECT_FALSE(opposite.identicalChannels);
    ASSERT_TRUE(opposite.phaseCorrelation);
    EXPECT_NEAR(*opposite.phaseCorrelation, -1, 1e-9);
    // A normalised correlation divides by the energy of both channels. The left one has none here,
    // so the result carries no value.
    const LoudnessResult leftSilent = measure(2, sine(2, 4800, {0, 0.5}));
    EXPECT_FALSE(leftSilent.identicalChannels);
    EXPECT_FALSE(leftSilent.phaseCorrelation);
    EXPECT_EQ(leftSilent.silentChannels, QList<int>{0});
    // A tiny offset is a DC offset.
    std::vector<float> offset(4800, 0.01f);
    EXPECT_NEAR(measure(1, offset).dcOffset, 0.01, 1e-6);
}

TEST(LoudnessMeterTest, TwoSilentSegmentsInsideTheProgrammeAreADropoutAndOneIsNot)
{
    // One second is ten whole segments, so the gap starts on a segment border: two silent segments
    // span 1.0 to 1.2 s, five span 1.0 to 1.5 s.
    const struct {
        std::size_t gapSegments;
        QList<LoudnessResult::Run> dropouts;
    } cases[] = {{1, {}}, {2, {{1.0, 1.2}}}, {5, {{1.0, 1.5}}}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.gapSegments);
        // Quiet enough that the filters' ringing after the passage stays
        // below the silence line within the first silent segment.
        std::vector<float> samples = sine(1, 48000, {0.01});
        samples.resize(samples.size() + test.gapSegments * 4800, 0.0f);
        // Sound has to return after the gap, or the silence would lie at the end of the programme
        // instead of inside it.
        const std::vector<float> tail = sine(1, 48000, {0.01});
        samples.insert(samples.end(), tail.begin(), tail.end());
        const QList<LoudnessResult::Run> found = measure(1, samples).dropouts;
        // This has to be an ASSERT: the loop below uses the position in one list to index the
        // other.
        ASSERT_EQ(found.size(), test.dropouts.size());
        for (qsizetype index = 0; index < found.size(); ++index) {
            EXPECT_NEAR(found[index].start, test.dropouts[index].start, 1e-9);
            EXPECT_NEAR(found[index].end, test.dropouts[index].end, 1e-9);
        }
    }
}

TEST(LoudnessMeterTest, WhereTheStreamIsCutChangesNothingAndARaggedFrameIsDropped)
{
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0, 0.2f);
    std::vector<float> samples(2 * 48000 * 3);
    for (float& sample : samples)
        sample = noise(random);
    const LoudnessResult whole = measure(2, samples);
    LoudnessMeter meter({2, 48000});
    // The steps run 2, 676, 1350 and so on. They stay even, so a cut falls between stereo frames
    // and never inside one, where the odd sample would be dropped. The comma operator moves at by
    // the old step before the next is worked out.
    for (std::size_t at = 0, step = 2; at < samples.size(); at += step, step = step % 4094 + 2 * 337)
        meter.process(samples.data() + at, std::min(step, samples.size() - at));
    // The comparison is exact, so the meter has to add the same numbers in the same order wherever
    // the buffers end.
    EXPECT_EQ(meter.finish(), whole);

    // The fifth value is half a frame: dropped, and not taken for the next
    // call's channel 0.
    LoudnessMeter ragged({2, 48000});
    const float first[] = {0.5f, 0, 0.5f, 0, 0.9f};
    const float second[] = {0.2f, 0};
    ragged.process(first, 5);
    ragged.process(second, 2);
    const LoudnessResult result = ragged.finish();
    // Two whole frames from the first call and one from the second make three. A peak of 0.5 shows
    // that 0.9 was not read, and had it been paired with the next 0.2, channel 1 would not be
    // silent.
    EXPECT_NEAR(result.duration, 3.0 / 48000, 1e-15);
    EXPECT_NEAR(result.samplePeakDB, 20 * std::log10(0.5), 1e-6);
    EXPECT_EQ(result.silentChannels, QList<int>{1});
}

TEST(LoudnessMeterTest, ATruePeakBelowTheSamplePeakStaysBelowIt)
{
    // A lone full-scale sample: the interpolator spreads it below 1.0.
    std::vector<float> samples(4800, 0.0f);
    samples[1000] = 1.0f;
    const LoudnessResult result = measure(1, samples);
    EXPECT_NEAR(result.samplePeakDB, 0, 1e-9);
    // The true peak is reported as interpolated and is not raised to the sample peak when it comes
    // out lower.
    EXPECT_LT(result.truePeakDB, -0.1);
    // A sine near a quarter of the rate has peaks between its samples.
    const LoudnessResult fast = measure(1, sine(1, 48000, {0.5}, 11025));
    EXPECT_GT(fast.truePeakDB, fast.samplePeakDB);
}

TEST(LoudnessMeterTest, AProgrammeOfTwentySecondsMeasuresAsLibebur128Does)
{
    // Tones and noise at changing levels in stereo: four passages of 5 s.
    const std::size_t frames = 48000 * 20;
    std::vector<float> samples(frames * 2);
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 1);
    // The quietest and the loudest passage lie 21.6 dB apart (0.05 against 0.6). That gives the
    // range something to measure and the relative gate a passage to leave out.
    const double levels[] = {0.3, 0.05, 0.6, 0.15};
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double gain = levels[frame / (48000 * 5)];
        const double t = double(frame) / 48000;
        const double tone = std::sin(2 * std::numbers::pi * 440 * t) + 0.3 * std::sin(2 * std::numbers::pi * 5000 * t);
        samples[frame * 2] = float(gain * (0.7 * tone + 0.1 * noise(random)));
        samples[frame * 2 + 1] = float(gain * (0.6 * tone + 0.1 * noise(random)));
    }
    const LoudnessResult ours = measure(2, samples);

    // The mode flags decide which figures libebur128 can give later, so each query below needs its
    // flag here.
    ebur128_state* state = ebur128_init(2, 48000, EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
    ASSERT_TRUE(state);
    ASSERT_EQ(ebur128_add_frames_float(state, samples.data(), frames), EBUR128_SUCCESS);
    double integrated = 0;
    double range = 0;
    double peakLeft = 0;
    double peakRight = 0;
    ebur128_loudness_global(state, &integrated);
    ebur128_loudness_range(state, &range);
    ebur128_true_peak(state, 0, &peakLeft);
    ebur128_true_peak(state, 1, &peakRight);
    ebur128_destroy(&state);

    EXPECT_NEAR(ours.integrated, integrated, 0.1);
    EXPECT_NEAR(ours.range, range, 0.5);
    // Guards against an empty agreement, with both meters reporting a range near 0.
    EXPECT_GT(ours.range, 5);
    // libebur128 returns a linear amplitude for each channel, so the larger is taken first and
    // then turned into decibels.
    EXPECT_NEAR(ours.truePeakDB, 20 * std::log10(std::max(peakLeft, peakRight)), 0.3);
}

TEST(LoudnessResultTest, TheJsonFormRoundTripsWithItsOmissions)
{
    LoudnessResult full;
    full.integrated = -23.04;
    full.range = 6.5;
    full.maxMomentary = -18.25;
    full.maxShortTerm = -20.5;
    full.truePeakDB = -1.5;
    full.samplePeakDB = -1.75;
    full.clippedRuns = 2;
    full.leadingSilence = 0.3;
    full.trailingSilence = 1.2;
    full.silentChannels = {2, 5};
    full.phaseCorrelation = 0.875;
    full.duration = 62.5;
    full.dcOffset = 0.001;
    full.identicalChannels = true;
    full.dropouts = {{1.0, 1.2}, {30.5, 31.0}};
    const QByteArray text = QJsonDocument(full.toJson()).toJson();
    // fromJson() returns an optional, and an empty one equals no result, so a refused object fails
    // here too. Going through text also tests that the numbers survive printing and parsing.
    EXPECT_EQ(LoudnessResult::fromJson(QJsonDocument::fromJson(text).object()), full);

    LoudnessResult silent;
    silent.integrated = silent.maxMomentary = silent.maxShortTerm = kSilence;
    silent.truePeakDB = silent.samplePeakDB = kSilence;
    silent.silentChannels = {0};
    EXPECT_EQ(LoudnessResult::fromJson(QJsonDocument::fromJson(QJsonDocument(silent.toJson()).toJson()).object()),
              silent);

    // Optional keys have their defaults; required ones reject the object.
    const QJsonObject least{{u"range"_s, 0},           {u"clippedRuns"_s, 0}, {u"leadingSilence"_s, 0},
                            {u"trailingSilence"_s, 0}, {u"duration"_s, 1},    {u"silentChannels"_s, QJsonArray()}};
    const std::optional<LoudnessResult> read = LoudnessResult::fromJson(least);
    ASSERT_TRUE(read);
    // A missing loudness reads as minus infinity, the counterpart of toJson() leaving it out.
    EXPECT_EQ(read->integrated, kSilence);
    EXPECT_FALSE(read->phaseCorrelation);
    EXPECT_EQ(read->dcOffset, 0);
    EXPECT_FALSE(read->identicalChannels);
    EXPECT_TRUE(read->dropouts.isEmpty());
    for (const QString& key : least.keys()) {
        QJsonObject missing = least;
        missing.remove(key);
        EXPECT_FALSE(LoudnessResult::fromJson(missing)) << key.toStdString();
    }
}

} // namespace
} // namespace tarnwick::MediaConvert
