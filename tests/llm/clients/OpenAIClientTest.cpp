/*
 * Runs the OpenAI client against an HTTP server on the loopback interface and checks both ends of
 * each exchange: the requests the server recorded, and the value or failure the caller got. The
 * fixture holds one server and one client pointed at it. A test sets the answer for a path, runs
 * the client's task to its end, then inspects the recorded requests. Recordings pile up during a
 * test, so a test with several rounds compares counts or takes the last entry. The WAV bytes, the
 * multipart form and the transcription prompt are also checked directly, without a server.
 */
#include "llm/clients/OpenAIClient.h"

#include "llm/clients/TranscriptionForm.h"
#include "llm/clients/WavData.h"

#include "support/LoopbackHttpServer.h"
#include "support/PeakMemory.h"
#include "support/RunTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

using Answer = LoopbackHttpServer::Answer;
using Case = OpenAIClient::Failure::Case;

namespace {

// The keys are not in alphabetical order, while QJsonObject writes its keys sorted. A schema that
// was parsed and written again would differ from these bytes, and the raw body check in the first
// test relies on that.
const QByteArray kSchema = R"({"type":"object","properties":{"steps":{"type":"array"},"reply":{"type":"string"}}})";

// Text that doesn't parse as a JSON object gives an empty object, so a malformed body shows up as
// missing keys.
QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// The text is placed between the quotes as it stands, so the caller must already have escaped it
// for JSON.
Answer content(const QByteArray& text)
{
    return Answer::json(R"({"choices":[{"message":{"content":")" + text + R"("}}]})");
}

// The message is inserted unescaped, as in content(). The single quotes used by the tests need no
// escaping in JSON.
Answer error(const QByteArray& message, int status = 400)
{
    return Answer::json(R"({"error":{"message":")" + message + R"(","type":"invalid_request_error"}})", status,
                        "Bad Request");
}

// Takes a callable rather than a task, so that building the task also happens inside the try
// block. The task's result is dropped and success gives nullopt; an exception of another type
// passes through and fails the test.
template <typename Make>
std::optional<OpenAIClient::Failure> failureOf(Make make)
{
    try {
        runTask(make());
    } catch (const OpenAIClient::Failure& failure) {
        return failure;
    }
    return std::nullopt;
}

class OpenAIClientTest : public testing::Test {
protected:
    LoopbackHttpServer server;
    // Must stay below the server: members are initialized in the order of declaration, and this
    // initializer asks the server for its address.
    OpenAIClient client{QUrl(server.base().toString() + "/v1"), "sk-test", {.chat = 2s, .models = 2s, .transcription = 2s}};

    QList<QJsonObject> chatBodies() const
    {
        QList<QJsonObject> bodies;
        for (const auto& request : server.requests("/v1/chat/completions"))
            bodies << object(request.body);
        return bodies;
    }

    std::optional<OpenAIClient::Failure> chatFailure(const QString& model)
    {
        return failureOf([&] { return client.chat(model, "system", "user", kSchema); });
    }
};

// One standing answer serves all the attempts, so the client runs through its whole sequence:
// effort "minimal", then "low", then no effort field at all. The third refusal is the one the
// caller sees.
TEST_F(OpenAIClientTest, AReasoningModelStepsDownItsEffortAndStopsAfterThree)
{
    server.answer("/v1/chat/completions", error("Unsupported value: 'reasoning_effort' does not support 'minimal'."));
    const auto failure = chatFailure("gpt-5-mini");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Case::server);
    EXPECT_EQ(failure->message(), "OpenAI: Unsupported value: 'reasoning_effort' does not support 'minimal'.");

    const QList<QJsonObject> bodies = chatBodies();
    ASSERT_EQ(bodies.size(), 3);
    EXPECT_EQ(bodies[0].value("reasoning_effort"), QJsonValue("minimal"));
    EXPECT_EQ(bodies[1].value("reasoning_effort"), QJsonValue("low"));
    // The last attempt leaves the field out instead of naming another value, which leaves the
    // choice to the server.
    EXPECT_FALSE(bodies[2].contains("reasoning_effort"));
    for (const QJsonObject& body : bodies) {
        EXPECT_FALSE(body.contains("temperature"));
        EXPECT_EQ(body.value("model"), QJsonValue("gpt-5-mini"));
        EXPECT_EQ(body.value("messages"), QJsonValue(QJsonArray{QJsonObject{{"role", "system"}, {"content", "system"}},
                                                                QJsonObject{{"role", "user"}, {"content", "user"}}}));
        EXPECT_EQ(body.value("response_format"),
                  QJsonValue(QJsonObject{{"type", "json_schema"},
                                         {"json_schema", QJsonObject{{"name", "plan"}, {"strict", true},
                                                                     {"schema", object(kSchema)}}}}));
    }
    const auto request = server.requests("/v1/chat/completions").first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer sk-test");
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
    // Compares raw bytes, because the parsed comparison above ignores key order. The schema has to
    // reach the server exactly as the caller wrote it.
    EXPECT_TRUE(request.body.contains(R"("schema":)" + kSchema)) << request.body.constData();
}

