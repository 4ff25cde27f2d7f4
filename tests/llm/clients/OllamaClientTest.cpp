/*
 * These tests run OllamaClient against an HTTP server on the loopback address and pin its
 * requests, its results and the failures it words for the user. A test scripts an answer for a
 * path, runs the client's task to its end, and compares the result with the expected one and often
 * with the requests the server recorded. A new answer for a path replaces the earlier one, so one
 * test can go through many cases. The list of last known models is static and shared by all
 * clients, so a test that reads it first fills it itself.
 */
#include "llm/clients/OllamaClient.h"

#include "platform/network/RequestCancel.h"

#include "support/LoopbackHttpServer.h"
#include "support/PeakMemory.h"
#include "support/RunTask.h"
#include "support/ScopedEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

using Answer = LoopbackHttpServer::Answer;
using Case = OllamaClient::Failure::Case;

namespace {

// A loopback address where nothing listens: a server's port, once it is gone.
QUrl deadBase()
{
    LoopbackHttpServer gone;
    return gone.base();
}

// The chat limit is the one that silent and trickling answers run into, so each such case costs
// about a second. The longer limits bound the calls that are expected to be answered.
OllamaClient::Timeouts shortTimeouts()
{
    return {.status = 5s, .warmUp = 5s, .chat = 1s, .pull = 5s};
}

QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// Runs a client call to its end; the failure it threw, or nothing.
template <typename Make>
std::optional<OllamaClient::Failure> failureOf(Make make)
{
    // Only the client's own Failure becomes a result; an exception of another type passes through
    // and fails the test. The call is also made inside the block, so a failure thrown while the
    // task is being created is caught as well.
    try {
        runTask(make());
    } catch (const OllamaClient::Failure& failure) {
        return failure;
    }
    return std::nullopt;
}

// Each test gets a fresh server and a client pointed at it. The helpers script an answer and run
// one call, so that a test can state the answer and the outcome side by side.
class OllamaClientTest : public testing::Test {
protected:
    LoopbackHttpServer server;
    // Has to stay declared after the server, because members are initialized in that order and
    // this one asks the server for its address.
    OllamaClient client{server.base(), shortTimeouts()};

    // The models are given as the raw text of a JSON array, which lets a test put malformed
    // entries into the list.
    void answerStatus(const QByteArray& models)
    {
        server.answer("/api/tags", Answer::json(R"({"models":)" + models + "}"));
        server.answer("/api/version", Answer::json(R"({"version":"0.9.1"})"));
    }

    // The model goes into the request as well as the call, and its default is the name the
    // missing-model message is expected to show.
    std::optional<OllamaClient::Failure> chatFailure(const Answer& answer, const QString& model = QStringLiteral("qwen3-vl:8b"))
    {
        server.answer("/api/chat", answer);
        return failureOf([&] { return client.postChat(model, OllamaClient::chatBody(model, "s", "u", {}, 10)); });
    }

    // What a download reported, and how it ended. Progress that arrived before a failure is kept,
    // so a test can tell how far the client read.
    struct Pulled {
        QList<std::pair<std::optional<double>, QString>> progress;
        std::optional<OllamaClient::Failure> failure;
    };
    Pulled pull(const Answer& answer)
    {
        server.answer("/api/pull", answer);
        Pulled pulled;
        // The callback writes into the local result by reference; that holds because failureOf
        // returns only after the task has ended.
        pulled.failure = failureOf([&] {
            return client.pull(QStringLiteral("qwen3-vl:4b"), [&](std::optional<double> fraction, const QString& status) {
                pulled.progress << std::pair(fraction, status);
            });
        });
        return pulled;
    }
};

// The entry without a name and the one that is no object are skipped, and the others keep the
// server's order. The models are asked for before the version.
TEST_F(OllamaClientTest, AServerThatAnswersGivesItsModelsVersionAndTheLastKnownList)
{
    answerStatus(R"([{"name":"qwen3-vl:8b"},{"name":"llama3:latest"},{"size":3},"loose"])");
    const OllamaClient::Status status = runTask(client.installedModels());
    EXPECT_EQ(status, (OllamaClient::Status{true, QStringLiteral("0.9.1"), {"qwen3-vl:8b", "llama3:latest"}}));
    EXPECT_EQ(OllamaClient::lastKnownModels(), QStringList({"qwen3-vl:8b", "llama3:latest"}));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].path, "/api/tags");
    EXPECT_EQ(server.requests()[1].path, "/api/version");
}

