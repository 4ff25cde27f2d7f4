/*
 * Tests how the clip finder job reads a transcript with the model: how it is split into
 * overlapping parts, what a request holds, and how the answers become clips or a sentence saying
 * why there are none. The helper read stores a transcript in the cache, scripts the server's
 * replies and runs a job to its end, so no test here listens to sound. Tests then look at the
 * request bodies kept by the server and at the states recorded by the fixture.
 */
#include "capture/clips/ClipReading.h"

#include "capture/clips/ClipFinderFixture.h"
#include "capture/transcripts/ClipPrompts.h"

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::FakeModelServer;

class ClipReadingTest : public test::ClipFinderFixture {
protected:
    // A run on a cached transcript of `count` five-second lines, chat
    // number i answered with `replies`[i] (the last one repeating).
    ClipFinderJob& read(int count, const QStringList& replies, double maxSeconds = 60)
    {
        // Call it with at least one reply, since the index is capped at the last one. On a second
        // call in one test, clear seen first, or ended may return before the new run has worked.
        // The job returned lasts only until the next one is made, which replaces it.
        const QUrl talk = video(u"Talk %1.mp4"_s.arg(count));
        ClipFinder::saveCache(lines(count), cacheOf(talk));
        server.answerChatsBy([replies](int index, const QByteArray&) {
            return FakeModelServer::reply(replies.at(std::min<qsizetype>(index, replies.size() - 1)));
        });
        ClipFinderJob& finder = job();
        finder.start(talk, maxSeconds, count * 5);
        EXPECT_TRUE(ended());
        return finder;
    }

    // The progress shown with each part's detail.
    std::vector<std::pair<QString, double>> partsShown() const
    {
        std::vector<std::pair<QString, double>> shown;
        for (const test::Seen& one : seen) {
            // A detail can be recorded several times in a row. Only its first state is kept, so
            // the number is the progress at the moment the part was first shown.
            if (one.detail.startsWith(u"Qwen is reading"_s) && (shown.empty() || shown.back().first != one.detail))
                shown.emplace_back(one.detail, one.progress);
        }
        return shown;
    }
};

TEST_F(ClipReadingTest, aShortTranscriptIsReadInOneRequest)
{
    ClipFinderJob& finder = read(12, {answer({proposal(1, 4)})});
    EXPECT_EQ(finder.phase(), Phase::ready);
    EXPECT_EQ(server.chatBodies().size(), 1);
    // A part is shown at the middle of its share of the bar: part i of n stands at (i − 0.5) / n,
    // which is 0.5 for one part and 1/6, 3/6 and 5/6 for three.
    const std::vector<std::pair<QString, double>> expected{{u"Qwen is reading part 1 of 1…"_s, 0.5}};
    EXPECT_EQ(partsShown(), expected);
    EXPECT_EQ(finder.progress(), 1);
}

// 240 lines of 5 s: parts of 480 s, each next one beginning with the lines
// of the last 60 s of the one before, numbered in the whole transcript.
TEST_F(ClipReadingTest, twentyMinutesAreReadInThreeOverlappingPartsNumberedOn)
{
    read(240, {answer({proposal(1, 4)})});
    const std::vector<std::pair<QString, double>> expected{{u"Qwen is reading part 1 of 3…"_s, 1.0 / 6},
                                                           {u"Qwen is reading part 2 of 3…"_s, 3.0 / 6},
                                                           {u"Qwen is reading part 3 of 3…"_s, 5.0 / 6}};
    EXPECT_EQ(partsShown(), expected);
    const QList<QByteArray> bodies = server.chatBodies();
    ASSERT_EQ(bodies.size(), 3);
    const QStringList openings{u"Transcript, part 1 of 3:\nL0 [0:00] Here is sentence 0 "_s,
                               u"Transcript, part 2 of 3:\nL84 [7:00] Here is sentence 84 "_s,
                               u"Transcript, part 3 of 3:\nL168 [14:00] Here is sentence 168 "_s};
    const QStringList endings{u"\nL95 [7:55] Here is sentence 95 about shipping software fast."_s,
                              u"\nL179 [14:55] Here is sentence 179 about shipping software fast."_s,
                              u"\nL239 [19:55] Here is sentence 239 about shipping software fast."_s};
    for (int index = 0; index < 3; ++index) {
        const QString user = userText(bodies[index]);
        EXPECT_TRUE(user.startsWith(openings[index])) << user.left(80).toStdString();
        // The title request must follow the expected last line directly, which shows that the part
        // ends there and holds no further lines.
        EXPECT_TRUE(user.contains(endings[index] + u"\n\nWrite title in English"_s)) << user.right(200).toStdString();
    }
}

