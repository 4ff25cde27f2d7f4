#include "capture/transcripts/LongTranscriber.h"

#include "core/jobs/CancelFlag.h"
#include "llm/speech/PocketSphinxEngine.h"
#include "llm/speech/SpeechEngine.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"
#include "support/SpokenSentence.h"
#include "support/TempFolder.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tarnwick {
namespace {

using ClipFinder::Segment;

// An engine that answers by a script and remembers what it was asked.
class ScriptedEngine final : public SpeechEngine {
public:
    struct Call {
        qsizetype samples = 0;
        QString language;
        bool keepContext = false;
        double offset = 0;
    };
    // Answers call number `index` (from 0).
    std::function<Result(qsizetype index, const Call& call)> script = [](qsizetype, const Call& call) {
        return Result{{{call.offset, call.offset + 1, QStringLiteral("words")}}, QStringLiteral("en")};
    };
    std::vector<Call> calls;

    QCoro::Task<Result> transcribeSegments(const std::vector<float>& samples, const QString& language,
                                           bool keepContext, double offset) override
    {
        const Call call{qsizetype(samples.size()), language, keepContext, offset};
        calls.push_back(call);
        co_return script(qsizetype(calls.size()) - 1, call);
    }
};

struct Heard {
    std::vector<Segment> segments;
    std::vector<std::pair<double, double>> progress;
};

Heard transcribed(const QString& file, SpeechEngine& engine, const std::function<bool()>& isCancelled = [] {
    return false;
})
{
    Heard run;
    const LongTranscriber::Progress progress = [&](double done, double section) {
        run.progress.emplace_back(done, section);
    };
    run.segments = test::runTask(LongTranscriber::transcribe(QUrl::fromLocalFile(file), engine, progress, isCancelled));
    return run;
}

// A 16 kHz mono WAV of `seconds`, a 300 Hz tone wherever `sounding` (an
// ffmpeg expression of t) holds, silence elsewhere.
QString tone(const test::TempFolder& temp, const QString& name, double seconds, const QString& sounding)
{
    const QString path = temp / name;
    EXPECT_TRUE(test::makeWithFfmpeg(
        path, {"-f", "lavfi", "-i",
               QStringLiteral("aevalsrc='0.4*sin(2*PI*300*t)*(%1)':s=16000:d=%2").arg(sounding).arg(seconds),
               "-c:a", "pcm_f32le"}));
    return path;
}

LongTranscriber::Failure::Case failureOf(const QString& file, SpeechEngine& engine)
{
    try {
        (void)transcribed(file, engine);
    } catch (const LongTranscriber::Failure& failure) {
        return failure.kind();
    }
    ADD_FAILURE() << "no failure";
    return LongTranscriber::Failure::Case::noSpeech;
}

TEST(LongTranscriberTest, FilesWithoutSoundHaveNoAudio)
{
    test::TempFolder temp;
    const QString video = temp / QStringLiteral("picture.mkv");
    ASSERT_TRUE(test::makeWithFfmpeg(video, {"-f", "lavfi", "-i", "testsrc=s=64x64:d=1", "-c:v", "mjpeg"}));
    const QString image = temp.file(QStringLiteral("still.png"), test::solidPicture(8, 8, Qt::red, "png"));
    const QString text = temp.file(QStringLiteral("notes.m4a"), "not sound at all");
    ScriptedEngine engine;
    for (const QString& file : {video, image, text})
        EXPECT_EQ(failureOf(file, engine), LongTranscriber::Failure::Case::noAudio) << file.toStdString();
    EXPECT_TRUE(engine.calls.empty());
}

TEST(LongTranscriberTest, SilenceIsAnEmptyTranscriptWithoutAskingTheEngine)
{
    test::TempFolder temp;
    ScriptedEngine engine;
    const Heard run = transcribed(tone(temp, QStringLiteral("silence.wav"), 5, QStringLiteral("0")), engine);
    EXPECT_TRUE(run.segments.empty());
    EXPECT_TRUE(engine.calls.empty());
    ASSERT_EQ(run.progress.size(), 1u);
    EXPECT_NEAR(run.progress[0].first, 5, 0.01);
}

// 0.5 s is too short a tail to look at; 0.6 s is transcribed.
TEST(LongTranscriberTest, AHalfSecondIsDroppedAndSixTenthsAreATail)
{
    test::TempFolder temp;
    ScriptedEngine engine;
    const Heard half = transcribed(tone(temp, QStringLiteral("half.wav"), 0.5, QStringLiteral("1")), engine);
    EXPECT_TRUE(half.segments.empty());
    EXPECT_TRUE(half.progress.empty());
    EXPECT_TRUE(engine.calls.empty());

    const Heard tail = transcribed(tone(temp, QStringLiteral("tail.wav"), 0.6, QStringLiteral("1")), engine);
    ASSERT_EQ(engine.calls.size(), 1u);
    EXPECT_EQ(tail.segments.size(), 1u);
    ASSERT_EQ(tail.progress.size(), 1u);
    EXPECT_NEAR(tail.progress[0].first, 0.6, 0.001);
    EXPECT_NEAR(tail.progress[0].second, 0.6, 0.001);
}

TEST(LongTranscriberTest, ASixtyFiveSecondFileIsNotCut)
{
    test::TempFolder temp;
    ScriptedEngine engine;
    const Heard run = transcribed(tone(temp, QStringLiteral("long.wav"), 65, QStringLiteral("1")), engine);
    ASSERT_EQ(run.progress.size(), 1u);
    EXPECT_NEAR(run.progress[0].first, 65, 0.001);
    EXPECT_NEAR(run.progress[0].second, 65, 0.001);
    ASSERT_FALSE(engine.calls.empty());
    EXPECT_NEAR(engine.calls.front().offset, 0, 0.05);
}

// Three minutes with quiet dips at 58–58.6 s and 120–120.6 s: the sections
// are cut inside the dips, and the later sections' stretches are placed on
// the file's time line.
TEST(LongTranscriberTest, AThreeMinuteFileIsCutAtItsQuietPoints)
{
    test::TempFolder temp;
    const QString file = tone(temp, QStringLiteral("talk.wav"), 180,
                              QStringLiteral("not(between(t,58,58.6))*not(between(t,120,120.6))"));
    ScriptedEngine engine;
    const Heard run = transcribed(file, engine);
    ASSERT_EQ(run.progress.size(), 3u);
    EXPECT_NEAR(run.progress[0].first, 58.3, 0.001);
    EXPECT_NEAR(run.progress[0].second, 58.3, 0.001);
    EXPECT_NEAR(run.progress[1].first, 120.3, 0.001);
    EXPECT_NEAR(run.progress[1].second, 62.0, 0.001);
    EXPECT_NEAR(run.progress[2].first, 180, 0.001);
    EXPECT_NEAR(run.progress[2].second, 59.7, 0.001);
    ASSERT_EQ(engine.calls.size(), 3u);
    EXPECT_NEAR(engine.calls[0].offset, 0, 0.05);
    // The second section speaks right from its start, 58.3 s into the file.
    EXPECT_NEAR(engine.calls[1].offset, 58.3, 0.05);
    EXPECT_NEAR(engine.calls[2].offset, 120.3, 0.05);
    ASSERT_EQ(run.segments.size(), 3u);
    EXPECT_NEAR(run.segments[1].start, 58.3, 0.05);
    // Each stretch is at most a section: about a minute of samples.
    for (const ScriptedEngine::Call& call : engine.calls)
        EXPECT_LE(call.samples, 1'086'400);
}

TEST(LongTranscriberTest, TheQuietestCandidateIsTheCutTheEarlierOnATie)
{
    std::vector<float> samples(1'120'000, 0.5f);
    const auto quiet = [&](qsizetype at) {
        for (qsizetype sample = at - 4000; sample < at + 4000; ++sample)
            samples[size_t(sample)] = 0.01f;
    };
    // Candidates 42 and 105, equally quiet.
    quiet(899'200);
    quiet(1'000'000);
    EXPECT_EQ(LongTranscriber::cutPoint(samples), 899'200);
    // Louder everywhere but the window of one candidate.
    samples.assign(samples.size(), 0.5f);
    quiet(1'086'400);
    EXPECT_EQ(LongTranscriber::cutPoint(samples), 1'086'400);
    samples.assign(samples.size(), 0.0f);
    EXPECT_EQ(LongTranscriber::cutPoint(samples), 832'000);
    // Nothing measures below the largest float: the cut stays at 60 s.
    samples.assign(samples.size(), std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(LongTranscriber::cutPoint(samples), 960'000);
    samples.assign(samples.size(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(LongTranscriber::cutPoint(samples), 960'000);
}

// The first stretch answers nothing: "auto" again; the second answers in
// Czech, and the third is asked in Czech. Only the first goes without
// context.
TEST(LongTranscriberTest, TheLanguageIsLockedAfterTheFirstStretchWithWords)
{
    test::TempFolder temp;
    const QString file = tone(temp, QStringLiteral("three.wav"), 16,
                              QStringLiteral("between(t,1,3)+between(t,6.5,8.5)+between(t,12,14)"));
    ScriptedEngine engine;
    engine.script = [](qsizetype index, const ScriptedEngine::Call& call) {
        if (index == 0)
            return SpeechEngine::Result{{}, QStringLiteral("cs")};
        return SpeechEngine::Result{{{call.offset, call.offset + 1, QStringLiteral("slovo")}}, QStringLiteral("cs")};
    };
    const Heard run = transcribed(file, engine);
    ASSERT_EQ(engine.calls.size(), 3u);
    EXPECT_EQ(engine.calls[0].language, "auto");
    EXPECT_EQ(engine.calls[1].language, "auto");
    EXPECT_EQ(engine.calls[2].language, "cs");
    EXPECT_FALSE(engine.calls[0].keepContext);
    EXPECT_TRUE(engine.calls[1].keepContext);
    EXPECT_TRUE(engine.calls[2].keepContext);
    // Each stretch from its speech less the padding, on the file's time line.
    EXPECT_NEAR(engine.calls[0].offset, 0.6, 0.05);
    EXPECT_NEAR(engine.calls[1].offset, 6.1, 0.05);
    EXPECT_NEAR(engine.calls[2].offset, 11.6, 0.05);
    EXPECT_EQ(run.segments.size(), 2u);
}

// Every audio stream is heard: the first is silent, the second speaks.
TEST(LongTranscriberTest, AllAudioStreamsAreMixed)
{
    test::TempFolder temp;
    const QString file = temp / QStringLiteral("two.mkv");
    ASSERT_TRUE(test::makeWithFfmpeg(
        file, {"-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono:d=6", "-f", "lavfi", "-i",
               "aevalsrc='0.4*sin(2*PI*300*t)*between(t,2,4)':s=48000:d=6", "-map", "0:a", "-map", "1:a", "-c:a",
               "flac"}));
    ScriptedEngine engine;
    const Heard run = transcribed(file, engine);
    ASSERT_EQ(engine.calls.size(), 1u);
    EXPECT_NEAR(engine.calls[0].offset, 1.6, 0.05);
    EXPECT_EQ(run.segments.size(), 1u);
}

// Stopped while the first section is transcribed: the next check ends the
// run with nothing, and no later section reaches the engine.
TEST(LongTranscriberTest, ACancelEndsWithNothingAtTheNextCheck)
{
    test::TempFolder temp;
    const QString file = tone(temp, QStringLiteral("talk.wav"), 180, QStringLiteral("1"));
    CancelFlag cancel;
    ScriptedEngine engine;
    engine.script = [&](qsizetype, const ScriptedEngine::Call& call) {
        cancel.cancel();
        return SpeechEngine::Result{{{call.offset, call.offset + 1, QStringLiteral("words")}}, QStringLiteral("en")};
    };
    const auto isCancelled = [&] { return cancel.isCancelled(); };
    try {
        (void)transcribed(file, engine, isCancelled);
        FAIL() << "not stopped";
    } catch (const LongTranscriber::Failure& failure) {
        EXPECT_EQ(failure.kind(), LongTranscriber::Failure::Case::cancelled);
        EXPECT_EQ(failure.message(), "Stopped.");
    }
    EXPECT_EQ(engine.calls.size(), 1u);
    // Stopped before reading: the engine is never asked.
    ScriptedEngine idle;
    EXPECT_THROW((void)transcribed(file, idle, [] { return true; }), LongTranscriber::Failure);
    EXPECT_TRUE(idle.calls.empty());
}

// An engine without its model fails at the first speech, unchanged; a file
// without speech never reaches it.
TEST(LongTranscriberTest, AMissingRecogniserSurfacesAtTheFirstSpeech)
{
    test::TempFolder temp;
    ScriptedEngine engine;
    engine.script = [](qsizetype, const ScriptedEngine::Call&) -> SpeechEngine::Result {
        throw SpeechEngine::Failure::noModel();
    };
    const QString speech = tone(temp, QStringLiteral("speech.wav"), 4, QStringLiteral("between(t,1,3)"));
    try {
        (void)transcribed(speech, engine);
        FAIL() << "no failure";
    } catch (const SpeechEngine::Failure& failure) {
        EXPECT_EQ(failure.kind(), SpeechEngine::Failure::Case::noModel);
    }
    EXPECT_TRUE(transcribed(tone(temp, QStringLiteral("silence.wav"), 4, QStringLiteral("0")), engine).segments.empty());
}

// A spoken sentence two seconds into a video, heard on this computer: its
// words come back, placed where they were said.
TEST(LongTranscriberTest, ASpokenSentenceInAVideoIsHeardOnTheDevice)
{
    if (QStandardPaths::findExecutable(QStringLiteral("flite")).isEmpty())
        GTEST_SKIP() << "flite is not installed (sudo apt install flite)";
    test::TempFolder temp;
    const QString wav = temp / QStringLiteral("sentence.wav");
    ASSERT_TRUE(test::speakSentence(wav));
    const QString video = temp / QStringLiteral("talk.mkv");
    ASSERT_TRUE(test::makeWithFfmpeg(video, {"-f", "lavfi", "-i", "testsrc=s=64x64:d=8", "-i", wav, "-af",
                                             "adelay=2000:all=1,apad", "-t", "8", "-c:v", "mjpeg", "-c:a", "aac"}));
    PocketSphinxEngine engine;
    const Heard run = transcribed(video, engine);
    ASSERT_FALSE(run.segments.empty());
    QStringList heard;
    for (const Segment& segment : run.segments) {
        EXPECT_GE(segment.start, 1.5);
        EXPECT_LE(segment.end, 8);
        heard << segment.text.split(u' ');
    }
    EXPECT_GE(test::sentenceWordsHeard(heard) * 2, test::sentenceWords()) << heard.join(u' ').toStdString();
}

} // namespace
} // namespace tarnwick