TEST_F(OllamaClientTest, NoServerOrAFailingModelListIsNotRunningAndLeavesTheLastKnownModels)
{
    // Fills the shared list with a known value, so that the two failing calls below can be seen to
    // leave it alone.
    answerStatus(R"([{"name":"kept:1b"}])");
    runTask(client.installedModels());

    const OllamaClient dead(deadBase(), shortTimeouts());
    EXPECT_EQ(runTask(dead.installedModels()), OllamaClient::Status{});
    // The body is a well-formed list, so it is the status 500 alone that makes the client report a
    // server that isn't running.
    server.answer("/api/tags", Answer::json(R"({"models":[{"name":"other:1b"}]})", 500, "Internal Server Error"));
    EXPECT_EQ(runTask(client.installedModels()), OllamaClient::Status{});
    EXPECT_EQ(OllamaClient::lastKnownModels(), QStringList({"kept:1b"}));

    const auto failure = failureOf([&] { return dead.postChat("m", "{}"); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Case::notRunning);
    EXPECT_EQ(failure->message(), "Ollama isn't running — start it with “ollama serve” (or “sudo systemctl start ollama” for its system service) and try again; Settings ▸ Voice shows how to install it.");
}

// The model list decides whether the server counts as running. The version fails in four ways
// here, as an error status, as text that is no JSON, as a number in place of a string and as a
// closed connection, and each leaves only the version empty.
TEST_F(OllamaClientTest, AFailingVersionLeavesTheServerRunningWithItsModels)
{
    for (const Answer& version : {Answer::json("{}", 500, "Internal Server Error"), Answer::json("not json"),
                                  Answer::json(R"({"version":7})"), Answer::closing()}) {
        server.answer("/api/tags", Answer::json(R"({"models":[{"name":"a:1b"}]})"));
        server.answer("/api/version", version);
        EXPECT_EQ(runTask(client.installedModels()), (OllamaClient::Status{true, std::nullopt, {"a:1b"}}))
            << version.body.constData();
        EXPECT_EQ(OllamaClient::lastKnownModels(), QStringList({"a:1b"}));
    }
}

// Two things go into the body for these models: “think” set to false, and a last assistant message
// holding a thinking block that is already closed.
TEST_F(OllamaClientTest, AQwen3ModelInAnyCaseIsToldNotToThink)
{
    for (const QString model : {"qwen3-vl:8b", "Qwen3-VL:8b", "QWEN3:4b"}) {
        const QJsonObject body = object(OllamaClient::chatBody(model, "system text", "user text", {}, 1500));
        EXPECT_EQ(body.value("think"), QJsonValue(false)) << model.toStdString();
        const QJsonArray messages = body.value("messages").toArray();
        ASSERT_EQ(messages.size(), 3) << model.toStdString();
        EXPECT_EQ(messages[0].toObject(), (QJsonObject{{"role", "system"}, {"content", "system text"}}));
        EXPECT_EQ(messages[1].toObject(), (QJsonObject{{"role", "user"}, {"content", "user text"}}));
        EXPECT_EQ(messages[2].toObject(), (QJsonObject{{"role", "assistant"}, {"content", "<think>\n\n</think>\n\n"}}));
        // 7 characters for the opening tag, 2 line breaks, 8 for the closing tag and 2 more line
        // breaks make 19. Line breaks written as a backslash and a letter would make it longer.
        EXPECT_EQ(messages[2].toObject().value("content").toString().size(), 19);
    }
    // The name has to begin with “qwen3”: qwen2.5 is another family, and my-qwen3 only contains
    // the text.
    for (const QString model : {"llama3:8b", "qwen2.5:7b", "my-qwen3"}) {
        const QJsonObject body = object(OllamaClient::chatBody(model, "s", "u", {}, 1500));
        EXPECT_FALSE(body.contains("think")) << model.toStdString();
        EXPECT_EQ(body.value("messages").toArray().size(), 2) << model.toStdString();
    }
}

TEST_F(OllamaClientTest, AChatBodyCarriesItsOptionsWithAContextOf8192UnlessGiven)
{
    ScopedEnvironment environment;
    // 11 gives three minutes of keep_alive and 12, set further down, gives fifteen, so the step
    // lies between them. The variable is read again for each body; a value cached by the first
    // call would break the last check.
    environment.set("VL_MEMORY_GB", "11");
    const QByteArray bytes = OllamaClient::chatBody("llama3", "s", "u", QJsonObject{{"type", "object"}}, 1500);
    const QJsonObject body = object(bytes);
    EXPECT_EQ(body.value("model"), QJsonValue("llama3"));
    EXPECT_EQ(body.value("stream"), QJsonValue(false));
    EXPECT_EQ(body.value("format"), QJsonValue(QJsonObject{{"type", "object"}}));
    EXPECT_EQ(body.value("keep_alive"), QJsonValue("3m"));
    EXPECT_EQ(body.value("options"), QJsonValue(QJsonObject{{"temperature", 0}, {"num_ctx", 8192}, {"num_predict", 1500}}));
    // The comparison above goes by numeric value, so only the raw bytes show that the zero is
    // written as a plain 0.
    EXPECT_TRUE(bytes.contains(R"("temperature":0)")) << bytes.constData();
    EXPECT_EQ(object(OllamaClient::chatBody("llama3", "s", "u", {}, 10, 4096)).value("options").toObject().value("num_ctx"),
              QJsonValue(4096));
    environment.set("VL_MEMORY_GB", "12");
    EXPECT_EQ(object(OllamaClient::chatBody("llama3", "s", "u", {}, 10)).value("keep_alive"), QJsonValue("15m"));
}

// The thinking is used only when the content is empty after trimming, as with the blank, line
// break and tab of the second case. An answer with a message counts even under status 500.
TEST_F(OllamaClientTest, TheAnswerIsTheTrimmedContentElseTheThinkingWhateverTheStatus)
{
    const struct {
        Answer answer;
        QString text;
    } cases[] = {
        {Answer::json(R"({"message":{"content":"  {\"steps\":[]}\n"}})"), R"({"steps":[]})"},
        {Answer::json(R"({"message":{"content":" \n\t","thinking":"\n thought \n"}})"), "thought"},
        {Answer::json(R"({"message":{"content":"late"}})", 500, "Internal Server Error"), "late"},
    };
    for (const auto& c : cases) {
        server.answer("/api/chat", c.answer);
        EXPECT_EQ(runTask(client.postChat("m", OllamaClient::chatBody("m", "s", "u", {}, 10))), c.text);
    }
    const auto requests = server.requests("/api/chat");
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers.value("content-type"), "application/json");
    // The first recorded request belongs to the first case. Its body equals a freshly built one
    // byte for byte, so postChat sends what it is given unchanged.
    EXPECT_EQ(requests[0].body, OllamaClient::chatBody("m", "s", "u", {}, 10));
}

