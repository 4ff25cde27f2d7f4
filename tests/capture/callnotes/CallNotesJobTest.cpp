/*
 * Runs the call notes job from sound or a cached transcript to finished notes, with a scripted
 * speech engine and a fake model server at its two ends. A test prepares the replies, starts the
 * job, spins the event loop until the run ends, then compares the job's final state, the states
 * recorded on the way and the request bodies the server received. The recorded states and the
 * engine's call count belong to the fixture and outlive a job, so tests with several runs reset
 * them or count from a remembered position. The later tests change the language of notes already
 * finished.
 */
#include "capture/callnotes/CallNotesJob.h"

#include "capture/callnotes/CallNotesJobFixture.h"
#include "capture/callnotes/CallNotesRequest.h"
#include "capture/transcripts/LongTranscriber.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::FakeModelServer;
using test::spinUntil;

class CallNotesJobTest : public test::CallNotesJobFixture {};

TEST_F(CallNotesJobTest, withoutASpeechEngineTheRunFailsAtOnceAndTouchesNothingElse)
{
    CallNotesJob& taker = job(false);
    int done = 0;
    // The transcript is already cached, so this run could do without hearing anything. It still
    // fails with no lines, which shows that a missing engine ends the run before the cache is of
    // any use.
    taker.start(std::nullopt, std::nullopt, cached(u"Call.wav"_s, segments(3)), 10, 0, u"auto"_s, [&] { ++done; });
    ASSERT_TRUE(ended());
    EXPECT_EQ(taker.phase(), Phase::failed);
    EXPECT_EQ(taker.failure(), SpeechEngine::Failure::noModel().message());
    EXPECT_TRUE(taker.lines().empty());
    EXPECT_EQ(taker.progress(), 0);
    EXPECT_EQ(taker.detail(), QString());
    for (const test::NotesSeen& one : seen)
        EXPECT_NE(one.phase, Phase::transcribing);
    EXPECT_TRUE(server.chatBodies().isEmpty());
    // The callback reports finished notes; a failed run ends without calling it.
    EXPECT_EQ(done, 0);
}

TEST_F(CallNotesJobTest, noSourceOrNothingHeardFailsWithTheNoSpeechSentenceAndCachesNothing)
{
    struct Case {
        bool withFile;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.withFile);
        // The engine answers, but with no segments. The case without a file never has any sound to
        // hear, and both must end in the same sentence.
        speaking->say = [](int, double) { return SpeechEngine::Result{{}, u"auto"_s}; };
        const std::optional<QUrl> file = c.withFile ? std::optional(sound(u"Quiet.wav"_s)) : std::nullopt;
        // Without this, ended() could take the states of the previous case as proof that the new
        // run had already worked.
        seen.clear();
        CallNotesJob& taker = job();
        taker.start(std::nullopt, std::nullopt, file, 10, 0, u"auto"_s, {});
        ASSERT_TRUE(ended());
        EXPECT_EQ(taker.phase(), Phase::failed);
        EXPECT_EQ(taker.failure(), LongTranscriber::Failure::noSpeech().message());
        if (file) {
            // A stored empty transcript would be found by the next run on this file and keep it
            // from being heard again.
            EXPECT_FALSE(QFile::exists(cacheOf(*file).toLocalFile()));
        }
        EXPECT_TRUE(server.chatBodies().isEmpty());
    }
}