// The schema goes out as its own bytes; the rest of the request is the
// model's chat for the machine's memory.
TEST_F(ClipReadingTest, theRequestCarriesTheSchemaByteForByte)
{
    struct Case {
        const char* memory;
        QString model;
        int context;
        QString keepAlive;
    };
    for (const Case& c : {Case{"16", u"qwen3-vl:8b"_s, 12288, u"15m"_s}, Case{"8", u"qwen3-vl:4b"_s, 8192, u"3m"_s}}) {
        SCOPED_TRACE(c.memory);
        // The memory setting decides the model, the context size and how long the model stays
        // loaded. It must be in place before the run starts.
        qputenv("VL_MEMORY_GB", c.memory);
        // The server keeps the bodies of earlier rounds, so the new request is counted from here.
        const qsizetype before = server.chatBodies().size();
        seen.clear();
        read(12, {answer({proposal(1, 4)})}, 120);
        ASSERT_EQ(server.chatBodies().size(), before + 1);
        QByteArray body = server.chatBodies().last();
        const QByteArray schema = ClipFinder::answerSchema().toByteArray();
        ASSERT_EQ(schema.size(), 493);
        // The schema is looked for in the raw bytes because parsing would hide a change:
        // QJsonObject keeps its keys sorted, not in the order they were sent.
        ASSERT_EQ(body.count("\"format\":" + schema), 1);
        // An empty object in its place keeps the body valid JSON for the checks on the other
        // fields.
        body.replace("\"format\":" + schema, "\"format\":{}");
        const QJsonObject request = QJsonDocument::fromJson(body).object();
        EXPECT_EQ(request.value("model").toString(), c.model);
        EXPECT_EQ(request.value("stream"), QJsonValue(false));
        EXPECT_EQ(request.value("think"), QJsonValue(false));
        EXPECT_EQ(request.value("keep_alive").toString(), c.keepAlive);
        const QJsonObject options = request.value("options").toObject();
        EXPECT_EQ(options.value("num_ctx").toInt(), c.context);
        EXPECT_EQ(options.value("num_predict").toInt(), 1200);
        EXPECT_EQ(options.value("temperature").toDouble(-1), 0);
        const QJsonArray messages = request.value("messages").toArray();
        ASSERT_GE(messages.size(), 2);
        EXPECT_EQ(messages[0].toObject().value("content").toString(), ClipFinder::prompt(120));
    }
}

TEST_F(ClipReadingTest, aCzechTranscriptAsksForCzechTitles)
{
    const QUrl talk = video(u"Rozhovor.mp4"_s);
    std::vector<ClipFinder::Segment> czech;
    for (int index = 0; index < 12; ++index)
        czech.push_back({index * 5.0, index * 5.0 + 4.8,
                         u"Tohle je věta číslo %1 o tom, jak rychle jsme vydali nový software a co nás to naučilo."_s
                             .arg(index)});
    ClipFinder::saveCache(czech, cacheOf(talk));
    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::reply(answer({proposal(1, 4)})); });
    ClipFinderJob& finder = job();
    finder.start(talk, 60, 60);
    ASSERT_TRUE(ended());
    ASSERT_EQ(server.chatBodies().size(), 1);
    // The request must end with the Czech wording. The transcript's own text is in Czech, and the
    // test sets no language anywhere else.
    EXPECT_TRUE(userText(server.chatBodies()[0])
                    .endsWith(u"\n\nWrite title in Czech; hook must be quoted exactly as in the transcript. "
                              u"Piš všechno česky."_s));
}