// The first two cases carry much the same error, but only the one under status 404 becomes a
// missing model; under 200 it stays a server error with the server's own words. The missing model
// is named after the request, not after the “other” in the server's text. Answers with neither an
// error nor usable text count as empty.
TEST_F(OllamaClientTest, ChatFailuresAreWordedForTheUser)
{
    const struct {
        Answer answer;
        Case kind;
        QString message;
    } cases[] = {
        {Answer::json(R"({"error":"model \"other\" not found, try pulling it first"})", 404, "Not Found"),
         Case::missingModel, "The model qwen3-vl:8b isn't in Ollama yet — download it in Settings ▸ AI Agent."},
        {Answer::json(R"({"error":"Model Not Found"})"), Case::server, "Ollama: Model Not Found"},
        {Answer::json(R"({"error":"out of memory"})", 500, "Internal Server Error"), Case::server,
         "Ollama: out of memory"},
        {Answer::json("not json"), Case::emptyAnswer, "The model gave no answer."},
        {Answer::json("[1,2]"), Case::emptyAnswer, "The model gave no answer."},
        {Answer::json(R"({"message":{"content":" ","thinking":""}})"), Case::emptyAnswer, "The model gave no answer."},
        {Answer::closing(), Case::notRunning, "Ollama isn't running — start it with “ollama serve” (or “sudo systemctl start ollama” for its system service) and try again; Settings ▸ Voice shows how to install it."},
        {Answer::silence(), Case::timedOut,
         "Ollama didn't answer in time — the model may still be loading or is too big for this computer's memory. "
         "Try again, or pick a smaller model in Settings ▸ AI Agent."},
    };
    for (const auto& c : cases) {
        const auto failure = chatFailure(c.answer);
        ASSERT_TRUE(failure) << c.message.toStdString();
        EXPECT_EQ(failure->kind(), c.kind) << c.message.toStdString();
        EXPECT_EQ(failure->message(), c.message);
    }
    // The detail carries the bare model name, so a caller need not take it out of the sentence.
    EXPECT_EQ(chatFailure(cases[0].answer)->detail(), "qwen3-vl:8b");
}

