/*
 * Exercises the step that finds the best clips of a video and saves them, from the choice among
 * scored clips down to the files on disk. The fixture's find runs the whole step to its end
 * against a scripted model server and collects the progress lines, which some tests also use as
 * the moment to cancel. A cached transcript lets a run skip listening and go straight to the
 * model. Settings put in the standard store stay there through the rounds of one test, so the
 * order of cases can matter.
 */
#include "capture/clips/BestClips.h"

#include "capture/clips/ClipFinderFixture.h"
#include "capture/transcripts/ClipPrompts.h"
#include "capture/transcripts/LongTranscriber.h"
#include "core/jobs/CancelFlag.h"
#include "support/RunTask.h"

#include <QDir>
#include <QFileInfo>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::FakeModelServer;
using Result = Agent::StepResult<QList<QUrl>>;

ClipFinder::Clip scored(qint64 virality, double start)
{
    ClipFinder::Clip clip;
    clip.start = start;
    clip.end = start + 20;
    clip.virality = virality;
    return clip;
}

std::vector<double> startsOf(const std::vector<ClipFinder::Clip>& clips)
{
    std::vector<double> starts;
    for (const ClipFinder::Clip& clip : clips)
        starts.push_back(clip.start);
    return starts;
}

// A count of 0 means that no number was asked for. The cases place the viral limit above 55 and no
// higher than 64: 64 is kept as viral, while 55 leads a list in which nothing is viral and the
// best three are taken.
TEST(BestClipsAgentChoice, keepsTheCountAskedElseTheViralElseTheBestThree)
{
    struct Case {
        std::vector<qint64> viralities;
        int count;
        std::vector<double> starts;  // of the clips kept, in order
    };
    const std::vector<Case> cases{
        {{30, 90, 20, 50, 10}, 2, {100, 300}},  // the two best, whatever their score
        {{72, 64, 41}, 0, {0, 100}},            // the viral ones
        {{55, 50, 48, 30}, 0, {0, 100, 200}},   // none viral: the best three
        {{40, 70, 70}, 0, {100, 200}},          // equal ones keep the finder's order
        {{40, 20}, 5, {0, 100}},                // fewer than asked: all
        {{}, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<ClipFinder::Clip> clips;
        // Starts lie 100 s apart, so a start names the clip's place in the list: 300 in the first
        // case is the fourth clip, with virality 50.
        for (size_t index = 0; index < c.viralities.size(); ++index)
            clips.push_back(scored(c.viralities[index], double(index) * 100));
        EXPECT_EQ(startsOf(BestClips::chosen(clips, c.count)), c.starts) << c.count;
    }
}

class BestClipsAgentTest : public test::ClipFinderFixture {
protected:
    struct Call {
        // Only a starting value, replaced once the task has run to its end.
        Result result = Result::failed({});
        QStringList progress;
    };

    Call find(const QUrl& video, int count, double maxSeconds, std::shared_ptr<CancelFlag> cancel = nullptr,
              std::function<void(const QString&)> onProgress = {})
    {
        Call call;
        // The lambda holds call by reference, which works because runTask returns only with the
        // task's result. The line is stored before onProgress sees it, so a line that triggers a
        // cancel is still on record.
        const std::function<void(QString)> progress = [&call, onProgress](QString line) {
            call.progress.append(line);
            if (onProgress)
                onProgress(line);
        };
        call.result = test::runTask(BestClips::findAndSave(
            video, count, maxSeconds, progress, cancel, ClipFinderJob::Speech{speech, u"on device"_s},
            BestClips::Pacing{std::chrono::milliseconds(40), std::chrono::milliseconds(30),
                              std::chrono::milliseconds(1500)}));
        return call;
    }

    // A 10 s video whose transcript is cached: two passages to cut.
    QUrl cachedTalk(const QString& name = u"Talk.mp4"_s)
    {
        const QUrl talk = video(name);
        std::vector<ClipFinder::Segment> said;
        for (int index = 0; index < 5; ++index)
            said.push_back({index * 2.0, index * 2.0 + 1.9, u"Why did we ship %1 features in a week?"_s.arg(index)});
        ClipFinder::saveCache(said, cacheOf(talk));
        server.answerChatsBy([](int, const QByteArray&) {
            // Trickled over about half a second, so that a look falls while
            // the model reads.
            FakeModelServer::Answer reply =
                FakeModelServer::reply(answer({proposal(0, 1, 9, u"First"_s), proposal(3, 4, 3, u"Second"_s)}));
            reply.pace = std::chrono::milliseconds(2);
            return reply;
        });
        return talk;
    }

    QString systemText() const
    {
        // Needs at least one chat to have reached the server, since last() on an empty list is not
        // allowed. The system text is the first message of the latest request.
        const QJsonArray messages =
            QJsonDocument::fromJson(server.chatBodies().last()).object().value("messages").toArray();
        return messages[0].toObject().value("content").toString();
    }
};

TEST(BestClipsAgentChoice, onlyTheExactWordExactReEncodes)
{
    test::TempHome home;
    Defaults defaults(home.path() + u"/defaults.json"_s);
    const QString key = QString::fromLatin1(BestClips::kSplitModeKey);
    EXPECT_FALSE(BestClips::exactSplit(defaults));
    struct Case {
        QVariant stored;
        bool exact;
    };
    // The stored value must match in letter case and spacing, and a number or a boolean does not
    // count as a yes.
    for (const Case& c : {Case{u"exact"_s, true}, Case{u"Exact"_s, false}, Case{u"keepQuality"_s, false},
                          Case{u" exact"_s, false}, Case{1, false}, Case{true, false}}) {
        defaults.set(key, c.stored);
        EXPECT_EQ(BestClips::exactSplit(defaults), c.exact) << c.stored.toString().toStdString();
    }
}

TEST_F(BestClipsAgentTest, theLongestClipIsTheAskedOrStoredLengthHeldWithinRange)
{
    struct Case {
        double asked;
        QVariant stored;
        double used;
    };
    // An asked length wins over the stored one and 0 falls back to it, then to 60 s when the
    // stored value is absent or no number. Either is held to 15–300 s: 500 becomes 300, 10 becomes
    // 15 and a stored 1000 becomes 300.
    for (const Case& c : {Case{500, {}, 300}, Case{10, {}, 15}, Case{0, {}, 60}, Case{0, 120.0, 120},
                          Case{0, 1000, 300}, Case{45, 120.0, 45}, Case{0, u"long"_s, 60}}) {
        SCOPED_TRACE(c.asked);
        // A case without a stored value has to remove the key, or it would run with the length an
        // earlier round left behind.
        if (c.stored.isValid())
            Defaults::standard().set(QString::fromLatin1(BestClips::kMaxSecondsKey), c.stored);
        else
            Defaults::standard().remove(QString::fromLatin1(BestClips::kMaxSecondsKey));
        const Call call = find(cachedTalk(), 1, c.asked);
        ASSERT_TRUE(call.result.value()) << call.result.failure()->toStdString();
        // The system prompt is built from the longest length, so comparing it shows which length
        // the run really used.
        EXPECT_EQ(systemText(), ClipFinder::prompt(c.used));
    }
}

// A cached transcript goes straight to reading; the clips are cut from the
// real video into the folder beside it, the container kept unless exact.
TEST_F(BestClipsAgentTest, aCachedVideoIsReadAndItsBestClipsSaved)
{
    struct Case {
        std::optional<QString> mode;
        QString extension;
    };
    // The case without a mode must come first: a mode once set is not removed again and would
    // reach the later rounds.
    for (const Case& c : {Case{{}, u"mov"_s}, Case{u"keepQuality"_s, u"mov"_s}, Case{u"exact"_s, u"mp4"_s}}) {
        SCOPED_TRACE(c.mode.value_or(u"none"_s).toStdString());
        if (c.mode)
            Defaults::standard().set(QString::fromLatin1(BestClips::kSplitModeKey), *c.mode);
        // Extension and mode go into the name, as in "Talk movkeepQuality.mov", so the rounds have
        // separate sources and separate clip folders.
        const QUrl talk = cachedTalk(u"Talk %1.mov"_s.arg(c.extension + c.mode.value_or(u""_s)));
        const Call call = find(talk, 2, 60);
        ASSERT_TRUE(call.result.value()) << call.result.failure()->toStdString();
        const QList<QUrl> made = *call.result.value();
        ASSERT_EQ(made.size(), 2);
        for (const QUrl& file : made) {
            EXPECT_TRUE(QFileInfo(file.toLocalFile()).isFile());
            EXPECT_EQ(QFileInfo(file.toLocalFile()).suffix(), c.extension);
            EXPECT_EQ(QFileInfo(file.toLocalFile()).dir().dirName(),
                      QFileInfo(talk.toLocalFile()).completeBaseName() + u" clips"_s);
        }
        EXPECT_TRUE(made[0].fileName().endsWith(u"01 – First."_s + c.extension)) << made[0].fileName().toStdString();
        ASSERT_FALSE(call.progress.isEmpty());
        EXPECT_EQ(call.progress.first(), u"Qwen is reading part 1 of 1…"_s);
        EXPECT_FALSE(call.progress.contains(QString())) << "no empty progress line";
        EXPECT_EQ(speech->calls, 0);
    }
}

TEST_F(BestClipsAgentTest, aCancelWhileReadingStopsTheFinderAndSavesNothing)
{
    const QUrl talk = cachedTalk();
    // Has to follow cachedTalk, which installs an answer of its own. With a silent server the run
    // cannot get as far as clips, so the cancel on the first progress line falls into the reading.
    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::silence(); });
    const auto cancel = std::make_shared<CancelFlag>();
    const Call call = find(talk, 0, 60, cancel, [&](const QString&) { cancel->cancel(); });
    ASSERT_TRUE(call.result.failure());
    EXPECT_EQ(*call.result.failure(), u"Stopped."_s);
    EXPECT_FALSE(QFileInfo::exists(temp / u"Talk clips"_s));
}