TEST_F(ClipReadingTest, aFencedAnswerIsReadLikeABareOne)
{
    // The code fence and its language word are put around the JSON here, and the clip inside must
    // still be found.
    ClipFinderJob& finder = read(12, {u"```json\n"_s + answer({proposal(1, 4)}) + u"\n```"_s});
    EXPECT_EQ(finder.phase(), Phase::ready);
    EXPECT_EQ(finder.clips().size(), 1u);
}

// Every part read and nothing kept: the sentence tells a model that never
// answered readably from proposals that matched nothing and from no passage
// of the length.
TEST_F(ClipReadingTest, nothingKeptSaysWhy)
{
    const QString empty = answer({});
    QList<QJsonObject> outside;
    for (int line = 500; line < 505; ++line)
        outside.append(proposal(line, line + 2));
    // Plain prose without any JSON stands for an answer that cannot be read.
    const QString prose = u"Here are the best moments of the talk: the opening and the ending."_s;
    struct Case {
        int lines;
        QStringList replies;
        double maxSeconds;
        QString message;
    };
    const QString unreadable = u"Qwen (qwen3-vl:8b) answered in a form Tarnwick can’t read. Try again, or pick a "
                               u"larger model in Settings ▸ AI Agent."_s;
    // The shortest length named is a quarter of the longest: 60 s gives 15 s, 120 s gives 30 s and
    // 300 s gives 75 s, written 1:15. The wording of the range changes with its size, from seconds
    // alone to minutes and then to clock times.
    const std::vector<Case> cases{
        {12, {empty}, 60, u"Qwen found no parts of 15–60 s that work on their own. Try another clip length."_s},
        {12, {empty}, 120, u"Qwen found no parts of 30 s – 2 min that work on their own. Try another clip length."_s},
        {12, {empty}, 300, u"Qwen found no parts of 1:15 – 5:00 that work on their own. Try another clip length."_s},
        {12, {answer(outside)}, 60,
         u"Qwen (qwen3-vl:8b) suggested 5 parts, but none matched the transcript. Try again, or pick a larger model "
         u"in Settings ▸ AI Agent."_s},
        {12, {prose}, 60, unreadable},
        {240, {prose}, 60, unreadable},
        // One readable empty list among unreadable answers: no passage found.
        {240, {prose, empty, prose}, 60,
         u"Qwen found no parts of 15–60 s that work on their own. Try another clip length."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Without this, ended could take the reading of an earlier case for this one and return
        // too soon.
        seen.clear();
        ClipFinderJob& finder = read(c.lines, c.replies, c.maxSeconds);
        EXPECT_EQ(finder.phase(), Phase::failed);
        EXPECT_EQ(finder.failure(), c.message);
        // Progress reaches 1 even though the run fails, since all parts were read.
        EXPECT_EQ(finder.progress(), 1);
    }
}

TEST_F(ClipReadingTest, aPassageOfferedByTwoPartsIsListedOnceAtItsBest)
{
    ClipFinderJob& finder =
        read(240, {answer({proposal(86, 90, 4)}), answer({proposal(86, 90, 9)}), answer({})});
    EXPECT_EQ(finder.phase(), Phase::ready);
    ASSERT_EQ(finder.clips().size(), 1u);
    EXPECT_EQ(finder.clips()[0].scores.hook, 9);
}

TEST_F(ClipReadingTest, aStopDuringTheFirstRequestEndsIdle)
{
    const QUrl talk = video(u"Talk.mp4"_s);
    ClipFinder::saveCache(lines(12), cacheOf(talk));
    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::silence(); });
    ClipFinderJob& finder = job();
    finder.start(talk, 60, 60);
    // Stopping only after the body has arrived makes sure that a request is really waiting for its
    // answer.
    ASSERT_TRUE(test::spinUntil([&] { return server.chatBodies().size() == 1; }));
    finder.stop();
    ASSERT_TRUE(ended());
    // No part had answered and there is no clip to keep, so the job goes back to idle and gives no
    // message.
    EXPECT_EQ(finder.phase(), Phase::idle);
    EXPECT_TRUE(finder.failure().isEmpty());
}

} // namespace
} // namespace tarnwick