TEST_F(OpenAIClientTest, ASecondEffortThatWorksEndsTheSteps)
{
    // The upper-case "GPT-5" shows that letter case doesn't matter when the client decides whether
    // a model takes an effort.
    for (const QString model : {"GPT-5", "o1-mini", "o3", "o4-mini"}) {
        // After C++ unescaping, the content holds JSON escapes for the quotes and the newline. The
        // client decodes them, then trims the blanks and the newline around the plan, which leaves
        // {"steps":[]}.
        server.answerInTurn("/v1/chat/completions", {error("reasoning_effort minimal is not supported"),
                                                     content("  {\\\"steps\\\":[]} \\n")});
        // Requests from earlier rounds are still recorded, so each round is measured by
        // difference: one refused attempt plus one accepted makes 2.
        const qsizetype before = server.requests().size();
        EXPECT_EQ(runTask(client.chat(model, "s", "u", kSchema)), R"({"steps":[]})") << model.toStdString();
        EXPECT_EQ(server.requests().size() - before, 2) << model.toStdString();
        EXPECT_EQ(chatBodies().last().value("reasoning_effort"), QJsonValue("low"));
    }
}

// The refusal has the same shape as the one that makes a reasoning model step down, yet here it
// ends the call after a single request.
TEST_F(OpenAIClientTest, OtherModelsAskOnceAtTemperatureZero)
{
    server.answer("/v1/chat/completions", error("Unsupported value: 'temperature'"));
    const auto failure = chatFailure("gpt-4o");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Case::server);
    const QList<QJsonObject> bodies = chatBodies();
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0].value("temperature"), QJsonValue(0));
    EXPECT_FALSE(bodies[0].contains("reasoning_effort"));
    EXPECT_TRUE(server.requests().first().body.contains(R"("temperature":0)"));
}