// One track gives lines without speakers, its own times kept; both give
// "Me" and "Them" by time, the call's shifted and the microphone's echo of
// it dropped.
TEST_F(CallNotesJobTest, oneTrackHasNoSpeakersAndTwoAreMeAndThemWithoutTheEcho)
{
    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::reply(answer(notes(u"Shipping"_s))); });
    const QUrl mic = sound(u"mic.wav"_s);
    const QUrl system = sound(u"system.wav"_s);
    // The first stretch heard is the microphone's, the second the call's.
    speaking->say = [](int call, double offset) {
        // At offset 0 the microphone has the phrase at 1 to 3 s and the call at 0.5 to 2.5 s. With
        // the call's shift of 1 s its phrase lies at 1.5 to 3.5 s, overlapping the microphone's
        // equal words, which are therefore dropped as echo.
        if (call == 0)
            return SpeechEngine::Result{{{offset + 1, offset + 3, u"Okay, thank you very much."_s},
                                         {offset + 5, offset + 8, u"Let us ship on Friday then."_s}},
                                        u"en"_s};
        return SpeechEngine::Result{{{offset + 0.5, offset + 2.5, u"Okay, thank you very much."_s}}, u"en"_s};
    };
    using Line = CallNotes::Line;
    struct Case {
        std::optional<QUrl> mic;
        std::optional<QUrl> system;
        std::vector<Line> expected;
    };
    const std::vector<Case> cases{
        {mic, std::nullopt,
         {{1, 3, std::nullopt, u"Okay, thank you very much."_s}, {5, 8, std::nullopt, u"Let us ship on Friday then."_s}}},
        // Alone, the call's track is the first heard and keeps its own times.
        {std::nullopt, system,
         {{1, 3, std::nullopt, u"Okay, thank you very much."_s}, {5, 8, std::nullopt, u"Let us ship on Friday then."_s}}},
        {mic, system,
         {{1.5, 3.5, u"Them"_s, u"Okay, thank you very much."_s}, {5, 8, u"Me"_s, u"Let us ship on Friday then."_s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.front().speaker.value_or(u"none"_s).toStdString());
        // The script chooses its reply by this count, which survives the job. Starting at zero
        // makes the first track heard in each case get the two-line reply.
        speaking->calls = 0;
        seen.clear();
        CallNotesJob& taker = job();
        int done = 0;
        // The shift of 1 s is passed in the single-track cases too, where it must have no effect:
        // the call alone keeps 1 to 3 s instead of moving to 2 to 4 s.
        taker.start(c.mic, c.system, std::nullopt, 10, 1, u"auto"_s, [&] { ++done; });
        ASSERT_TRUE(ended());
        ASSERT_EQ(taker.phase(), Phase::ready) << taker.failure().toStdString();
        EXPECT_EQ(taker.lines(), c.expected);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(CallNotesJobTest, hearingNamesTheEngineAndEachSideAndFillsItsShareOfTheBar)
{
    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::reply(answer(notes(u"Plan"_s))); });
    const QUrl mic = sound(u"mic.wav"_s);
    const QUrl system = sound(u"system.wav"_s);
    struct Case {
        // The length told to the job, not that of the sound. Both tones last 10 s, so with 20 the
        // hearing stops halfway through each side's share; with 0 there is no total to show or
        // divide by.
        double duration;
        QString micDetail;    // the last while the microphone is heard
        QString callDetail;   // the last while the call is heard
        // Each side has half the bar: 10 of 20 s gives 0.5 × 0.5 = 0.25 for the microphone, and
        // 0.5 + 0.25 = 0.75 for the call.
        double micProgress;
        double callProgress;
    };
    for (const Case& c : {Case{20, u"PocketSphinx is listening to you… 0:10 of 0:20"_s,
                                u"PocketSphinx is listening to the call… 0:10 of 0:20"_s, 0.25, 0.75},
                          Case{0, u"PocketSphinx is listening to you…"_s, u"PocketSphinx is listening to the call…"_s,
                               0, 0}}) {
        SCOPED_TRACE(c.duration);
        seen.clear();
        CallNotesJob& taker = job();
        taker.start(mic, system, std::nullopt, c.duration, 0, u"auto"_s, {});
        ASSERT_TRUE(ended());
        std::vector<test::NotesSeen> mine;
        std::vector<test::NotesSeen> theirs;
        for (const test::NotesSeen& one : seen) {
            if (one.phase != Phase::transcribing)
                continue;
            // A recorded state holds no track, so the wording of the detail is what tells the two
            // sides apart.
            if (one.detail.contains(u"to you"_s))
                mine.push_back(one);
            if (one.detail.contains(u"to the call"_s))
                theirs.push_back(one);
        }
        ASSERT_FALSE(mine.empty());
        ASSERT_FALSE(theirs.empty());
        // The first state comes before anything has been heard, so it shows no times even when the
        // length is known.
        EXPECT_EQ(mine.front().detail, u"PocketSphinx is listening to you…"_s);
        EXPECT_EQ(mine.back().detail, c.micDetail);
        EXPECT_EQ(theirs.back().detail, c.callDetail);
        // The tone runs a few milliseconds past ten seconds.
        EXPECT_NEAR(mine.back().progress, c.micProgress, 1e-3);
        EXPECT_NEAR(theirs.back().progress, c.callProgress, 1e-3);
        for (const test::NotesSeen& one : seen) {
            if (one.phase == Phase::transcribing) {
                // The bar must not look full while hearing is under way, since the notes are still
                // to be made.
                EXPECT_LE(one.progress, 0.99);
            }
        }
    }
}

TEST_F(CallNotesJobTest, aCachedFileGoesStraightToTheNotesAndAHeardOneIsCached)
{
    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::reply(answer(notes(u"Budget"_s))); });
    // The file holds real sound as well, so a missed cache would show up as a call to the engine.
    const QUrl known = cached(u"Known.wav"_s, segments(4));
    CallNotesJob& taker = job();
    taker.start(std::nullopt, std::nullopt, known, 2, 0, u"auto"_s, {});
    ASSERT_TRUE(ended());
    EXPECT_EQ(taker.phase(), Phase::ready);
    EXPECT_EQ(speaking->calls, 0);
    EXPECT_EQ(taker.lines(), CallNotes::lines(segments(4)));
    // Looks through the recorded states, as a listening message shown for a moment would be gone
    // by the end.
    for (const test::NotesSeen& one : seen)
        EXPECT_FALSE(one.detail.contains(u"listening"_s)) << one.detail.toStdString();

    const QUrl fresh = sound(u"Fresh.wav"_s);
    seen.clear();
    CallNotesJob& again = job();
    again.start(std::nullopt, std::nullopt, fresh, 10, 0, u"auto"_s, {});
    ASSERT_TRUE(ended());
    EXPECT_EQ(again.phase(), Phase::ready);
    // The cached run left the count at zero, so any call counted here comes from the fresh file.
    EXPECT_GE(speaking->calls, 1);
    ASSERT_TRUE(ClipFinder::readCache(cacheOf(fresh)));
    // What was stored must give the same lines the notes were made from, so a later run from the
    // cache works on the same transcript.
    EXPECT_EQ(CallNotes::lines(*ClipFinder::readCache(cacheOf(fresh))), again.lines());
}

