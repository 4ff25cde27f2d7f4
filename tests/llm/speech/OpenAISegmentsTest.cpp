/*
 * Checks how OpenAISpeechEngine turns a transcription request into timed segments, against a local
 * HTTP server in place of the API and a recording stub in place of the on-device engine. Each test
 * sets the server's answer first, then builds an engine, runs the coroutine to its end with
 * runTask and looks at both sides. The rule under test is that any answer from the server, even an
 * error, is final, while no answer hands the same samples to the device. The stub's call count
 * tells the two apart.
 */
#include "llm/speech/OpenAISpeechEngine.h"

#include "llm/clients/TranscriptionForm.h"
#include "llm/clients/WavData.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunTask.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tarnwick {
namespace {

using Answer = test::LoopbackHttpServer::Answer;

// The on-device side, remembering what reached it.
class DeviceEngine final : public SpeechEngine {
public:
    int calls = 0;
    QString language;
    // Starts at -1, which no test passes as an offset, so an untouched value can't be taken for a
    // real one.
    double offset = -1;
    qsizetype samples = 0;

    QCoro::Task<Result> transcribeSegments(const std::vector<float>& given, const QString& asked, bool,
                                           double at) override
    {
        ++calls;
        language = asked;
        offset = at;
        samples = qsizetype(given.size());
        // One segment a second long from the given offset, with a text that no server answer here
        // contains, so its origin is plain.
        co_return Result{{{at, at + 1, QStringLiteral("on device")}}, QStringLiteral("en")};
    }
};

const QByteArray kPath = "/v1/audio/transcriptions";

class OpenAISegmentsTest : public ::testing::Test {
protected:
    test::LoopbackHttpServer server;
    // Not owned: it points into the engine made last and dangles once that engine is gone.
    DeviceEngine* device = nullptr;

    OpenAISpeechEngine engine(const QUrl& base)
    {
        // The pointer is taken before the move, since the engine owns the stub afterwards. Every
        // call makes a fresh stub with its count at zero.
        auto onDevice = std::make_unique<DeviceEngine>();
        device = onDevice.get();
        // Two seconds is the deadline for segments, short enough for the test with a silent server
        // to wait it out.
        return OpenAISpeechEngine(OpenAIClient(base, QStringLiteral("sk-test"), {.segments = 2s}),
                                  std::move(onDevice));
    }
    QUrl base() const { return QUrl(server.base().toString() + "/v1"); }
    // At the 16000 Hz used for the WAV below, 3200 samples are 0.2 s of sound.
    const std::vector<float> samples = std::vector<float>(3200, 0.25f);
};

// Segments come back on the recording's time line, blank ones left out;
// the language named is answered by its code.
TEST_F(OpenAISegmentsTest, TimedSegmentsAreMovedByTheOffset)
{
    // With the offset of 60, the first segment becomes 60 to 61.5. The second ends at 1.2, before
    // its start of 1.5, so its end is raised to the start and both become 61.5. The third is blank
    // and the fourth has no start, so both are dropped.
    server.answer(kPath, Answer::json(R"({"text":"Dobrý den. Jak se máte?","language":"czech","segments":[
        {"id":0,"start":0.0,"end":1.5,"text":" Dobrý den."},
        {"id":1,"start":1.5,"end":1.2,"text":" Jak se máte? "},
        {"id":2,"start":2.0,"end":2.5,"text":"   "},
        {"id":3,"end":3.0,"text":"no start"}]})"));
    OpenAISpeechEngine openAI = engine(base());
    const SpeechEngine::Result result =
        test::runTask(openAI.transcribeSegments(samples, QStringLiteral("auto"), false, 60));
    EXPECT_EQ(result.language, "cs");
    ASSERT_EQ(result.segments.size(), 2u);
    EXPECT_EQ(result.segments[0], (SpeechSegment{60, 61.5, "Dobrý den."}));
    EXPECT_EQ(result.segments[1], (SpeechSegment{61.5, 61.5, "Jak se máte?"}));
    EXPECT_EQ(device->calls, 0);

