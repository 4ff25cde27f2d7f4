/*
 * Runs the planner against a loopback server that plays the model service and checks what a run
 * records: the request sent, the answer text, its two readings, the time taken and the number of
 * corrections. The fixture prepares settings, environment and model list before each test. A test
 * then sets the chat answer, which must be in place before the run is awaited, and reads the
 * server's recorded requests afterwards. The counting rule is checked apart from the server, on
 * plans built directly from JSON.
 */
#include "agent/pipeline/PlannerRun.h"

#include "agent/pipeline/SystemPrompt.h"
#include "agent/planner/ContextMessage.h"
#include "agent/planner/PlanParsing.h"
#include "llm/clients/OllamaClient.h"
#include "platform/network/RequestCancel.h"
#include "platform/store/Defaults.h"

#include "../planner/PlanJson.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunTask.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>

namespace tarnwick::AgentPipeline {
namespace {

using test::LoopbackHttpServer;
using Answer = LoopbackHttpServer::Answer;
using namespace std::chrono_literals;

// Errors are reported with EXPECT, so the caller still gets a plan and goes on. JSON that doesn't
// parse gives an empty object here, so a typing slip in a test's text shows up in the plan's
// reading, not as a parse error.
Agent::Plan plan(const QByteArray& json)
{
    QStringList errors;
    Agent::Plan result = Agent::test::planFromJson(QJsonDocument::fromJson(json).object(), errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    return result;
}

// Takes only the array of steps and wraps it in the object the plan reader expects: "[]" becomes
// {"steps":[]}.
QList<Agent::Step> steps(const QByteArray& json)
{
    return plan(R"({"steps":)" + json + "}").steps;
}

TEST(CorrectionCountTest, CountsChangedPositionsAndTheLengthDifference)
{
    // Steps are compared position by position, not aligned. With a step added in front, position 0
    // holds create_folders instead of select (1) and the plan is one longer (1), which gives 2
    // although only one step is new. Added at the end, the same kind of change costs 1.
    const struct {
        const char* name;
        QByteArray raw;
        QByteArray final;
        int expected;
    } cases[] = {
        {"identical", R"([{"tool":"select"},{"tool":"move"}])", R"([{"tool":"select"},{"tool":"move"}])", 0},
        {"a step added in front", R"([{"tool":"select"}])", R"([{"tool":"create_folders"},{"tool":"select"}])", 2},
        {"a step added at the end", R"([{"tool":"select"}])", R"([{"tool":"select"},{"tool":"tag","tag":"Red"}])", 1},
        {"a field changed", R"([{"tool":"select"},{"tool":"move"}])",
         R"([{"tool":"select"},{"tool":"move","inside":"Out"}])", 1},
        {"every step dropped", R"([{"tool":"select"},{"tool":"move"}])", "[]", 2},
        {"nothing on either side", "[]", "[]", 0},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(correctionCount(steps(entry.raw), steps(entry.final)), entry.expected) << entry.name;
}

// The raw side decides whether there is anything to count: a question or no reading gives 0 even
// against a plan of two steps. The other way round, a final reading that isn't a plan counts as
// having no steps.
TEST(CorrectionCountTest, OnlyARawPlanIsCounted)
{
    const Agent::Parsed twoSteps = plan(R"({"steps":[{"tool":"select"},{"tool":"move"}]})");
    const Agent::Parsed question = Agent::Question{QStringLiteral("Which files?")};
    EXPECT_EQ(correctionCount(question, twoSteps), 0);
    EXPECT_EQ(correctionCount(std::nullopt, twoSteps), 0);
    // A plan the command turned into a refusal lost all its steps.
    EXPECT_EQ(correctionCount(twoSteps, Agent::Parsed(Agent::Unsupported{QStringLiteral("No.")})), 2);
    EXPECT_EQ(correctionCount(twoSteps, twoSteps), 0);
}

// Each reading moves time on by a second and a half, so the run's seconds
// show which two readings it took.
class SteppingClock : public Clock {
public:
    // The first reading is 0 and the second 1.5 s, so a run that reads the clock once before and
    // once after the request reports 1.5. One more reading in between would make it 3.0.
    Duration now() const override { return Duration(readings_++ * std::chrono::nanoseconds(1500ms).count()); }
    QDateTime date() const override { return QDateTime::currentDateTimeUtc(); }
    // Returns at once and leaves the count of readings alone, so waiting never shows in the
    // measured seconds.
    QCoro::Task<> sleep(Duration) override { co_return; }

private:
    // Mutable because now() is const yet must advance, and atomic so that two threads reading the
    // clock can't get the same number.
    mutable std::atomic<Duration::rep> readings_{0};
};

class PlannerRunTest : public test::TempHomeTest {
protected:
    LoopbackHttpServer local;
    Defaults defaults{temp / "defaults.json"};
    test::ScopedEnvironment environment;
    SteppingClock clock;

    void SetUp() override
    {
        // Points the client at the loopback server; the requests the tests inspect arrive there
        // only because of this.
        defaults.set(OllamaClient::kBaseKey, local.base().toString());
        // With this value and both models listed below, the run is expected to be answered by
        // qwen3-vl:8b.
        environment.set("VL_MEMORY_GB", "16");
        local.answer("/api/tags", Answer::json(R"({"models":[{"name":"qwen3-vl:8b"},{"name":"qwen3-vl:4b"}]})"));
        local.answer("/api/version", Answer::json(R"({"version":"0.9"})"));
    }

    static QString recordedAnswer(const QString& name)
    {
        QFile file(QStringLiteral(TARNWICK_TEST_SOURCE_DIR "/pipeline/answers/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // Trimmed because the tests compare this text with the run's answer exactly; a line break
        // at the file's end would otherwise become part of it.
        return QString::fromUtf8(file.readAll()).trimmed();
    }

    // The plan travels as a string inside the reply's JSON. Building the reply with QJsonObject
    // escapes the quotes in the plan, which pasting the text in would not do.
    void answerChat(const QString& content)
    {
        const QJsonObject message{{"message", QJsonObject{{"role", "assistant"}, {"content", content}}}};
        local.answer("/api/chat", Answer::json(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
};

TEST_F(PlannerRunTest, TheModelsAnswerIsReadRawAndWithTheCommand)
{
    const QString command = QStringLiteral("не удаляй ничего, просто выдели pdf");
    const QString context = Agent::contextMessage(command, QStringLiteral("Work"),
                                                  {QStringLiteral("a.pdf"), QStringLiteral("b.psd")}, {},
                                                  std::nullopt, std::nullopt, {}, {});
    const QString answer = recordedAnswer(QStringLiteral("trash-and-select.json"));
    answerChat(answer);

    const Result result = test::runTask(run(command, context, defaults, clock));

    const QList<LoopbackHttpServer::Request> chats = local.requests("/api/chat");
    // Fatal, since first() below needs an element; it also shows that one run asks the model once.
    ASSERT_EQ(chats.size(), 1);
    const QJsonArray messages = QJsonDocument::fromJson(chats.first().body).object().value("messages").toArray();
    ASSERT_GE(messages.size(), 2);
    EXPECT_EQ(messages[0].toObject().value("role").toString(), QStringLiteral("system"));
    EXPECT_EQ(messages[0].toObject().value("content").toString(), systemPrompt(command));
    EXPECT_EQ(messages[1].toObject().value("role").toString(), QStringLiteral("user"));
    EXPECT_EQ(messages[1].toObject().value("content").toString(), context);

    EXPECT_EQ(result.answer, answer);
    EXPECT_EQ(result.by, QStringLiteral("qwen3-vl:8b"));
    EXPECT_EQ(result.seconds, 1.5);
    // The model's own plan trashes; the command forbids it, so the user
    // sees only the selection, and both positions count as corrected.
    EXPECT_EQ(result.raw, Agent::Parsed(plan(R"({"steps":[{"tool":"trash","kinds":["pdf"]},)"
                                              R"({"tool":"select","kinds":["pdf"]}]})")));
    EXPECT_EQ(result.parsed, Agent::Parsed(plan(R"({"steps":[{"tool":"select","kinds":["pdf"]}]})")));
    // Raw is trash, select and the final plan is select alone: position 0 differs and the length
    // differs by one, hence 2.
    EXPECT_EQ(result.corrections, 2);
    EXPECT_TRUE(result.previews.isEmpty());
    EXPECT_EQ(result.error, std::nullopt);
}

TEST_F(PlannerRunTest, AFailedRequestIsRecordedWithItsSentenceAndNoReading)
{
    local.answer("/api/chat", Answer::json(R"({"error":"model crashed"})", 500, "Internal Server Error"));

    const Result result = test::runTask(run(QStringLiteral("выдели все psd"), QStringLiteral("Context:"), defaults, clock));

    ASSERT_TRUE(result.error);
    EXPECT_FALSE(result.error->isEmpty());
    EXPECT_EQ(result.answer, QString());
    EXPECT_EQ(result.by, QString());
    // The time is recorded for a failed request too, so the second reading has to be taken on that
    // path as well.
    EXPECT_EQ(result.seconds, 1.5);
    EXPECT_EQ(result.raw, std::nullopt);
    EXPECT_EQ(result.parsed, std::nullopt);
    EXPECT_EQ(result.corrections, 0);
}

// A cancel is no failure to record: the run ends with the cancellation and
// leaves nothing for the command bar's history.
TEST_F(PlannerRunTest, ACancelledRunThrowsTheCancellation)
{
    // A usable answer stands ready, so the exception below can't be put down to a failing request.
    answerChat(recordedAnswer(QStringLiteral("trash-and-select.json")));
    RequestCancel cancel;
    cancel.cancel();
    EXPECT_THROW(test::runTask(run(QStringLiteral("выдели все pdf"), QStringLiteral("Context:"), defaults, clock,
                                   &cancel)),
                 RequestCancelled);
    // The cancel was set before the run began, so the chat request must not be sent at all.
    EXPECT_TRUE(local.requests("/api/chat").isEmpty());
}

} // namespace
} // namespace tarnwick::AgentPipeline