TEST_F(BestClipsAgentTest, aCancelWhileSavingLeavesNoFolder)
{
    const QUrl talk = cachedTalk();
    const auto cancel = std::make_shared<CancelFlag>();
    const Call call = find(talk, 1, 60, cancel, [&](const QString& line) {
        // Lines about reading pass untouched; the cancel waits until clips have been chosen and
        // saving is announced.
        if (line.startsWith(u"Saving "_s))
            cancel->cancel();
    });
    ASSERT_TRUE(call.result.failure());
    EXPECT_EQ(*call.result.failure(), u"Stopped."_s);
    // This line on record shows that the stop fell into the saving and not before it.
    EXPECT_TRUE(call.progress.contains(u"Saving 1 clips… 0%"_s)) << call.progress.join(u" | "_s).toStdString();
    EXPECT_FALSE(QFileInfo::exists(temp / u"Talk clips"_s));
}

TEST_F(BestClipsAgentTest, aFailingFinderPassesItsSentenceOn)
{
    const QUrl talk = cachedTalk();
    server.answerChatsBy([](int, const QByteArray&) { return FakeModelServer::error(u"model not found"_s); });
    const Call call = find(talk, 0, 60);
    ASSERT_TRUE(call.result.failure());
    // The fixture sets 16 GB of memory, for which the model is qwen3-vl:8b; the message names that
    // model rather than repeating the server's text.
    EXPECT_EQ(*call.result.failure(), OllamaClient::Failure::missingModel(u"qwen3-vl:8b"_s).message());
}

// A finder that ends idle though nobody stopped it is a failure, not a stop
// the user made.
TEST_F(BestClipsAgentTest, aFinderEndingIdleIsAFailureNotAStop)
{
    const QUrl talk = video(u"Talk.mp4"_s);
    // No transcript is cached here, so the run must listen, and the engine's cancelled failure
    // ends it. No cancel flag was passed, so the step cannot put the end down to the user.
    speech->say = [](int, double) -> SpeechEngine::Result { throw LongTranscriber::Failure::cancelled(); };
    const Call call = find(talk, 0, 60);
    ASSERT_TRUE(call.result.failure());
    EXPECT_EQ(*call.result.failure(), u"The clip finder stopped without a result."_s);
    EXPECT_TRUE(server.chatBodies().isEmpty());
}

} // namespace
} // namespace tarnwick