// What the model is sent, byte for byte where the order matters: the
// part's system text, the transcript rows, the answer lengths, the context
// by memory and the schema spliced in as written.
TEST_F(CallNotesJobTest, eachRequestCarriesItsPromptLengthsContextAndSchema)
{
    struct Case {
        const char* memory;
        int context;
    };
    for (const Case& c : {Case{"16", 12288}, Case{"8", 8192}}) {
        SCOPED_TRACE(c.memory);
        qputenv("VL_MEMORY_GB", c.memory);
        // A server for each case starts with no recorded requests, which lets the count below be
        // exactly one. Its address goes into the settings before the job is built.
        FakeModelServer own;
        Defaults::standard().set(QString::fromLatin1(OllamaClient::kBaseKey), own.base().toString());
        own.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::reply(answer(notes(u"Budget"_s))); });
        seen.clear();
        CallNotesJob& taker = job();
        taker.start(std::nullopt, std::nullopt, cached(u"Two.wav"_s, segments(2)), 2, 0, u"de"_s, {});
        ASSERT_TRUE(ended());
        ASSERT_EQ(own.chatBodies().size(), 1);
        const QByteArray body = own.chatBodies().front();
        // Compared as raw bytes, because parsing into a QJsonObject sorts the keys and would hide
        // a changed order in the schema.
        EXPECT_TRUE(body.contains(QByteArray("\"format\":") + CallNotes::notesSchema().toByteArray()))
            << body.toStdString();
        const QJsonObject options = bodyOf(body).value("options").toObject();
        // A request for notes from a transcript may use 1500 tokens; merging parts and translating
        // are given 1800 in the tests below.
        EXPECT_EQ(options.value("num_predict").toInt(), 1500);
        EXPECT_EQ(options.value("num_ctx").toInt(), c.context);
        const QString system = message(body, u"system"_s);
        EXPECT_TRUE(system.startsWith(u"You take notes of a conversation. Lines are \"[time] Speaker: text\"; the "
                                      u"speaker is Me (the person recording), Them (the other side of the call) or "
                                      u"missing. Write the notes in German, even if"_s))
            << system.toStdString();
        EXPECT_TRUE(system.endsWith(u"leave a list empty if there is nothing for it. Return only JSON."_s));
        EXPECT_EQ(system.count(u'\n'), 6);
        const QString user = message(body, u"user"_s);
        // Rows carry their start time and, with no known speaker, no name. Segments are 5 s apart,
        // so the second row begins at 0:05.
        EXPECT_TRUE(user.startsWith(u"Transcript:\n[0:00] We will send the contract by Friday and talk about the "
                                    u"budget 0.\n[0:05] We will"_s))
            << user.toStdString();
        // The language is asked for again next to the transcript, in German itself, although the
        // conversation is English.
        EXPECT_TRUE(user.contains(u"Schreibe alles auf Deutsch."_s)) << user.toStdString();
    }
}