TEST_F(OllamaClientTest, TheCallersCancelIsACancellationEvenOnTheSilentPath)
{
    // A minute is far longer than the test takes, so a time-out cannot be mistaken for the
    // cancellation.
    const OllamaClient patient(server.base(), {.chat = 60s});
    RequestCancel cancel;
    // The caller gives up once the server holds the request, however long
    // a loaded machine takes to send it, and the server never answers.
    server.answerBy("/api/chat", [&cancel](const LoopbackHttpServer::Request&) {
        // Queued, so the cancel runs from the event loop of the thread that owns it and not in the
        // middle of the server's handler.
        QMetaObject::invokeMethod(&cancel, &RequestCancel::cancel, Qt::QueuedConnection);
        return Answer::silence();
    });
    EXPECT_THROW(runTask(patient.postChat("m", "{}", &cancel)), RequestCancelled);
    // A request whose caller has already given up never leaves.
    EXPECT_THROW(runTask(patient.postChat("m", "{}", &cancel)), RequestCancelled);
    // Two calls but one request: the cancel stays in force, and the second call ends before
    // anything is sent.
    EXPECT_EQ(server.requests("/api/chat").size(), 1);
}

// Seven lines give six reports, because the line that is no JSON is passed over. 50 of 200 is
// 0.25, and 150 of 100 is held at 1.0. A total of 0 or a “completed” that is text gives no
// fraction, and a missing status is reported as an empty text.
TEST_F(OllamaClientTest, APullReportsEachLineAsItArrives)
{
    const Pulled pulled = pull(Answer::lines({R"({"status":"pulling manifest"})",
                                              R"({"status":"downloading","total":200,"completed":50})",
                                              R"({"status":"downloading","total":0,"completed":10})",
                                              "this is no json",
                                              R"({"status":"downloading","total":100,"completed":150})",
                                              R"({"total":100,"completed":"50"})",
                                              R"({"status":"success"})"}));
    EXPECT_FALSE(pulled.failure);
    const QList<std::pair<std::optional<double>, QString>> expected{
        {std::nullopt, "pulling manifest"}, {0.25, "downloading"}, {std::nullopt, "downloading"},
        {1.0, "downloading"}, {std::nullopt, ""}, {std::nullopt, "success"}};
    EXPECT_EQ(pulled.progress, expected);
    const auto request = server.requests("/api/pull").value(0);
    EXPECT_EQ(object(request.body), (QJsonObject{{"model", "qwen3-vl:4b"}, {"stream", true}}));
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
}

