#pragma once

#include "capture/transcripts/CallNotesReply.h"

#include <QString>

#include <span>

// The texts the call notes job sends the language model beyond a part's
// own notes: merging the notes of consecutive parts, and translating
// finished notes. The model's words stay English whatever the user's
// language. Pure; any thread.
namespace tarnwick::CallNotes {

// The system prompt for merging part notes into the notes of the whole
// call, in `code` ("auto": the language the notes are in).
QString mergePrompt(const QString& code);

// "Part 1:\n<notes JSON>", a blank line between the parts.
QString mergeInput(std::span<const Notes> parts);

// The system prompt for translating notes into `code`, their structure and
// "Me"/"Them" kept.
QString translationPrompt(const QString& code);

} // namespace tarnwick::CallNotes