TEST_F(CallNotesJobTest, partsShowTheirProgressAndSeveralAreMergedIntoOne)
{
    struct Case {
        int lines;
        // A part shows the middle of its step. One part gives 0.5 / 1 = 0.5; three parts and a
        // merge make four steps, so the parts show 0.5 / 4, 1.5 / 4 and 2.5 / 4. The merge changes
        // the detail and leaves the bar at 0.625.
        std::vector<double> progress;
        std::vector<QString> details;
        int chats;
    };
    const std::vector<Case> cases{
        {4, {0.5}, {u"Qwen is reading the conversation…"_s}, 1},
        // 200 lines of 5 s: parts from 0, 420 and 840 s.
        {200,
         {0.125, 0.375, 0.625, 0.625},
         {u"Qwen is reading part 1 of 3…"_s, u"Qwen is reading part 2 of 3…"_s, u"Qwen is reading part 3 of 3…"_s,
          u"Qwen is putting the parts together…"_s},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        FakeModelServer own;
        Defaults::standard().set(QString::fromLatin1(OllamaClient::kBaseKey), own.base().toString());
        // Replies are chosen by a phrase of the prompt, so the outcome tells whether the notes
        // came from a part or from the merge.
        own.answer(u"You take notes"_s, answer(notes(u"Part"_s)));
        own.answer(u"These are notes"_s, answer(notes(u"Whole"_s)));
        seen.clear();
        CallNotesJob& taker = job();
        taker.start(std::nullopt, std::nullopt, cached(u"Long.wav"_s, segments(c.lines)), 0, 0, u"auto"_s, {});
        ASSERT_TRUE(ended());
        ASSERT_EQ(taker.phase(), Phase::ready) << taker.failure().toStdString();
        std::vector<double> progress;
        std::vector<QString> details;
        for (const test::NotesSeen& one : seen) {
            // The job may signal a change that alters neither detail nor progress, so repeats in a
            // row are skipped, as is the full bar at the end. Both lists grow together, which is
            // why testing one for emptiness covers the back() of the other.
            if (one.phase == Phase::summarizing && one.detail.startsWith(u"Qwen"_s) && one.progress < 1
                && (details.empty() || details.back() != one.detail || progress.back() != one.progress)) {
                progress.push_back(one.progress);
                details.push_back(one.detail);
            }
        }
        EXPECT_EQ(progress, c.progress);
        EXPECT_EQ(details, c.details);
        EXPECT_EQ(own.chatBodies().size(), c.chats);
        EXPECT_EQ(taker.progress(), 1);
        // A single part needs no merge, and its notes stand as they are.
        EXPECT_EQ(taker.notes()->summary, c.chats == 1 ? u"Part"_s : u"Whole"_s);
        if (c.chats > 1) {
            // The merge needs the parts' answers, so it is the last request sent.
            const QByteArray merge = own.chatBodies().back();
            EXPECT_EQ(bodyOf(merge).value("options").toObject().value("num_predict").toInt(), 1800);
            EXPECT_TRUE(message(merge, u"user"_s).startsWith(u"Part 1:\n{"_s));
        }
    }
}

TEST_F(CallNotesJobTest, unusableAnswersFailTheRunOrFallBackToTheFirstPart)
{
    struct Case {
        QString part;   // every part's answer
        QString merge;
        bool fails;
    };
    // The first row is no JSON at all and the second is valid but has nothing in it; either way
    // there is nothing to merge and the run fails. In the third the parts are good and just the
    // merge has a summary of the wrong type, so the notes already won are used.
    const std::vector<Case> cases{
        {u"Sorry, I can't help with that."_s, answer(notes(u"Whole"_s)), true},
        {answer(CallNotes::Notes{}), answer(notes(u"Whole"_s)), true},
        {answer(notes(u"First"_s)), u"```json\n{\"summary\": 1}\n```"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part.toStdString());
        FakeModelServer own;
        Defaults::standard().set(QString::fromLatin1(OllamaClient::kBaseKey), own.base().toString());
        own.answer(u"You take notes"_s, c.part);
        own.answer(u"These are notes"_s, c.merge);
        seen.clear();
        CallNotesJob& taker = job();
        int done = 0;
        taker.start(std::nullopt, std::nullopt, cached(u"Long.wav"_s, segments(200)), 0, 0, u"auto"_s,
                    [&] { ++done; });
        ASSERT_TRUE(ended());
        if (c.fails) {
            EXPECT_EQ(taker.phase(), Phase::failed);
            EXPECT_EQ(taker.failure(), u"Qwen returned no usable notes. Try again."_s);
            EXPECT_FALSE(taker.notes());
            // The transcript outlives the failure, so the hearing is not lost with the notes.
            EXPECT_EQ(taker.lines().size(), 200u);
            EXPECT_EQ(done, 0);
        } else {
            ASSERT_EQ(taker.phase(), Phase::ready);
            // Three parts answered with one action item each. Equality with a single part's notes
            // shows that the fallback takes one part instead of joining the three.
            EXPECT_EQ(taker.notes(), notes(u"First"_s));
            EXPECT_EQ(done, 1);
        }
    }
}

TEST_F(CallNotesJobTest, aStopWhileHearingEndsIdleAndWhileReadingReadyWithTheTranscript)
{
    // Hearing: stopped as soon as the engine is first asked.
    {
        CallNotesJob& taker = job();
        // The stop comes from inside the engine's call, which still returns a line afterwards.
        // That late line must be discarded, as the empty transcript below shows.
        speaking->say = [&taker](int, double offset) {
            taker.cancel();
            return SpeechEngine::Result{{{offset, offset + 2, u"Hello there."_s}}, u"en"_s};
        };
        int done = 0;
        taker.start(std::nullopt, std::nullopt, sound(u"Stop.wav"_s), 10, 0, u"auto"_s, [&] { ++done; });
        ASSERT_TRUE(ended());
        // With no transcript yet there is nothing to show, so the job goes back to idle instead of
        // ready.
        EXPECT_EQ(taker.phase(), Phase::idle);
        EXPECT_EQ(taker.failure(), QString());
        EXPECT_TRUE(taker.lines().empty());
        EXPECT_EQ(done, 0);
        EXPECT_TRUE(server.chatBodies().isEmpty());
    }
    // Reading: the model never answers until the stop.
    {
        server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::silence(); });
        seen.clear();
        CallNotesJob& taker = job();
        int done = 0;
        taker.start(std::nullopt, std::nullopt, cached(u"Wait.wav"_s, segments(3)), 2, 0, u"auto"_s, [&] { ++done; });
        // Waits for the request to arrive, so the stop surely falls into the reading phase. The
        // run would not end by itself.
        ASSERT_TRUE(spinUntil([&] { return server.chatBodies().size() == 1; }));
        taker.cancel();
        ASSERT_TRUE(spinUntil([&] { return !taker.works(); }));
        EXPECT_EQ(taker.phase(), Phase::ready);
        EXPECT_EQ(taker.lines().size(), 3u);
        // Ready therefore does not promise notes: after such a stop there is a transcript alone,
        // and a reader has to test notes() before using it.
        EXPECT_FALSE(taker.notes());
        EXPECT_EQ(done, 0);
    }
}