// An error line ends the download where it stands: the first line was reported, the one after the
// error is not. With a failing status nothing is reported at all, not even a “success” line, and
// the message is built from the status and its reason.
TEST_F(OllamaClientTest, AnErrorLineOrAFailingStatusEndsThePull)
{
    Pulled pulled = pull(Answer::lines({R"({"status":"pulling","total":10,"completed":1})",
                                        R"({"error":"pull model manifest: file does not exist"})",
                                        R"({"status":"never read"})"}));
    ASSERT_TRUE(pulled.failure);
    EXPECT_EQ(pulled.failure->kind(), Case::server);
    EXPECT_EQ(pulled.failure->message(), "Ollama: pull model manifest: file does not exist");
    EXPECT_EQ(pulled.progress.size(), 1);

    const struct {
        Answer answer;
        QString message;
    } statuses[] = {
        {Answer::json("<html>gone</html>", 404, "Not Found"), "Ollama: 404 Not Found"},
        {Answer::lines({"oops"}, 500, "Internal Server Error"), "Ollama: 500 Internal Server Error"},
        {Answer::lines({R"({"status":"success"})"}, 500, "Internal Server Error"), "Ollama: 500 Internal Server Error"},
    };
    for (const auto& c : statuses) {
        pulled = pull(c.answer);
        ASSERT_TRUE(pulled.failure) << c.message.toStdString();
        EXPECT_EQ(pulled.failure->kind(), Case::server);
        EXPECT_EQ(pulled.failure->message(), c.message);
        EXPECT_TRUE(pulled.progress.isEmpty());
    }

    const OllamaClient dead(deadBase(), shortTimeouts());
    const auto failure = failureOf([&] { return dead.pull("m", [](std::optional<double>, const QString&) {}); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Case::notRunning);
}

// The failure's sentence, or an empty text when the call succeeded.
std::string messageOf(const std::optional<OllamaClient::Failure>& failure)
{
    // An empty text equals none of the expected sentences, so comparing with one also fails when
    // the call unexpectedly succeeded.
    return failure ? failure->message().toStdString() : std::string();
}

// Tests cut this list by position: the first two lines stop at 10 of 100, the first three lack
// only the final “success”. Adding or moving a line changes what those cuts mean and how many
// lines are counted.
const QList<QByteArray> kCompletePull{R"({"status":"pulling manifest"})",
                                      R"({"status":"downloading","total":100,"completed":10})",
                                      R"({"status":"verifying sha256 digest"})", R"({"status":"success"})"};

// The other server would answer each path properly, so a followed redirect would show up as a
// success and as a request recorded there.
TEST_F(OllamaClientTest, ARedirectFailsAndTheOtherHostGetsNothing)
{
    LoopbackHttpServer other;
    other.answer("/api/chat", Answer::json(R"({"message":{"content":"{}"}})"));
    other.answer("/api/pull", Answer::lines(kCompletePull));
    other.answer("/api/tags", Answer::json(R"({"models":[]})"));
    const std::string sentence = QStringLiteral("Ollama: the server redirected the request to 127.0.0.1:%1. Requests "
                                            "to the local model server never follow a redirect.")
                                    .arg(other.port())
                                    .toStdString();
    auto ignore = [](std::optional<double>, const QString&) {};
    // Under 307 and 308 a client that follows repeats the method and the body, so the prompt
    // itself would reach the other host; the other codes may turn a POST into a GET. The client
    // refuses all five alike.
    for (const int status : {301, 302, 303, 307, 308}) {
        for (const QByteArray path : {"/api/chat", "/api/pull", "/api/tags"}) {
            QUrl elsewhere = other.base();
            elsewhere.setPath(QString::fromLatin1(path));
            server.answer(path, Answer::redirect(status, elsewhere));
        }
        EXPECT_EQ(messageOf(failureOf([&] { return client.postChat("m", "{}"); })), sentence) << status;
        EXPECT_EQ(messageOf(failureOf([&] { return client.pull("m", ignore); })), sentence) << status;
        // The status call throws no failure for a redirect; it reports the server as not running.
        EXPECT_FALSE(runTask(client.installedModels()).running) << status;
    }
    EXPECT_TRUE(other.requests().isEmpty());
    const auto failure = failureOf([&] { return client.postChat("m", "{}"); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Case::server);
}

TEST_F(OllamaClientTest, AChatAnswerThatTricklesIsCutAtTheDeadline)
{
    // Each byte comes well within any wait for the next, and the whole
    // answer takes about three seconds; the chat's deadline is one.
    Answer trickle = Answer::json(R"({"message":{"content":"{\"steps\":[]}"}})");
    // The body has 40 bytes, so at 80 ms each it takes 3.2 seconds. A limit that started anew with
    // each byte would never run out here.
    trickle.pace = 80ms;
    const auto failure = chatFailure(trickle);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Case::timedOut);
}

