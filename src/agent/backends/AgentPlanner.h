#pragma once

#include "platform/RawValues.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <array>

namespace tarnwick {

class Defaults;
class RequestCancel;

// Sends one planner request - the system prompt and the context message of
// a command - to the chosen language-model backend and returns the model's
// raw answer with the name of the model that wrote it. The OpenAI API, or
// any server that answers its chat-completions protocol at the base address
// setting, is used when chosen and a key is stored, or without a key when
// that address is this computer's (llama-server, vLLM, LM Studio, LocalAI);
// otherwise, and when it cannot be reached, the request goes to the local
// model server instead, without a word. Settings are read afresh at each
// call.
namespace AgentPlanner {

enum class Backend { local, openAI };

inline constexpr const char* kBackendKey = "com.moorcrest.agent.planner";
inline constexpr const char* kOpenAIModelKey = "com.moorcrest.agent.openai.model";

struct Answer {
    QString text;  // trimmed by the backend, never empty
    QString model;

    bool operator==(const Answer&) const = default;
};

// Throws OllamaClient::Failure, OpenAIClient::Failure (every case but
// network, which falls back to the local server) or RequestCancelled.
QCoro::Task<Answer> plan(QString system, QString user, const Defaults& defaults, RequestCancel* cancel = nullptr);

// True when the backend setting holds exactly "openai".
bool usesOpenAI(const Defaults& defaults);

// The OpenAI model setting trimmed of spaces and tabs; "gpt-5-mini" when
// absent or blank.
QString openAIModel(const Defaults& defaults);

} // namespace AgentPlanner

template <>
struct RawValueTable<AgentPlanner::Backend> {
    static constexpr std::array<RawValue<AgentPlanner::Backend>, 2> entries{{
        {AgentPlanner::Backend::local, "local"},
        {AgentPlanner::Backend::openAI, "openai"},
    }};
};

} // namespace tarnwick
