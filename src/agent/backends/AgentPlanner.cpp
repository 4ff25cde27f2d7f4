/*
 * Runs one planner request against the chosen backend. plan() tries askOpenAI() first when the
 * settings ask for it; an empty result from there means "use the local server", while an exception
 * goes straight to the caller. askLocalServer() has no further fallback, so it either answers or
 * throws.
 */
#include "agent/backends/AgentPlanner.h"

#include "agent/backends/VoiceCommand.h"
#include "agent/planner/PlanSchema.h"
#include "llm/clients/OllamaClient.h"
#include "llm/clients/OpenAIClient.h"
#include "llm/schemas/SchemaSplice.h"
#include "platform/store/Defaults.h"
#include "platform/system/MemoryBudget.h"
#include "platform/text/Trimming.h"

#include <QJsonObject>

namespace tarnwick::AgentPlanner {
namespace {

QCoro::Task<std::optional<Answer>> askOpenAI(const QString& system, const QString& user, const Defaults& defaults,
                                             RequestCancel* cancel)
{
    // The key is awaited before anything is sent.
    auto reading = OpenAIClient::readKey(QString::fromLatin1(OpenAIClient::kKeyService),
                                         QString::fromLatin1(OpenAIClient::kKeyAccount));
    const std::optional<QString> key = co_await reading;
    const QUrl base = OpenAIClient::base(defaults);
    // A compatible server on this computer needs no key.
    if (!key && !OpenAIClient::isLoopback(base))
        co_return std::nullopt;
    // Read after the key has arrived, so a model setting changed during that wait already counts.
    const QString model = openAIModel(defaults);
    const OpenAIClient client(base, key.value_or(QString()));
    try {
        auto chat = client.chat(model, system, user, Agent::planSchema(true).toUtf8(), cancel);
        const QString text = co_await chat;
        co_return Answer{text, model};
    } catch (const OpenAIClient::Failure& failure) {
        // Unreachable OpenAI is the one failure the local server answers for.
        if (failure.kind() != OpenAIClient::Failure::Case::network)
            throw;
    }
    co_return std::nullopt;
}

QCoro::Task<Answer> askLocalServer(const QString& system, const QString& user, const Defaults& defaults,
                                   RequestCancel* cancel)
{
    // The choice uses the list of the previous status request; this one's
    // list serves the next command.
    const QString model =
        VoiceCommand::visionModelName(defaults, smallModelMemory(), OllamaClient::lastKnownModels());
    const OllamaClient client(OllamaClient::base(defaults));
    auto asking = client.installedModels();
    const OllamaClient::Status status = co_await asking;
    // Both checks come before the chat is posted, so the caller gets a precise failure: no server,
    // or the name of the model it lacks.
    if (!status.running)
        throw OllamaClient::Failure::notRunning();
    if (!OllamaClient::isInstalled(model, status.models))
        throw OllamaClient::Failure::missingModel(model);
    const QByteArray plain = OllamaClient::chatBody(model, system, user, QJsonObject(), 1500);
    // The plan schema is put in under "format"; if that yields nothing, the body goes out without
    // it instead of failing the command.
    const QByteArray body =
        SchemaSplice::spliced(plain, {"format"}, Agent::planSchema(false).toUtf8()).value_or(plain);
    auto chat = client.postChat(model, body, cancel);
    const QString text = co_await chat;
    co_return Answer{text, model};
}

} // namespace

// The two texts are taken by value and live in the coroutine's frame, so the helpers can hold
// references to them across their waits. `defaults` and `cancel` are not copied: the caller must
// keep both alive until the task has finished.
QCoro::Task<Answer> plan(QString system, QString user, const Defaults& defaults, RequestCancel* cancel)
{
    if (usesOpenAI(defaults)) {
        auto asking = askOpenAI(system, user, defaults, cancel);
        const std::optional<Answer> answer = co_await asking;
        if (answer)
            co_return *answer;
    }
    auto asking = askLocalServer(system, user, defaults, cancel);
    const Answer answer = co_await asking;
    co_return answer;
}

bool usesOpenAI(const Defaults& defaults)
{
    const std::optional<QString> stored = defaults.text(QString::fromLatin1(kBackendKey));
    // A missing or unknown value compares unequal, so the request goes to the local server.
    return stored && fromRawValue<Backend>(*stored) == Backend::openAI;
}

QString openAIModel(const Defaults& defaults)
{
    // A missing setting becomes an empty string here, so the one check below covers missing and
    // blank alike.
    const QString model = trimmedOfSpacesAndTabs(defaults.text(QString::fromLatin1(kOpenAIModelKey)).value_or(QString()));
    return model.isEmpty() ? QStringLiteral("gpt-5-mini") : model;
}

} // namespace tarnwick::AgentPlanner