    const auto requests = server.requests(kPath);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].headers.value("authorization"), "Bearer sk-test");
    const QByteArray type = requests[0].headers.value("content-type");
    // The boundary is taken from the request itself; with it the expected form can be built again
    // and compared byte for byte.
    const QByteArray boundary = type.mid(type.indexOf('=') + 1);
    EXPECT_EQ(requests[0].body, transcriptionForm(boundary, "whisper-1", std::nullopt, QString(),
                                                  wavData(samples, 16000), TranscriptionAnswer::segments));
    EXPECT_TRUE(requests[0].body.contains("name=\"response_format\"\r\n\r\nverbose_json\r\n"));
    EXPECT_TRUE(requests[0].body.contains("name=\"timestamp_granularities[]\"\r\n\r\nsegment\r\n"));
}

TEST_F(OpenAISegmentsTest, AStatedLanguageIsSentAndKept)
{
    server.answer(kPath, Answer::json(R"({"language":"english","segments":[{"start":0,"end":1,"text":"Hi."}]})"));
    OpenAISpeechEngine openAI = engine(base());
    const SpeechEngine::Result result =
        test::runTask(openAI.transcribeSegments(samples, QStringLiteral("ru"), true, 0));
    // The language asked for wins over the "english" in the answer.
    EXPECT_EQ(result.language, "ru");
    EXPECT_TRUE(server.requests(kPath).first().body.contains("name=\"language\"\r\n\r\nru\r\n"));
    // A language the API names that is known nowhere stays "auto".
    server.answer(kPath, Answer::json(R"({"language":"klingon-ish","segments":[]})"));
    EXPECT_EQ(test::runTask(openAI.transcribeSegments(samples, QStringLiteral("auto"), true, 0)).language, "auto");
}

// An answer with an error is the user's to see: nothing goes to the device.
TEST_F(OpenAISegmentsTest, AnErrorAnswerFailsWithoutFallingBack)
{
    server.answer(kPath, Answer::json(R"({"error":{"message":"Invalid file format."}})", 400, "Bad Request"));
    OpenAISpeechEngine openAI = engine(base());
    try {
        (void)test::runTask(openAI.transcribeSegments(samples, QStringLiteral("auto"), false, 0));
        // Reached only if nothing was thrown; the failure has to come out of the coroutine through
        // runTask.
        FAIL() << "no failure";
    } catch (const OpenAIClient::Failure& failure) {
        EXPECT_EQ(failure.kind(), OpenAIClient::Failure::Case::server);
        EXPECT_EQ(failure.message(), "OpenAI: Invalid file format.");
    }
    EXPECT_EQ(device->calls, 0);
}

// No answer at all: the stretch is heard on the device instead, as it was.
TEST_F(OpenAISegmentsTest, NoAnswerAtAllFallsBackToTheDevice)
{
    // Listening once gets a port that was free, and closing it again leaves an address where a
    // connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    OpenAISpeechEngine openAI = engine(QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(port)));
    const SpeechEngine::Result result =
        test::runTask(openAI.transcribeSegments(samples, QStringLiteral("auto"), true, 12.5));
    EXPECT_EQ(device->calls, 1);
    EXPECT_EQ(device->language, "auto");
    EXPECT_EQ(device->offset, 12.5);
    EXPECT_EQ(device->samples, qsizetype(samples.size()));
    ASSERT_EQ(result.segments.size(), 1u);
    EXPECT_EQ(result.segments[0].text, "on device");

    // A server that never answers within the deadline is no answer either.
    server.answer(kPath, Answer::silence());
    // This engine brings a new stub and moves the device pointer to it, so the count of 1 below
    // belongs to this call alone.
    OpenAISpeechEngine silent = engine(base());
    (void)test::runTask(silent.transcribeSegments(samples, QStringLiteral("auto"), true, 0));
    EXPECT_EQ(device->calls, 1);
}

TEST(OpenAILanguageTest, LanguageNamesBecomeTheirCodes)
{
    struct Case {
        const char* name;
        const char* code;
    };
    // Case and surrounding blanks don't matter, and a name that is empty or unknown gives an empty
    // code.
    for (const Case& c : {Case{"english", "en"}, Case{"Czech", "cs"}, Case{"russian", "ru"}, Case{" german ", "de"},
                          Case{"japanese", "ja"}, Case{"", ""}, Case{"klingon-ish", ""}})
        EXPECT_EQ(OpenAISpeechEngine::languageCode(QString::fromUtf8(c.name)), c.code) << c.name;
}

} // namespace
} // namespace tarnwick
