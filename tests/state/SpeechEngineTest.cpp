/*
 * Runs the engine that chosenSpeechEngine picks for a stored word and key against a loopback
 * server, and counts the requests that reach it. The choice is judged by this traffic, not by the
 * type of the engine returned.
 */
#include "state/settings/SpeechEngineChoice.h"

#include "llm/speech/SpeechEngine.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunTask.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Answer = test::LoopbackHttpServer::Answer;

// The audio leaves the computer only with the engine "openai" and a key.
TEST(SpeechEngineTest, OnlyOpenAIWithAKeySendsTheRecordingOut)
{
    test::LoopbackHttpServer server;
    // A well-formed answer lets the one case that does send run to its end.
    server.answer("/v1/audio/transcriptions",
                  Answer::json(R"({"language":"english","segments":[{"start":0,"end":1,"text":"Hello."}]})"));
    const QUrl base(server.base().toString() + "/v1");
    const std::vector<float> samples(16000, 0.0f);
    struct Case {
        const char* stored;
        std::optional<QString> key;
        int requests;
    };
    const QString key = QStringLiteral("sk-stored-key-0123456789");
    for (const Case& c : {Case{"whisper", key, 0}, Case{"", key, 0}, Case{"apple", key, 0}, Case{"siri", key, 0},
                          Case{"openai", std::nullopt, 0}, Case{"openai", QString(), 0}, Case{"openai", key, 1}}) {
        // One server serves the whole table and its request list keeps growing, so each case
        // compares against the count before it.
        const qsizetype before = server.requests().size();
        const std::unique_ptr<SpeechEngine> engine = chosenSpeechEngine(QString::fromLatin1(c.stored), c.key, base);
        // Words without an engine of their own, such as "siri", must still yield an engine, not
        // null.
        ASSERT_TRUE(engine);
        (void)test::runTask(engine->transcribeSegments(samples, QStringLiteral("auto"), false, 0));
        EXPECT_EQ(server.requests().size() - before, c.requests) << c.stored;
    }
}

} // namespace
} // namespace tarnwick
