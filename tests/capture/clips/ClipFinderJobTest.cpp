/*
 * Drives the clip finder job through its phases: transcribing when no usable transcript is cached,
 * then reading the transcript part by part with the model, and ending ready, failed or idle. Each
 * change of the job is recorded in the fixture's seen list, which the tests inspect for details,
 * progress and order. The fixture's ended waits for a working phase in that list followed by a
 * phase at rest, so a test that runs several jobs has to clear the list between them. Stops,
 * time-outs, broken caches and restarts are checked for what they keep and what they drop.
 */
#include "capture/clips/ClipFinderJob.h"

#include "capture/transcripts/LongTranscriber.h"
#include "capture/clips/ClipFinderFixture.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::FakeModelServer;

class ClipFinderJobTest : public test::ClipFinderFixture {};

TEST_F(ClipFinderJobTest, aCachedTranscriptIsReadWithoutListening)
{
    const QUrl interview = video(u"Interview.mp4"_s);
    ClipFinder::saveCache(lines(12), cacheOf(interview));
    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::reply(answer({proposal(1, 4)})); });
    ClipFinderJob& finder = job();
    finder.start(interview, 60, 10);
    ASSERT_TRUE(ended());
    EXPECT_EQ(finder.phase(), Phase::ready);
    EXPECT_EQ(finder.clips().size(), 1u);
    EXPECT_EQ(finder.segments(), lines(12));
    EXPECT_EQ(speech->calls, 0);
    for (const test::Seen& one : seen)
        EXPECT_FALSE(one.detail.startsWith(u"Listening"_s)) << one.detail.toStdString();
}

TEST_F(ClipFinderJobTest, anEmptyOrBrokenCacheIsHeardAgainAndReplaced)
{
    // Three ways for a cache to be useless: a valid but empty list, JSON that breaks off, and an
    // entry without its end and text.
    for (const QByteArray& cached : {QByteArray("[]"), QByteArray("{\"start\": 1"), QByteArray("[{\"start\":1}]")}) {
        SCOPED_TRACE(cached.toStdString());
        const QUrl talk = video(u"Talk.mp4"_s);
        const QString file = cacheOf(talk).toLocalFile();
        ClipFinder::saveCache(lines(1), cacheOf(talk));  // makes the folder
        QFile writing(file);
        ASSERT_TRUE(writing.open(QIODevice::WriteOnly | QIODevice::Truncate));
        writing.write(cached);
        writing.close();
        server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::reply(answer({proposal(0, 1)})); });
        speech->calls = 0;
        // Old entries would make ended return at once, because it takes a transcribing or reading
        // state from an earlier round as proof that this run has been under way.
        seen.clear();
        ClipFinderJob& finder = job();
        finder.start(talk, 60, 10);
        ASSERT_TRUE(ended());
        EXPECT_GE(speech->calls, 1);
        // The first transcribing state comes before any sound is reported: its detail has no
        // clocks yet and its progress is 0.
        const auto listening = std::find_if(seen.begin(), seen.end(),
                                            [](const test::Seen& one) { return one.phase == Phase::transcribing; });
        ASSERT_NE(listening, seen.end());
        EXPECT_EQ(listening->detail, u"Listening (on device)…"_s);
        EXPECT_EQ(listening->progress, 0);
        ASSERT_FALSE(finder.segments().empty());
        // The useless cache has been overwritten with the transcript just heard, so a later run
        // could read it.
        EXPECT_EQ(ClipFinder::readCache(cacheOf(talk)), finder.segments());
    }
}

// The 10 s video reports its sound heard; the detail names both clocks and
// the progress never shows the stage done.
TEST_F(ClipFinderJobTest, listeningShowsTheClocksAndStaysBelowTheEnd)
{
    struct Case {
        double duration;
        QString detail;
        double progress;
    };
    // The share is the time heard over the duration given, held to 0.99. A duration of 0 gives 0
    // instead of a division, 10 of 5 s would be 2 and becomes 0.99, and 10 of 4500 s is about
    // 0.0022. The clock gains an hours field from 3600 s on, so 4500 s reads 1:15:00.
    for (const Case& c : {Case{0, u"Listening (on device)… 0:10 of 0:00"_s, 0},
                          Case{5, u"Listening (on device)… 0:10 of 0:05"_s, 0.99},
                          Case{4500, u"Listening (on device)… 0:10 of 1:15:00"_s, 10.0 / 4500}}) {
        SCOPED_TRACE(c.duration);
        const QUrl clip = video(u"Clip %1.mp4"_s.arg(c.duration));
        server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::reply(answer({proposal(0, 1)})); });
        seen.clear();
        ClipFinderJob& finder = job();
        // The job is told the case's duration while the file still has 10 s of sound, which is how
        // the time heard can pass the length.
        finder.start(clip, 60, c.duration);
        ASSERT_TRUE(ended());
        std::vector<test::Seen> heard;
        for (const test::Seen& one : seen) {
            if (one.phase == Phase::transcribing)
                heard.push_back(one);
        }
        // At least two states are needed: the opening one without clocks and one that reports time
        // heard.
        ASSERT_GE(heard.size(), 2u);
        EXPECT_EQ(heard.back().detail, c.detail);
        // The sound track runs a few milliseconds past ten seconds.
        EXPECT_NEAR(heard.back().progress, c.progress, 1e-5);
        for (const test::Seen& one : heard)
            EXPECT_LE(one.progress, 0.99);
    }
}

