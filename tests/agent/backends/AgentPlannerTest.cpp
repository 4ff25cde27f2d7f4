/*
 * Runs the planner against two loopback HTTP servers, one in the place of the local Ollama server
 * and one in the place of OpenAI, and checks which is asked and with what model, key and schema.
 * SetUp points both base addresses at these servers and gives them working answers; a test then
 * changes only the setting, key or answer it is about. The steps in a reply read "local" or
 * "openai", so the text shows who gave it. Keys pass through a secret service session, and without
 * one the tests are skipped.
 */
#include "agent/backends/AgentPlanner.h"

#include "agent/backends/VoiceCommand.h"
#include "agent/planner/PlanSchema.h"
#include "llm/clients/OllamaClient.h"
#include "llm/clients/OpenAIClient.h"
#include "llm/schemas/SchemaSplice.h"
#include "platform/store/Defaults.h"

#include "support/LoopbackHttpServer.h"
#include "support/RunTask.h"
#include "support/ScopedEnvironment.h"
#include "support/SecretServiceSession.h"
#include "support/TempHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

using Answer = LoopbackHttpServer::Answer;

namespace {

// plan() is given no key name, so the tests must store the key under the client's own service and
// account for the planner to find it.
const QString kService = QString::fromLatin1(OpenAIClient::kKeyService);
const QString kAccount = QString::fromLatin1(OpenAIClient::kKeyAccount);

QByteArray planSchema(bool strict)
{
    return Agent::planSchema(strict).toUtf8();
}

QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

class AgentPlannerTest : public TempHomeTest {
protected:
    LoopbackHttpServer local;
    LoopbackHttpServer openAI;
    // The base class builds temp before the members of this class, so the path is ready here.
    Defaults defaults{temp / "defaults.json"};
    ScopedEnvironment environment;

    void SetUp() override
    {
        const SecretServiceSession& session = SecretServiceSession::shared();
        if (!session.isRunning())
            GTEST_SKIP() << session.problem().toStdString();
        defaults.set(OllamaClient::kBaseKey, local.base().toString());
        defaults.set(OpenAIClient::kBaseKey, openAI.base().toString() + "/v1");
        // Fixes the memory figure that the choice of model depends on, so that the computer
        // running the tests does not matter.
        environment.set("VL_MEMORY_GB", "16");
        local.answer("/api/tags", Answer::json(R"({"models":[{"name":"qwen3-vl:8b"},{"name":"qwen3-vl:4b"}]})"));
        local.answer("/api/version", Answer::json(R"({"version":"0.9"})"));
        // The content has a space at each end and localAnswer has none, so equal answers also show
        // that the reply was trimmed.
        local.answer("/api/chat", Answer::json(R"({"message":{"content":" {\"steps\":[\"local\"]} "}})"));
        openAI.answer("/v1/chat/completions",
                      Answer::json(R"({"choices":[{"message":{"content":"{\"steps\":[\"openai\"]}"}}]})"));
        // A key left over from an earlier test would change which server is asked, so it goes
        // before each test as well as after.
        runTask(OpenAIClient::deleteKey(kService, kAccount));
    }

    void TearDown() override { runTask(OpenAIClient::deleteKey(kService, kAccount)); }

    void storeKey() { ASSERT_TRUE(runTask(OpenAIClient::saveKey("sk-planner", kService, kAccount))); }

    AgentPlanner::Answer plan()
    {
        return runTask(AgentPlanner::plan("system prompt", "user message", defaults));
    }

    // Catches only the failure type asked for; any other exception leaves the helper and fails the
    // test. An empty result means that planning succeeded.
    template <typename Failure>
    std::optional<Failure> planFailure()
    {
        try {
            plan();
        } catch (const Failure& failure) {
            return failure;
        }
        return std::nullopt;
    }

    const AgentPlanner::Answer localAnswer{R"({"steps":["local"]})", "qwen3-vl:8b"};
};

