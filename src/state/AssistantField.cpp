/*
 * Maps the session's kind and the typed text to one action and leaves carrying it out to the
 * caller.
 */
#include "state/AssistantField.h"

namespace tarnwick::AssistantField {

std::optional<QString> trimmedEntry(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

ReturnAction returnAction(const VoiceSession::FieldState& state, const QString& text)
{
    using Kind = VoiceSession::FieldState::Kind;
    // White space alone does not count: "  " while listening stops the dictation instead of
    // submitting.
    const bool typed = trimmedEntry(text).has_value();
    switch (state.kind) {
    case Kind::idle:
    case Kind::message:
        return typed ? ReturnAction::submit : ReturnAction::ignore;
    case Kind::listening:
        return typed ? ReturnAction::submit : ReturnAction::stopListening;
    case Kind::transcribingOrThinking:
    case Kind::running:
        return ReturnAction::ignore;
    case Kind::done:
        return ReturnAction::reset;
    case Kind::planReady:
    case Kind::planNotRunnable:
        // Tested before the two plan kinds part, so a problem beeps even where typed text would
        // otherwise be submitted.
        if (state.problem)
            return ReturnAction::beep;
        return state.kind == Kind::planReady ? ReturnAction::runPlan : ReturnAction::submit;
    }
    return ReturnAction::ignore;
}

} // namespace tarnwick::AssistantField