TEST_F(ClipFinderJobTest, heardNothingOrAFailingEngineFailsWithTheirSentence)
{
    struct Case {
        std::function<SpeechEngine::Result(int, double)> say;
        QString message;
    };
    // An engine that returns no segments and one that throws both end the run, each with its own
    // message.
    const std::vector<Case> cases{
        {[](int, double) { return SpeechEngine::Result{{}, u"auto"_s}; },
         LongTranscriber::Failure::noSpeech().message()},
        {[](int, double) -> SpeechEngine::Result { throw SpeechEngine::Failure::noModel(); },
         SpeechEngine::Failure::noModel().message()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const QUrl quiet = video(u"Quiet.mp4"_s);
        speech->say = c.say;
        seen.clear();
        ClipFinderJob& finder = job();
        finder.start(quiet, 60, 10);
        ASSERT_TRUE(ended());
        EXPECT_EQ(finder.phase(), Phase::failed);
        EXPECT_EQ(finder.failure(), c.message);
        // The run failed before the reading, so the model was not asked.
        EXPECT_TRUE(server.chatBodies().isEmpty());
    }
}

TEST_F(ClipFinderJobTest, aStopWhileListeningEndsIdleWithoutAMessage)
{
    const QUrl talk = video(u"Talk.mp4"_s);
    ClipFinderJob& finder = job();
    // Calling stop from inside the engine puts it in the middle of the listening. The segment
    // returned afterwards must not carry the run on to the model. The job is made first because
    // the lambda refers to it.
    speech->say = [&finder](int, double offset) {
        finder.stop();
        return SpeechEngine::Result{{{offset, offset + 4, u"Words."_s}}, u"en"_s};
    };
    finder.start(talk, 60, 10);
    ASSERT_TRUE(ended());
    EXPECT_EQ(finder.phase(), Phase::idle);
    EXPECT_TRUE(finder.failure().isEmpty());
    EXPECT_TRUE(server.chatBodies().isEmpty());
}

// A 20-minute transcript read in three parts: the first answers, the second
// never does.
class ClipFinderJobPartsTest : public ClipFinderJobTest {
protected:
    QUrl twentyMinutes()
    {
        const QUrl long_ = video(u"Long.mp4"_s);
        // 240 lines of 5 s make 1200 s of transcript. The video itself lasts only 10 s, which does
        // no harm because a cached transcript is read without listening.
        ClipFinder::saveCache(lines(240), cacheOf(long_));
        server.answerChatsBy([](int index, const QByteArray&) {
            return index == 0 ? FakeModelServer::reply(answer({proposal(2, 6)})) : FakeModelServer::silence();
        });
        return long_;
    }
};

TEST_F(ClipFinderJobPartsTest, aStopDuringALaterPartKeepsTheClipsFound)
{
    const QUrl long_ = twentyMinutes();
    ClipFinderJob& finder = job();
    finder.start(long_, 60, 1200);
    ASSERT_TRUE(test::spinUntil([&] { return finder.detail() == u"Qwen is reading part 2 of 3…"_s; }));
    // The detail alone does not show that the second request is out. Waiting for its body on the
    // server makes the stop fall into a request that is under way.
    ASSERT_TRUE(test::spinUntil([&] { return server.chatBodies().size() == 2; }));
    finder.stop();
    ASSERT_TRUE(ended());
    // With a clip already found, a stop ends ready; with none it would end idle.
    EXPECT_EQ(finder.phase(), Phase::ready);
    EXPECT_EQ(finder.clips().size(), 1u);
    EXPECT_TRUE(finder.failure().isEmpty());
}

TEST_F(ClipFinderJobPartsTest, aLaterTimeOutFailsAndKeepsTheEarlierClips)
{
    const QUrl long_ = twentyMinutes();
    // The short limit covers a single chat: the first part answers within it, and the silent
    // second part runs into it.
    ClipFinderJob& finder = job({.chat = std::chrono::milliseconds(400)});
    finder.start(long_, 60, 1200);
    ASSERT_TRUE(ended());
    EXPECT_EQ(finder.phase(), Phase::failed);
    EXPECT_EQ(finder.failure(), OllamaClient::Failure::timedOut().message());
    EXPECT_EQ(finder.clips().size(), 1u);
    EXPECT_EQ(finder.segments().size(), 240u);
}

TEST_F(ClipFinderJobTest, aMissingModelFailsWithTheServersWords)
{
    const QUrl talk = video(u"Talk.mp4"_s);
    ClipFinder::saveCache(lines(12), cacheOf(talk));
    server.answerChatsBy([](int, const QByteArray&) {
        return FakeModelServer::error(u"model \"qwen3-vl:8b\" not found, try pulling it first"_s);
    });
    ClipFinderJob& finder = job();
    finder.start(talk, 60, 10);
    ASSERT_TRUE(ended());
    EXPECT_EQ(finder.phase(), Phase::failed);
    EXPECT_EQ(finder.failure(), OllamaClient::Failure::missingModel(u"qwen3-vl:8b"_s).message());
}

// A new start stops the run still going: its request is cancelled and it
// writes nothing more, so its late answer never reaches the new run's state.
TEST_F(ClipFinderJobTest, aNewStartSilencesTheRunBefore)
{
    const QUrl first = video(u"First.mp4"_s);
    const QUrl second = video(u"Second.mp4"_s);
    ClipFinder::saveCache(lines(12), cacheOf(first));
    ClipFinder::saveCache(lines(12), cacheOf(second));
    server.answerChatsBy([](int index, const QByteArray&) {
        if (index > 0)
            return FakeModelServer::reply(answer({proposal(1, 4)}));
        // The first run's answer trickles in over about a second.
        FakeModelServer::Answer late = FakeModelServer::reply(answer({proposal(7, 10)}));
        late.pace = std::chrono::milliseconds(4);
        return late;
    });
    ClipFinderJob& finder = job();
    finder.start(first, 60, 10);
    // The first request has to arrive before the second start, so that it is chat 0 and gets the
    // slow answer.
    ASSERT_TRUE(test::spinUntil([&] { return server.chatBodies().size() == 1; }));
    finder.start(second, 60, 10);
    ASSERT_TRUE(test::spinUntil([&] { return finder.phase() == Phase::ready; }));
    const size_t mark = seen.size();
    // The wait of 1.5 s outlasts the slow answer of about a second. No further change may be
    // recorded in that time.
    EXPECT_FALSE(test::spinUntil([&] { return seen.size() > mark; }, std::chrono::milliseconds(1500)));
    EXPECT_EQ(finder.phase(), Phase::ready);
    ASSERT_EQ(finder.clips().size(), 1u);
    EXPECT_EQ(finder.clips()[0].text.left(20), lines(12)[1].text.left(20));
}

TEST_F(ClipFinderJobTest, aRestartEmptiesTheClipsAtOnceAndKeepsThePhaseUntilItsFirstStep)
{
    const QUrl talk = video(u"Talk.mp4"_s);
    ClipFinder::saveCache(lines(12), cacheOf(talk));
    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::reply(answer({proposal(1, 4)})); });
    ClipFinderJob& finder = job();
    finder.start(talk, 60, 10);
    ASSERT_TRUE(ended());
    ASSERT_EQ(finder.clips().size(), 1u);
    ASSERT_FALSE(finder.detail().isEmpty());
    seen.clear();
    finder.start(talk, 60, 10);
    // These checks run before the event loop turns again, so they see what start does on its own:
    // it resets clips, detail and progress and leaves the phase as it was.
    EXPECT_TRUE(finder.clips().empty());
    EXPECT_TRUE(finder.detail().isEmpty()) << "the last run's words are not this one's";
    EXPECT_EQ(finder.progress(), 0);
    EXPECT_EQ(finder.phase(), Phase::ready);
    // The phase is still ready here, but ended does not return early, because the cleared list
    // holds no working phase until the new run reaches one.
    ASSERT_TRUE(ended());
    ASSERT_GE(seen.size(), 2u);
    // The first change comes from the reset itself, with the old phase and no clips. Reading
    // follows directly, as the transcript is cached.
    EXPECT_EQ(seen[0].phase, Phase::ready);
    EXPECT_EQ(seen[0].clips, 0u);
    EXPECT_EQ(seen[1].phase, Phase::reading);
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