TEST_F(AgentPlannerTest, OnlyTheExactWordOpenaiChoosesOpenAI)
{
    // With a key stored and the address reachable, only the spelling of the setting keeps the
    // planner away from OpenAI.
    storeKey();
    for (const QString setting : {"OpenAI", "OPENAI", " openai", "local", ""}) {
        // The value is compared as it stands: neither capitals nor a leading space are forgiven.
        defaults.set(AgentPlanner::kBackendKey, setting);
        EXPECT_FALSE(AgentPlanner::usesOpenAI(defaults)) << setting.toStdString();
        EXPECT_EQ(plan(), localAnswer) << setting.toStdString();
    }
    EXPECT_TRUE(openAI.requests().isEmpty());

    defaults.set(AgentPlanner::kBackendKey, "openai");
    EXPECT_TRUE(AgentPlanner::usesOpenAI(defaults));
    // No model is set, so the default name is reported with the answer.
    EXPECT_EQ(plan(), (AgentPlanner::Answer{R"({"steps":["openai"]})", "gpt-5-mini"}));
    const auto request = openAI.requests("/v1/chat/completions").value(0);
    EXPECT_EQ(request.headers.value("authorization"), "Bearer sk-planner");
    // Searched for as raw bytes, because a parsed QJsonObject sorts its keys and would hide a
    // change in the schema's order.
    EXPECT_TRUE(request.body.contains(R"("schema":)" + planSchema(true))) << request.body.constData();
    EXPECT_EQ(object(request.body).value("messages").toArray().at(1).toObject().value("content"),
              QJsonValue("user message"));
}

TEST_F(AgentPlannerTest, WithoutAKeyTheLocalServerAnswersForARemoteAddress)
{
    defaults.set(AgentPlanner::kBackendKey, "openai");
    // This address is not on the loopback, so it needs a key, and SetUp has removed the stored
    // one. The setting still says openai, yet the local server answers.
    defaults.set(OpenAIClient::kBaseKey, "https://api.openai.com/v1");
    EXPECT_EQ(plan(), localAnswer);
    EXPECT_TRUE(openAI.requests().isEmpty());
}

// llama-server, vLLM, LM Studio and LocalAI answer the chat-completions
// protocol on this computer: no key is asked for, none is sent, and the
// model named in the settings is the one asked.
TEST_F(AgentPlannerTest, ACompatibleServerOnThisComputerPlansWithNoKey)
{
    defaults.set(AgentPlanner::kBackendKey, "openai");
    defaults.set(AgentPlanner::kOpenAIModelKey, "qwen2.5-7b-instruct");
    for (const QString& host : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
        QUrl base = openAI.base();
        // Only the host changes; the port stays, so both spellings reach the same server.
        base.setHost(host);
        defaults.set(OpenAIClient::kBaseKey, base.toString() + "/v1");
        const AgentPlanner::Answer answer = plan();
        EXPECT_EQ(answer, (AgentPlanner::Answer{R"({"steps":["openai"]})", "qwen2.5-7b-instruct"}))
            << host.toStdString();
    }
    const QList<LoopbackHttpServer::Request> sent = openAI.requests("/v1/chat/completions");
    ASSERT_EQ(sent.size(), 2);
    for (const LoopbackHttpServer::Request& request : sent) {
        EXPECT_FALSE(request.headers.contains("authorization"));
        EXPECT_EQ(object(request.body).value("model"), QJsonValue("qwen2.5-7b-instruct"));
    }
    EXPECT_TRUE(local.requests("/api/chat").isEmpty());

    // With a key stored it goes along, loopback or not.
    storeKey();
    plan();
    EXPECT_EQ(openAI.requests("/v1/chat/completions").last().headers.value("authorization"), "Bearer sk-planner");
}

TEST_F(AgentPlannerTest, OnlyThisComputersAddressesCountAsLoopback)
{
    for (const char* address : {"http://127.0.0.1:8080/v1", "http://127.1.2.3/v1", "http://[::1]:8000/v1",
                                "http://LOCALHOST:1234/v1"})
        EXPECT_TRUE(OpenAIClient::isLoopback(QUrl(QString::fromLatin1(address)))) << address;
    for (const char* address : {"https://api.openai.com/v1", "http://192.168.1.5:8080/v1", "http://localhost.evil.com/v1",
                                "http://10.0.0.1/v1", "http://127.0.0.1.nip.io/v1"})
        EXPECT_FALSE(OpenAIClient::isLoopback(QUrl(QString::fromLatin1(address)))) << address;
}

TEST_F(AgentPlannerTest, UnreachableOpenAIFallsBackToTheLocalAnswerAndModel)
{
    storeKey();
    defaults.set(AgentPlanner::kBackendKey, "openai");
    QUrl gone;
    {
        // Lives just long enough to be given a port. After the block nothing listens there, so the
        // address is well formed but the connection fails.
        LoopbackHttpServer closed;
        gone = closed.base();
    }
    defaults.set(OpenAIClient::kBaseKey, gone.toString() + "/v1");
    EXPECT_EQ(plan(), localAnswer);

    // An answer that is a failure is no reason to ask elsewhere.
    defaults.set(OpenAIClient::kBaseKey, openAI.base().toString() + "/v1");
    openAI.answer("/v1/chat/completions", Answer::json(R"({"choices":[{"message":{"refusal":"No."}}]})"));
    // The server did answer, so its refusal comes back as an OpenAI failure and not as
    // localAnswer, although the local server is ready.
    const auto failure = planFailure<OpenAIClient::Failure>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message(), "OpenAI: No.");
}

