#pragma once

#include "llm/schemas/VisionDescription.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What the local model is asked about a document and how its answer is
// read: a type (one of twelve keys), one or two sentences and a few
// keywords, in the language asked for. Nothing here touches the disk or the
// network; any thread.
namespace tarnwick::DocumentSummary {

// The model sees no more of a document's text than this.
inline constexpr qsizetype kBodyCharacters = 6000;
// A text shorter than this gets no summary.
inline constexpr qsizetype kLeastBody = 20;
inline constexpr int kPredictTokens = 1500;

// The system message, with the language named for "ru" (Russian), "cs"
// (Czech) and English for any other code.
QString prompt(const QString& lang);

// The answer's JSON schema, as the exact text the server is sent.
QByteArray schema();

// The chat request for `model` about the file named `fileName` with the
// (already indexed) text `body`, the schema written in as its "format".
QByteArray requestBody(const QString& model, const QString& fileName, const QString& body, const QString& lang);

// The model's answer read: the type (text, else "other") and the keywords
// lower-cased, the summary trimmed; none when the answer is no JSON object.
// The summary is `description`, the type `name`, the keywords `tags`.
std::optional<VisionDescription> parsed(const QString& answer);

} // namespace tarnwick::DocumentSummary