// The pull limit measures the wait for the next piece, not the whole download: steady lines
// outlast it, and silence runs into it.
TEST_F(OllamaClientTest, ADownloadShowingProgressHasNoDeadlineButItsIdleWait)
{
    // Two seconds of steady progress under a time-out of one: a download
    // may take as long as it keeps moving.
    Answer steady = Answer::lines(kCompletePull + kCompletePull);
    // Eight lines at 250 ms take two seconds, twice the limit, while each single gap is a quarter
    // of it.
    steady.pace = 250ms;
    const OllamaClient downloading(server.base(), {.pull = 1s});
    server.answer("/api/pull", steady);
    int lines = 0;
    runTask(downloading.pull("m", [&](std::optional<double>, const QString&) { ++lines; }));
    // The doubled list has its first “success” in the middle, and the four lines after it are
    // reported too, so reading goes on to the end of the body.
    EXPECT_EQ(lines, 8);

    server.answer("/api/pull", Answer::silence());
    const auto failure = failureOf([&] { return downloading.pull("m", [](std::optional<double>, const QString&) {}); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Case::timedOut);
}

TEST_F(OllamaClientTest, AnAnswerOfSixtyFourMegabytesFailsAtTheCapWithoutBeingReadWhole)
{
    const std::string sentence = "Ollama: the answer is larger than 16 MB";
    // With a length announced, the size is known before the body arrives; without one it shows
    // only by counting what comes in. Both have to end in the same sentence.
    for (const bool announced : {true, false}) {
        Answer huge = Answer::json(R"({"message":{"content":")");
        huge.fillBytes = qint64(64) << 20;
        huge.afterFill = R"("}})";
        huge.announcesLength = announced;
        // The server's count runs on over all its answers, so only the difference belongs to this
        // call.
        const qint64 sentBefore = server.bodyBytesSent();
        const PeakMemory memory;
        EXPECT_EQ(messageOf(chatFailure(huge)), sentence) << announced;
        // The server may have sent more than the 16 MB cap, since data already under way sits in
        // buffers. Staying under 32 MB still shows that at least half of the answer was never
        // sent.
        EXPECT_LT(server.bodyBytesSent() - sentBefore, qint64(32) << 20) << announced;
        // The memory bound is checked only where the measurement is available; the count of sent
        // bytes holds in any case.
        if (memory.works()) {
            EXPECT_LT(memory.growth(), qint64(64) << 20) << announced;
        }
    }
    // A download's progress is read a line at a time; one line without end
    // is held to the same cap.
    Answer endlessLine = Answer::json(R"({"status":")");
    endlessLine.fillBytes = qint64(64) << 20;
    // No line break follows the fill, so the client can never finish a line and has to apply the
    // cap to the part it is holding.
    endlessLine.announcesLength = false;
    const qint64 sentBefore = server.bodyBytesSent();
    const PeakMemory memory;
    const Pulled pulled = pull(endlessLine);
    EXPECT_EQ(messageOf(pulled.failure), sentence);
    EXPECT_LT(server.bodyBytesSent() - sentBefore, qint64(32) << 20);
    if (memory.works()) {
        EXPECT_LT(memory.growth(), qint64(64) << 20);
    }
}