// The kind follows from what the body holds and not from the HTTP status alone. A refusal wins
// over usable content, and an error object without a message is worded as "error". Blank content,
// an empty choices list and a body that isn't JSON all count as an empty answer, even with status
// 502.
TEST_F(OpenAIClientTest, AnswersThatAreNoPlanAreWordedForTheUser)
{
    const struct {
        Answer answer;
        Case kind;
        QString message;
    } cases[] = {
        {Answer::json(R"({"choices":[{"message":{"content":"{}","refusal":"I can't help with that."}}]})"), Case::server,
         "OpenAI: I can't help with that."},
        {Answer::json(R"({"error":{"code":"invalid_api_key"}})", 401, "Unauthorized"), Case::server, "OpenAI: error"},
        {Answer::json(R"({"choices":[{"message":{"content":"  "}}]})"), Case::emptyAnswer, "OpenAI gave no answer."},
        {Answer::json(R"({"choices":[]})"), Case::emptyAnswer, "OpenAI gave no answer."},
        {Answer::json("<html>Bad gateway</html>", 502, "Bad Gateway"), Case::emptyAnswer, "OpenAI gave no answer."},
    };
    for (const auto& c : cases) {
        server.answer("/v1/chat/completions", c.answer);
        const auto failure = chatFailure("gpt-4o");
        ASSERT_TRUE(failure) << c.message.toStdString();
        EXPECT_EQ(failure->kind(), c.kind) << c.message.toStdString();
        EXPECT_EQ(failure->message(), c.message);
    }
    EXPECT_EQ(OpenAIClient::Failure::noKey().message(), "There's no OpenAI API key — add it in Settings ▸ AI Agent.");
}

// Covers three ways to get no answer: the server closes the connection, nobody listens at the
// address, and the time limit runs out. All three are reported as the same kind.
TEST_F(OpenAIClientTest, NoAnswerIsANetworkFailure)
{
    server.answer("/v1/chat/completions", Answer::closing());
    auto failure = chatFailure("gpt-4o");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Case::network);
    EXPECT_TRUE(failure->message().startsWith("OpenAI didn't answer: ")) << failure->message().toStdString();

    // Declared outside the block so that the address outlives the server it came from. The server
    // is destroyed at the closing brace, before the client uses the address.
    QUrl gone;
    {
        LoopbackHttpServer closed;
        gone = closed.base();
    }
    const OpenAIClient offline(gone, "sk-test");
    failure = failureOf([&] { return offline.models(); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Case::network);

    server.answer("/v1/models", Answer::silence());
    // Only the limit for the model list is shortened; the limits not named here keep their
    // defaults.
    const OpenAIClient impatient(QUrl(server.base().toString() + "/v1"), "sk-test", {.models = 200ms});
    failure = failureOf([&] { return impatient.models(); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Case::network);
}

// The failure's sentence, or an empty text when the call succeeded.
std::string messageOf(const std::optional<OpenAIClient::Failure>& failure)
{
    // An empty text can't equal an expected sentence, so a call that wrongly succeeds fails the
    // comparison instead of dereferencing an empty optional.
    return failure ? failure->message().toStdString() : std::string();
}

TEST_F(OpenAIClientTest, ARedirectFailsAndTheOtherHostGetsNeitherKeyNorPrompt)
{
    // This host has usable answers ready on all three paths. If the client followed a redirect,
    // the call would succeed and the request would be recorded here, so both checks below would
    // notice.
    LoopbackHttpServer other;
    other.answer("/v1/chat/completions", content("{}"));
    other.answer("/v1/models", Answer::json(R"({"data":[{"id":"gpt-4o"}]})"));
    other.answer("/v1/audio/transcriptions", Answer::json(R"({"text":"open"})"));
    const std::string sentence = QStringLiteral("OpenAI: the server redirected the request to 127.0.0.1:%1. Requests "
                                            "carrying your API key never follow a redirect.")
                                    .arg(other.port())
                                    .toStdString();
    const std::vector<float> samples{0.25f};
    // 307 and 308 ask a client to repeat the method and the body, which would carry the prompt
    // along, while clients commonly turn a POST into a GET after the others. The client must
    // refuse all five alike.
    for (const int status : {301, 302, 303, 307, 308}) {
        for (const QByteArray path : {"/v1/chat/completions", "/v1/models", "/v1/audio/transcriptions"}) {
            QUrl elsewhere = other.base();
            elsewhere.setPath(QString::fromLatin1(path));
            server.answer(path, Answer::redirect(status, elsewhere));
        }
        EXPECT_EQ(messageOf(chatFailure("gpt-4o")), sentence) << status;
        EXPECT_EQ(messageOf(failureOf([&] { return client.models(); })), sentence) << status;
        EXPECT_EQ(messageOf(failureOf([&] { return client.transcribe(samples, std::nullopt, "names", "m"); })),
                  sentence)
            << status;
    }
    EXPECT_TRUE(other.requests().isEmpty());
    const auto failure = chatFailure("gpt-4o");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Case::server);
    // Five statuses on three paths, plus the chat call just above, make 16 requests. A retry after
    // a redirect would raise the count.
    EXPECT_EQ(server.requests().size(), 5 * 3 + 1);
}

TEST_F(OpenAIClientTest, AnAnswerThatTricklesIsCutAtTheDeadline)
{
    // Each byte comes well within any wait for the next, and the whole
    // answer takes nearly three seconds.
    Answer trickle = content("{}");
    // The JSON body is 42 bytes long, so at 60 ms a byte it needs about 2.5 seconds, well past the
    // limit of 1 second set below. A timeout that restarts with each byte would not fire.
    trickle.pace = 60ms;
    server.answer("/v1/chat/completions", trickle);
    const OpenAIClient hurried(QUrl(server.base().toString() + "/v1"), "sk-test", {.chat = 1s});
    const auto failure = failureOf([&] { return hurried.chat("gpt-4o", "system", "user", kSchema); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Case::network);
    EXPECT_EQ(failure->message(), "OpenAI didn't answer: it took longer than 1 second");
}

// With an announced length the client could refuse from the header alone; without one it has to
// count the bytes as they arrive. Both ways must end in the same failure.
TEST_F(OpenAIClientTest, AnAnswerOfSixtyFourMegabytesFailsAtTheCapWithoutBeingReadWhole)
{
    for (const bool announced : {true, false}) {
        Answer huge = Answer::json(R"({"choices":[{"message":{"content":")");
        huge.fillBytes = qint64(64) << 20;
        // Closes the string and the brackets opened above, so the expected failure is about size
        // and not about a body cut short.
        huge.afterFill = R"("}}]})";
        huge.announcesLength = announced;
        server.answer("/v1/chat/completions", huge);
        const qint64 sentBefore = server.bodyBytesSent();
        const PeakMemory memory;
        const auto failure = chatFailure("gpt-4o");
        ASSERT_TRUE(failure) << announced;
        EXPECT_EQ(failure->kind(), Case::server);
        EXPECT_EQ(failure->message(), "OpenAI: the answer is larger than 16 MB");
        // The bound is twice the 16 MB cap, which leaves room for bytes the server has already
        // handed to the socket when the client stops reading.
        EXPECT_LT(server.bodyBytesSent() - sentBefore, qint64(32) << 20) << announced;
        // The growth is checked only where peak memory can be measured. Staying under 64 MB, the
        // size of the filler, shows that the answer wasn't held whole.
        if (memory.works()) {
            EXPECT_LT(memory.growth(), qint64(64) << 20) << announced;
        }
    }
}