TEST_F(CallNotesJobTest, aModelServerFailureFailsWithItsSentenceKeepingTheTranscript)
{
    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::error(u"model 'qwen3-vl:8b' not found"_s); });
    CallNotesJob& taker = job();
    taker.start(std::nullopt, std::nullopt, cached(u"Call.wav"_s, segments(3)), 2, 0, u"auto"_s, {});
    ASSERT_TRUE(ended());
    // The lines existed before the model was asked, so they survive, unlike in a run that fails
    // for want of an engine.
    EXPECT_EQ(taker.phase(), Phase::failed);
    EXPECT_TRUE(taker.failure().startsWith(u"The model "_s)) << taker.failure().toStdString();
    EXPECT_EQ(taker.lines().size(), 3u);
}

// A second start while the first still waits for the model: the first's
// request is given up and nothing it would still say reaches the job.
TEST_F(CallNotesJobTest, aNewStartStopsTheRunBeforeWhichNeverWritesTheJobAgain)
{
    // Request 0 belongs to the first run and hangs; later ones are answered. The order holds
    // because the second start waits until the first request has arrived.
    server.answerChatsBy([](int index, const QByteArray&) {
        return index == 0 ? FakeModelServer::silence() : FakeModelServer::reply(answer(notes(u"Second"_s)));
    });
    CallNotesJob& taker = job();
    int first = 0;
    int second = 0;
    taker.start(std::nullopt, std::nullopt, cached(u"One.wav"_s, segments(3)), 2, 0, u"auto"_s, [&] { ++first; });
    ASSERT_TRUE(spinUntil([&] { return server.chatBodies().size() == 1; }));
    taker.start(std::nullopt, std::nullopt, cached(u"Two.wav"_s, segments(5)), 2, 0, u"auto"_s, [&] { ++second; });
    ASSERT_TRUE(spinUntil([&] { return second == 1; }));
    // Time for a late word from the first run, were it still listened to.
    spinUntil([] { return false; }, std::chrono::milliseconds(300));
    // A replaced run ends silently: its callback is dropped, and the five lines below, not three,
    // show whose transcript the job holds.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(taker.phase(), Phase::ready);
    EXPECT_EQ(taker.lines().size(), 5u);
    EXPECT_EQ(taker.notes()->summary, u"Second"_s);
}