// A download counts as complete only once the server has said “success”; the end of the body
// proves nothing, whether the connection was cut or closed properly.
TEST_F(OllamaClientTest, ADownloadCutBetweenChunksFails)
{
    const std::string sentence = "Ollama: the download of qwen3-vl:4b stopped before it was complete.";
    // The server hangs up right after a whole chunk, at a tenth of the way;
    // a race in reading the end once let one cut in twenty pass.
    for (int attempt = 0; attempt < 20; ++attempt) {
        Answer cut = Answer::lines(kCompletePull.mid(0, 2));
        cut.cut = true;
        const Pulled pulled = pull(cut);
        EXPECT_EQ(messageOf(pulled.failure), sentence) << attempt;
    }
    // A body that ends properly but never says the model is complete.
    const Pulled unfinished = pull(Answer::lines(kCompletePull.mid(0, 3)));
    EXPECT_EQ(messageOf(unfinished.failure), sentence);
    // The three lines were still reported, so the failure comes at the end of the body and does
    // not hold back earlier progress.
    EXPECT_EQ(unfinished.progress.size(), 3);
    // The same lines with the closing “success” pass, so that line alone makes the difference.
    EXPECT_FALSE(pull(Answer::lines(kCompletePull)).failure);
}

// A warm-up throws neither for the 404 nor for the dead address at the end; an exception out of
// runTask would fail the test. The context size asked for equals the default of chatBody, and the
// two have to change together.
TEST_F(OllamaClientTest, AWarmUpAsksForTheModelAndIgnoresTheAnswer)
{
    server.answer("/api/generate", Answer::json(R"({"error":"model not found"})", 404, "Not Found"));
    runTask(client.warmUp(QStringLiteral("qwen3-vl:4b")));
    const auto request = server.requests("/api/generate").value(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(object(request.body), (QJsonObject{{"model", "qwen3-vl:4b"},
                                                 {"keep_alive", OllamaClient::keepAlive()},
                                                 {"options", QJsonObject{{"num_ctx", 8192}}}}));
    const OllamaClient dead(deadBase(), shortTimeouts());
    runTask(dead.warmUp(QStringLiteral("qwen3-vl:4b")));
}

// The match works in one direction: “qwen3-vl” finds “qwen3-vl:latest”, but “qwen3-vl:latest” does
// not find a bare “qwen3-vl”. A name with a tag needs exactly that tag, and upper and lower case
// are kept apart.
TEST(OllamaInstalledTest, AnUntaggedNameMatchesItsLatestTagAndATaggedNameOnlyItself)
{
    const struct {
        QString name;
        QStringList among;
        bool installed;
    } cases[] = {
        {"qwen3-vl", {"qwen3-vl:latest"}, true},
        {"qwen3-vl:4b", {"qwen3-vl:latest"}, false},
        {"qwen3-vl:4b", {"qwen3-vl:4b"}, true},
        {"qwen3-vl", {"qwen3-vl"}, true},
        {"qwen3-vl", {"Qwen3-VL:latest"}, false},
        {"qwen3-vl:latest", {"qwen3-vl"}, false},
        {"qwen3-vl", {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OllamaClient::isInstalled(c.name, c.among), c.installed) << c.name.toStdString();
}

} // namespace