// Ids starting with "gpt" or a small "o" stay, so "omni-moderation" is kept while "Omni",
// "whisper-1" and "dall-e-3" go. The entry without an id is skipped. Unlike the effort choice in
// chat, letter case counts here.
TEST_F(OpenAIClientTest, TheModelListKeepsChatModelsSorted)
{
    server.answer("/v1/models", Answer::json(R"({"data":[{"id":"whisper-1"},{"id":"o3-mini"},{"id":"gpt-5-mini"},
        {"id":"dall-e-3"},{"id":"gpt-4o"},{"object":"model"},{"id":"Omni"},{"id":"omni-moderation"}]})"));
    EXPECT_EQ(runTask(client.models()), QStringList({"gpt-4o", "gpt-5-mini", "o3-mini", "omni-moderation"}));
    const auto request = server.requests("/v1/models").first();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer sk-test");
    EXPECT_FALSE(request.headers.contains("content-type"));

    // A body without a data list gives an empty list and no failure, whereas an error object does
    // raise one.
    server.answer("/v1/models", Answer::json("{}"));
    EXPECT_EQ(runTask(client.models()), QStringList());
    server.answer("/v1/models", Answer::json(R"({"error":{"message":"Incorrect API key provided"}})", 401));
    const auto failure = failureOf([&] { return client.models(); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message(), "OpenAI: Incorrect API key provided");
}

// Reads the little-endian integer of `size` bytes at `offset`.
qint64 field(const QByteArray& data, qsizetype offset, int size)
{
    // Two-byte values are read as signed, so that negative samples come back negative; any other
    // size is read as four unsigned bytes. Nothing checks the bounds, so callers make sure of the
    // data's length first.
    return size == 2 ? qFromLittleEndian<qint16>(data.constData() + offset)
                     : qint64(qFromLittleEndian<quint32>(data.constData() + offset));
}