TEST_F(AgentPlannerTest, ABlankOpenAIModelSettingMeansGpt5Mini)
{
    storeKey();
    defaults.set(AgentPlanner::kBackendKey, "openai");
    // Trimming leaves nothing, which counts as not set. The name reported and the name sent in the
    // request must then both be the default.
    defaults.set(AgentPlanner::kOpenAIModelKey, " \t ");
    EXPECT_EQ(plan().model, "gpt-5-mini");
    EXPECT_EQ(object(openAI.requests().value(0).body).value("model"), QJsonValue("gpt-5-mini"));
    // Space around a real name is trimmed too, before it is sent.
    defaults.set(AgentPlanner::kOpenAIModelKey, "\tgpt-4o ");
    EXPECT_EQ(AgentPlanner::openAIModel(defaults), "gpt-4o");
    EXPECT_EQ(plan().model, "gpt-4o");
}

TEST_F(AgentPlannerTest, BeforeAnyStatusTheMemoryChoosesTheModel)
{
    // The list of known models outlives a single test, so it must be emptied for the memory rule
    // to decide alone.
    OllamaClient::forgetKnownModelsForTesting();
    // With 11 the planner wants qwen3-vl:4b, where 16 leads to the 8b model. The server offers
    // only the 8b, so planning fails before a chat request is sent.
    environment.set("VL_MEMORY_GB", "11");
    local.answer("/api/tags", Answer::json(R"({"models":[{"name":"qwen3-vl:8b"}]})"));
    const auto failure = planFailure<OllamaClient::Failure>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), OllamaClient::Failure::Case::missingModel);
    EXPECT_EQ(failure->detail(), "qwen3-vl:4b");
    EXPECT_TRUE(local.requests("/api/chat").isEmpty());

    // The list that status brought back now steers the choice to what is there.
    EXPECT_EQ(plan(), localAnswer);
}

TEST_F(AgentPlannerTest, TheLocalRequestCarriesThePlainSchemaAndOnlyThere)
{
    // The model is named like the marker that the schema replaces in the request text. A splice
    // that replaced every marker would destroy the model's name too, so both places are checked
    // below.
    defaults.set(VoiceCommand::kModelKey, QString::fromLatin1(SchemaSplice::kMarker));
    local.answer("/api/tags", Answer::json(R"({"models":[{"name":"__VELLORAN_SCHEMA__:latest"}]})"));
    // The server lists the name with ":latest" and the setting has no tag; the two count as the
    // same model, and the answer keeps the name from the setting.
    EXPECT_EQ(plan().model, "__VELLORAN_SCHEMA__");
    const QByteArray body = local.requests("/api/chat").value(0).body;
    EXPECT_TRUE(body.contains(R"("format":)" + planSchema(false))) << body.constData();
    const QJsonObject sent = object(body);
    EXPECT_EQ(sent.value("model"), QJsonValue("__VELLORAN_SCHEMA__"));
    EXPECT_EQ(sent.value("options").toObject().value("num_predict"), QJsonValue(1500));
    EXPECT_EQ(sent.value("options").toObject().value("num_ctx"), QJsonValue(8192));
}

TEST_F(AgentPlannerTest, LocalFailuresReachTheCaller)
{
    // A server that answers the model list with an error is reported just like one that is not
    // running.
    local.answer("/api/tags", Answer::json("{}", 500, "Internal Server Error"));
    auto failure = planFailure<OllamaClient::Failure>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), OllamaClient::Failure::Case::notRunning);

    local.answer("/api/tags", Answer::json(R"({"models":[{"name":"qwen3-vl:8b"}]})"));
    // The model is on the list but gone when the chat request arrives. The 404 becomes the same
    // missingModel failure as a name absent from the list, with the model's name as its detail.
    local.answer("/api/chat", Answer::json(R"({"error":"model 'qwen3-vl:8b' not found"})", 404, "Not Found"));
    failure = planFailure<OllamaClient::Failure>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), OllamaClient::Failure::Case::missingModel);
    EXPECT_EQ(failure->detail(), "qwen3-vl:8b");
}

} // namespace