// A start while the run before is still hearing a long file: the older
// run's hearing ends after the stretch under way, and its stop does not
// reach the job, which goes on with the newer run.
TEST_F(CallNotesJobTest, aNewStartRaisesTheOlderRunsFlagAndItsStopStaysItsOwn)
{
    // Without an answer the newer run stays in its summarizing phase, so a stop leaking over from
    // the older run would be visible as a changed phase.
    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::silence(); });
    const QUrl later = cached(u"Later.wav"_s, segments(4));
    CallNotesJob& taker = job();
    // Starts the second run from within the first one's engine call, so the older run is certainly
    // in the middle of hearing. Its own line is still returned and must not reach the job.
    speaking->say = [&taker, later](int call, double offset) {
        if (call == 0)
            taker.start(std::nullopt, std::nullopt, later, 2, 0, u"auto"_s, {});
        return SpeechEngine::Result{{{offset, offset + 2, u"Hello there."_s}}, u"en"_s};
    };
    taker.start(std::nullopt, std::nullopt, sound(u"Long.wav"_s, 150), 150, 0, u"auto"_s, {});
    ASSERT_TRUE(spinUntil([&] { return server.chatBodies().size() == 1; }));
    spinUntil([] { return false; }, std::chrono::milliseconds(500));
    // The newer run has a cached transcript and does not need the engine, so a second call could
    // come just from the older run going on with its long sound.
    EXPECT_EQ(speaking->calls, 1);
    EXPECT_EQ(taker.phase(), Phase::summarizing);
    EXPECT_EQ(taker.lines(), CallNotes::lines(segments(4)));
    // The model stays silent, so the waiting run has to be stopped before the fixture is torn
    // down.
    taker.cancel();
}

