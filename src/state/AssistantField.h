#pragma once

#include "state/command/VoiceSession.h"

#include <QString>

#include <optional>

// The text field of the header and of a pane's filter row either filters the
// listing or takes commands for the assistant; this decides what Return does
// in the second mode. Pure; any thread.
namespace tarnwick::AssistantField {

enum class Mode { filter, assistant };

enum class ReturnAction {
    submit,        // send the typed text as a new command
    runPlan,       // run the plan that is shown
    stopListening, // end the dictation under way
    reset,         // clear the finished session for a new command
    beep,          // refuse with the alert sound
    ignore,
};

// The text without white space and line breaks at its ends; none when
// nothing is left.
std::optional<QString> trimmedEntry(const QString& text);

// A shown plan is run whatever is typed, a plan with a problem is refused,
// and typed text becomes a command while the session idles, listens or
// shows a message.
ReturnAction returnAction(const VoiceSession::FieldState& state, const QString& text);

} // namespace tarnwick::AssistantField
