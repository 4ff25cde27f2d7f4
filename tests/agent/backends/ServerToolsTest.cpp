/*
 * Checks which tools survive when toolsForServer fits a full set of them to the state of the model
 * server. allPresent builds the full set from stub coroutines, and each table row passes a new set
 * through the filter with another server status. The stubs are not run here: the test only asks
 * whether each callable is still set.
 */
#include "agent/backends/ServerTools.h"
#include "checks/preflight/PreflightReport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Every model service present, as an engine would fill them.
Tools allPresent()
{
    Tools tools(QUrl(u"file:///home/u/"_s));
    tools.seer = [](QUrl, VisionLM::Languages) -> QCoro::Task<std::optional<VisionDescription>> { co_return {}; };
    tools.summarizer = tools.seer;
    tools.explainer = [](QList<Preflight::Report>, QString) -> QCoro::Task<std::optional<QString>> { co_return {}; };
    tools.looks = [](QUrl, QUrl) -> QCoro::Task<std::optional<float>> { co_return {}; };
    tools.embedder = [](QUrl) -> QCoro::Task<std::optional<QList<float>>> { co_return {}; };
    tools.groupNamer = [](QList<QUrl>, QString) -> QCoro::Task<std::optional<QString>> { co_return {}; };
    return tools;
}

TEST(ServerToolsTest, TheModelServicesGoWhenTheServerOrTheVisionModelIsMissing)
{
    // The model name has to match whole: with qwen3-vl:8b asked for, an installed qwen3-vl:latest
    // does not count, and neither does a server that holds only llava:7b.
    const struct {
        const char* name;
        OllamaClient::Status status;
        bool modelServices;
    } cases[] = {
        {"server down", {false, std::nullopt, {}}, false},
        {"model missing", {true, u"0.9"_s, {u"llava:7b"_s}}, false},
        {"model installed", {true, u"0.9"_s, {u"llava:7b"_s, u"qwen3-vl:8b"_s}}, true},
        {"installed as latest", {true, u"0.9"_s, {u"qwen3-vl:latest"_s}}, false},
    };
    for (const auto& entry : cases) {
        const Tools tools = toolsForServer(allPresent(), entry.status, u"qwen3-vl:8b"_s);
        EXPECT_EQ(bool(tools.seer), entry.modelServices) << entry.name;
        EXPECT_EQ(bool(tools.summarizer), entry.modelServices) << entry.name;
        EXPECT_EQ(bool(tools.explainer), entry.modelServices) << entry.name;
        // The image model is the program's own, whatever the server says.
        EXPECT_TRUE(tools.looks) << entry.name;
        EXPECT_TRUE(tools.embedder) << entry.name;
        EXPECT_TRUE(tools.groupNamer) << entry.name;
        // allPresent does not set this one, so it has to be there without any help from the stubs.
        EXPECT_TRUE(tools.driveID) << entry.name;
    }
}

} // namespace
} // namespace tarnwick::Agent