// Adds a finished run as the starting point for changing the language, which needs a transcript
// and notes already in place.
class CallNotesLanguageChangeTest : public test::CallNotesJobFixture {
protected:
    // A finished run over an English transcript, its notes `English`.
    CallNotesJob& finished(const std::vector<ClipFinder::Segment>& heard = segments(3))
    {
        // Two action items, so that a translation with one missing can be told from a complete
        // one.
        server.answer(u"You take notes"_s, answer(notes(u"English"_s, 2)));
        CallNotesJob& made = job();
        made.start(std::nullopt, std::nullopt, cached(u"Call.wav"_s, heard), 2, 0, u"auto"_s, {});
        // EXPECT instead of ASSERT, since this method returns a reference and ASSERT works in void
        // functions alone. The calling test goes on even after a failure here.
        EXPECT_TRUE(ended());
        EXPECT_EQ(made.phase(), Phase::ready);
        return made;
    }
};

TEST_F(CallNotesLanguageChangeTest, nothingHappensWhileTheJobWorksOrWithoutATranscript)
{
    CallNotesJob& fresh = job();
    int done = 0;
    // A job that has not run has nothing to translate, so the request is dropped entirely: the
    // language stays "auto" and the callback is not kept for later.
    fresh.setLanguage(u"de"_s, [&] { ++done; });
    EXPECT_EQ(fresh.phase(), Phase::idle);
    EXPECT_EQ(fresh.notesLanguage(), u"auto"_s);

    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::silence(); });
    fresh.start(std::nullopt, std::nullopt, cached(u"Call.wav"_s, segments(3)), 2, 0, u"auto"_s, {});
    ASSERT_TRUE(spinUntil([&] { return server.chatBodies().size() == 1; }));
    // A change during work is ignored, not queued. The wait that follows gives a second request
    // time to show up if one were sent.
    fresh.setLanguage(u"de"_s, [&] { ++done; });
    spinUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(server.chatBodies().size(), 1);
    EXPECT_EQ(fresh.phase(), Phase::summarizing);
    EXPECT_EQ(done, 0);
    fresh.cancel();
}

TEST_F(CallNotesLanguageChangeTest, aTranslationIsKeptAndSwitchingBackIsInstant)
{
    CallNotesJob& taker = finished();
    // The language was left at "auto" and was told from the transcript, which is what lets "auto"
    // and "en" lead to the same notes further down.
    ASSERT_EQ(taker.spoken(), u"en"_s);
    CallNotes::Notes german = notes(u"Deutsch"_s, 2);
    german.actionItems[0].who = u"Ich"_s;  // the model translated the speaker
    server.answer(u"You translate"_s, answer(german));
    int done = 0;
    // The first run's states are already recorded and would satisfy ended() at once, so the wait
    // looks at those from this position on.
    const size_t from = seen.size();
    taker.setLanguage(u"de"_s, [&] { ++done; });
    ASSERT_TRUE(endedAfter(from));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(taker.notes()->summary, u"Deutsch"_s);
    // Speaker names are fixed labels, not text to translate, so the translated "Ich" has to come
    // back as the original's "Me".
    EXPECT_EQ(taker.notes()->actionItems[0].who, u"Me"_s);
    EXPECT_EQ(taker.notesLanguage(), u"de"_s);
    EXPECT_EQ(taker.progress(), 1);
    // The first notes and their language stay beside the translation, which makes the way back
    // possible without asking the model.
    EXPECT_EQ(taker.original()->second, u"en"_s);
    const QByteArray translation = server.chatBodies().back();
    EXPECT_TRUE(message(translation, u"user"_s).startsWith(u"Notes:\n{"_s));
    EXPECT_EQ(bodyOf(translation).value("options").toObject().value("num_predict").toInt(), 1800);
    const auto translating = std::find_if(seen.begin() + qsizetype(from), seen.end(), [](const test::NotesSeen& one) {
        return one.phase == Phase::summarizing;
    });
    ASSERT_NE(translating, seen.end());
    EXPECT_EQ(translating->detail, u"Qwen is translating the notes…"_s);
    EXPECT_EQ(translating->progress, 0.5);

    // Back to the notes in the call's own language, then to German again:
    // no request either time.
    const qsizetype chats = server.chatBodies().size();
    // The callback has run by the time setLanguage returns, so there is no waiting here. The code
    // asked for is what notesLanguage reports, even where "auto" and "en" show the same notes.
    for (const QString& code : {u"auto"_s, u"en"_s, u"de"_s}) {
        done = 0;
        taker.setLanguage(code, [&] { ++done; });
        EXPECT_EQ(done, 1);
        EXPECT_EQ(taker.notesLanguage(), code);
        EXPECT_EQ(taker.notes()->summary, code == u"de" ? u"Deutsch"_s : u"English"_s);
    }
    EXPECT_EQ(server.chatBodies().size(), chats);
    EXPECT_EQ(taker.phase(), Phase::ready);
}

