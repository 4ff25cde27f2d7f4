#pragma once

#include "capture/transcripts/TranscriptSegments.h"

#include <QString>

#include <optional>
#include <span>

// What the clip finder asks the language model and how it words the length
// of a clip. The model's words stay English whatever the user's language.
// Pure; any thread.
namespace tarnwick::ClipFinder {

// A clip's shortest length for a longest one: a quarter, to the nearest
// whole second (halves up), at least 10.
qint64 shortestSeconds(double maxSeconds);

// The system prompt: up to five self-contained passages of the length
// range, by line numbers, with a title, the hook and five scores, as JSON.
QString prompt(double maxSeconds);

// `text`, then a blank line and the request for titles in the language (its
// own reminder after it when it has one); unchanged for none or "auto".
QString withLanguage(const QString& text, const std::optional<QString>& code);

// Segments `first` to `end` (exclusive) as "L<index> [m:ss] text" lines,
// the index counted in the whole transcript.
QString numberedLines(std::span<const Segment> segments, qsizetype first, qsizetype end);

// The length range in messages and labels: "15–60 s", "30 s – 2 min",
// "1–4 min", "0:23 – 1:30".
QString lengthText(double maxSeconds);

} // namespace tarnwick::ClipFinder