TEST(WavDataTest, TheHeaderAndSamplesAreWrittenByteForByte)
{
    // Values beyond ±1 are clamped, then scaled by 32767 and cut toward zero: 0.5 gives 16383.5
    // and is stored as 16383, and -2.0 becomes -1.0 and then -32767. NaN comes out as 32767.
    const std::vector<float> samples{1.5f, -2.0f, 0.5f, 0.0f, -0.5f, 1.0f, std::nanf(""), -1.0f};
    const QByteArray data = wavData(samples, 16000);
    ASSERT_EQ(data.size(), 44 + 16);
    EXPECT_EQ(data.left(4), "RIFF");
    // The size counts what follows this field: the whole 60 bytes less the first 8.
    EXPECT_EQ(field(data, 4, 4), 36 + 16);
    EXPECT_EQ(data.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(field(data, 16, 4), 16);
    EXPECT_EQ(field(data, 20, 2), 1);
    EXPECT_EQ(field(data, 22, 2), 1);
    EXPECT_EQ(field(data, 24, 4), 16000);
    // Bytes per second: 16000 samples of one channel at 2 bytes each.
    EXPECT_EQ(field(data, 28, 4), 32000);
    EXPECT_EQ(field(data, 32, 2), 2);
    EXPECT_EQ(field(data, 34, 2), 16);
    EXPECT_EQ(data.mid(36, 4), "data");
    EXPECT_EQ(field(data, 40, 4), 16);
    const qint64 expected[] = {32767, -32767, 16383, 0, -16383, 32767, 32767, -32767};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(field(data, 44 + 2 * i, 2), expected[i]) << "sample " << i;
}

// Fixes the order of the parts, the CRLF line ends and the closing boundary. A missing language
// and an empty prompt drop their whole part, while the model, the response format and the file are
// present in both forms.
TEST(TranscriptionFormTest, TheFormListsItsFieldsByteForByteAndLeavesOutWhatIsAbsent)
{
    const QByteArray full = transcriptionForm("B", "gpt-4o-transcribe", QStringLiteral("ru"), "Папки", "WAV");
    EXPECT_EQ(full, "--B\r\nContent-Disposition: form-data; name=\"model\"\r\n\r\ngpt-4o-transcribe\r\n"
                    "--B\r\nContent-Disposition: form-data; name=\"response_format\"\r\n\r\njson\r\n"
                    "--B\r\nContent-Disposition: form-data; name=\"language\"\r\n\r\nru\r\n"
                    "--B\r\nContent-Disposition: form-data; name=\"prompt\"\r\n\r\n"
                    + QString("Папки").toUtf8()
                    + "\r\n--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"command.wav\"\r\n"
                      "Content-Type: audio/wav\r\n\r\nWAV\r\n--B--\r\n");
    const QByteArray bare = transcriptionForm("B", "m", std::nullopt, "", "WAV");
    EXPECT_EQ(bare, "--B\r\nContent-Disposition: form-data; name=\"model\"\r\n\r\nm\r\n"
                    "--B\r\nContent-Disposition: form-data; name=\"response_format\"\r\n\r\njson\r\n"
                    "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"command.wav\"\r\n"
                    "Content-Type: audio/wav\r\n\r\nWAV\r\n--B--\r\n");
}

TEST_F(OpenAIClientTest, ATranscriptionSendsTheSamplesAsAWavFormAndTrimsTheText)
{
    server.answer("/v1/audio/transcriptions", Answer::json(R"({"text":"  открой папку  \n"})"));
    const std::vector<float> samples{0.5f, -2.0f, 1.5f};
    EXPECT_EQ(runTask(client.transcribe(samples, QStringLiteral("ru"), "prompt", "gpt-4o-transcribe")),
              "открой папку");
    const auto request = server.requests("/v1/audio/transcriptions").first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer sk-test");
    const QByteArray type = request.headers.value("content-type");
    ASSERT_TRUE(type.startsWith("multipart/form-data; boundary=Velloran-")) << type.constData();
    // The boundary is read back from the header, since the expected body can only be built with
    // the one this request used.
    const QByteArray boundary = type.mid(type.indexOf('=') + 1);
    EXPECT_EQ(boundary.size(), 9 + 36);
    // Rebuilds the whole body with the two functions tested above, which also shows that the
    // client writes its samples at 16000 Hz.
    EXPECT_EQ(request.body, transcriptionForm(boundary, "gpt-4o-transcribe", QStringLiteral("ru"), "prompt",
                                              wavData(samples, 16000)));

    // Blank text is a valid result here and comes back empty, while blank content in a chat answer
    // is a failure.
    server.answer("/v1/audio/transcriptions", Answer::json(R"({"text":"   "})"));
    EXPECT_EQ(runTask(client.transcribe(samples, std::nullopt, "", "m")), "");
    const QByteArray bare = server.requests("/v1/audio/transcriptions").last().body;
    EXPECT_FALSE(bare.contains("name=\"language\""));
    EXPECT_FALSE(bare.contains("name=\"prompt\""));
}

TEST(TranscriptionPromptTest, NamesLoseExtensionsAndSlashesAndStopAtForty)
{
    const QString head = "Команды файловому менеджеру Tarnwick на русском, английском или чешском. Форматы: "
                         "PSD, PDF, JPG, PNG, TIFF, hip, nk, aep, mov, mp4, zip, dmg, epub.";
    EXPECT_EQ(OpenAIClient::transcriptionPrompt({}), head);
    // Only the last extension goes, so "shot.v2.nk" becomes "shot.v2", and the leading dot of
    // ".hidden" doesn't start an extension. "Renders/" and "Renders" become one entry. "a.psd" and
    // "x/" shrink to a single character and are left out.
    EXPECT_EQ(OpenAIClient::transcriptionPrompt({"Renders/", "a.psd", "shot.v2.nk", "Renders", ".hidden", "x/"}),
              head + " Папки и файлы: Renders, shot.v2, .hidden.");
    QStringList names;
    for (int i = 1; i <= 41; ++i)
        names << QStringLiteral("name%1.txt").arg(i);
    names << QString(41, u'x');
    const QString prompt = OpenAIClient::transcriptionPrompt(names);
    // The full stop directly after name40 ends the sentence, so nothing follows the fortieth name.
    EXPECT_TRUE(prompt.contains("name40.")) << prompt.toStdString();
    EXPECT_FALSE(prompt.contains("name41"));
}

} // namespace
