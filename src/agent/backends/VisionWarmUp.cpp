/*
 * Lets a warm-up request through unless the one before it was for the same model and still inside
 * the window.
 */
#include "agent/backends/VisionWarmUp.h"

#include "agent/backends/VoiceCommand.h"
#include "llm/clients/OllamaClient.h"
#include "platform/system/MemoryBudget.h"

#include <optional>

namespace tarnwick::VisionWarmUp {
namespace {

struct LastWarmUp {
    QString model;
    Clock::Duration at;
};

std::optional<LastWarmUp>& lastWarmUp()
{
    static std::optional<LastWarmUp> last;
    return last;
}

QCoro::Task<> send(OllamaClient client, QString model) { co_await client.warmUp(std::move(model)); }

} // namespace

bool warmUpVisionModel(const QString& model, Clock::Duration now, const Defaults& defaults)
{
    std::optional<LastWarmUp>& last = lastWarmUp();
    // Only the latest pair is kept: models A, B, A within ten seconds send three requests, A, A
    // only one.
    if (last && last->model == model && now - last->at < kWindow)
        return false;
    last = LastWarmUp{model, now};
    // `send` takes both by value, so they outlive this call.
    send(OllamaClient(OllamaClient::base(defaults)), model);
    return true;
}

QString currentVisionModel(const Defaults& defaults)
{
    return VoiceCommand::visionModelName(defaults, smallModelMemory(), OllamaClient::lastKnownModels());
}

} // namespace tarnwick::VisionWarmUp