TEST_F(CallNotesLanguageChangeTest, aTranslationOfAnotherShapeIsRetakenFromTheTranscript)
{
    CallNotesJob& taker = finished();
    // The original has two action items, so a translation with one cannot be matched to it and is
    // refused; the German notes are then made from the transcript.
    server.answer(u"You translate"_s, answer(notes(u"Kurz"_s, 1)));  // one action item short
    server.answer(u"You take notes"_s, answer(notes(u"Neu"_s, 2)));
    const size_t from = seen.size();
    taker.setLanguage(u"de"_s, {});
    ASSERT_TRUE(endedAfter(from));
    EXPECT_EQ(taker.phase(), Phase::ready);
    EXPECT_EQ(taker.notes()->summary, u"Neu"_s);
    // Retaken notes are kept under their language just as a translation is, while the original
    // stays English.
    EXPECT_EQ(taker.byLanguage().at(u"de"_s).summary, u"Neu"_s);
    EXPECT_EQ(taker.original()->first.summary, u"English"_s);
    // At least three requests: the first notes, the refused translation and the retake, which is
    // the last.
    ASSERT_GE(server.chatBodies().size(), 3);
    EXPECT_TRUE(message(server.chatBodies().back(), u"system"_s).contains(u"Write the notes in German"_s));
}

TEST_F(CallNotesLanguageChangeTest, autoAfterAnUndetectedLanguageIsRetakenNotTranslated)
{
    // Too little to tell the language by.
    server.answer(u"You take notes"_s, answer(notes(u"Deutsch"_s)));
    CallNotesJob& taker = job();
    taker.start(std::nullopt, std::nullopt, cached(u"Hi.wav"_s, {{0, 1, u"Hi."_s}}), 1, 0, u"de"_s, {});
    ASSERT_TRUE(ended());
    ASSERT_EQ(taker.phase(), Phase::ready);
    // The notes are German by request, but the spoken language is unknown, so it cannot be said
    // whether they already match "auto", nor which language to translate into.
    ASSERT_FALSE(taker.spoken());
    server.answer(u"You take notes"_s, answer(notes(u"Same"_s)));
    const size_t from = seen.size();
    int done = 0;
    taker.setLanguage(u"auto"_s, [&] { ++done; });
    ASSERT_TRUE(endedAfter(from));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(taker.notes()->summary, u"Same"_s);
    // Two requests in total, the first notes and the retake, so no translation was tried in
    // between.
    ASSERT_EQ(server.chatBodies().size(), 2);
    EXPECT_TRUE(message(server.chatBodies().back(), u"system"_s)
                    .contains(u"Write in the language of the conversation."_s));
}

TEST_F(CallNotesLanguageChangeTest, aStopDuringTheChangeKeepsTheOldNotesReady)
{
    CallNotesJob& taker = finished();
    // Set after the finished run, which needed a real answer; from here on the model stays silent
    // and the change hangs until the stop.
    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::silence(); });
    int done = 0;
    const qsizetype chats = server.chatBodies().size();
    taker.setLanguage(u"fr"_s, [&] { ++done; });
    ASSERT_TRUE(spinUntil([&] { return server.chatBodies().size() == chats + 1; }));
    EXPECT_EQ(taker.phase(), Phase::summarizing);
    taker.cancel();
    ASSERT_TRUE(spinUntil([&] { return !taker.works(); }));
    EXPECT_EQ(taker.phase(), Phase::ready);
    // The old notes give way when new ones arrive, not when the change begins, so a stop finds
    // them untouched.
    EXPECT_EQ(taker.notes()->summary, u"English"_s);
    EXPECT_EQ(done, 0);
}

} // namespace
} // namespace tarnwick