// A real 20-minute video heard section by section: the clocks count up to
// its length, the stage never shows done, and the transcript read in parts
// is the one the cache now holds.
TEST_F(ClipFinderJobTest, aTwentyMinuteVideoIsHeardWholeThenRead)
{
    const QUrl long_ = longVideo(u"Long.mp4"_s, 1200);
    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::reply(answer({proposal(0, 1)})); });
    ClipFinderJob& finder = job();
    finder.start(long_, 60, 1200);
    ASSERT_TRUE(ended());
    EXPECT_EQ(finder.phase(), Phase::ready) << finder.failure().toStdString();
    // Seventeen calls over 1200 s come to about one for every 70 s of sound.
    EXPECT_GE(speech->calls, 17);
    std::vector<test::Seen> heard;
    for (const test::Seen& one : seen) {
        if (one.phase == Phase::transcribing)
            heard.push_back(one);
    }
    ASSERT_GE(heard.size(), 17u);
    for (size_t index = 1; index < heard.size(); ++index)
        EXPECT_GE(heard[index].progress, heard[index - 1].progress);
    EXPECT_EQ(heard.back().detail, u"Listening (on device)… 20:00 of 20:00"_s);
    // 1200 of 1200 s would be 1, but the listening stage is held at 0.99.
    EXPECT_DOUBLE_EQ(heard.back().progress, 0.99);
    EXPECT_EQ(ClipFinder::readCache(cacheOf(long_)), finder.segments());
    EXPECT_GE(server.chatBodies().size(), 2);
}

} // namespace
} // namespace tarnwick
