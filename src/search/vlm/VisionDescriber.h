#pragma once

#include "llm/clients/OllamaClient.h"
#include "llm/schemas/VisionDescription.h"
#include "remote/cloud/CloudPlaceholders.h"
#include "search/visual/VisionLanguages.h"

#include <QCoro/QCoroTask>
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnwick {
class VisualIndex;
}

// Asking the local vision model what one file shows: a proposed name, a
// sentence and tags in the languages the caller chooses, remembered in the
// visual index's captions per file, pair of languages and modification time,
// so an unchanged file is never sent twice for the same pair.
namespace tarnwick::VisionLM {

// The instruction for one picture, and for a video's contact sheet.
QString picturePrompt(const Languages& languages);
QString videoPrompt(const Languages& languages);

// The model's answer read as a description: a JSON object whose cleaned name
// or trimmed description is not empty; tags lower-cased, trimmed, non-empty,
// at most 30 characters, each once, at most eight, and none at all unless
// the answer's list holds only strings.
std::optional<VisionDescription> parseAnswer(const QString& answer);

// The one way from a proposed name to a file name's words: lower case, the
// punctuation that cannot stand in a name (slashes, colons, dots, quotes,
// brackets …) turned into spaces, words joined by single spaces, at most 60
// characters.
QString cleanName(const QString& proposed);

// The chat request for `picture` (Base64 of its JPEG at quality 80): the
// client's chat body with the prompt as system message and "File: " and the
// file's name as user message, answering to the description's JSON schema,
// the picture on the last user message.
QByteArray requestBody(const QString& model, const QString& prompt, const QString& fileName,
                       const QByteArray& base64Picture);

// The picture as Base64 of its JPEG at quality 80; empty when it cannot be
// encoded.
QByteArray jpegBase64(const QImage& picture);

// The description of the file: the stored caption while the file is
// unchanged, else the model's answer to a preview of at most 640 pixels (a
// contact sheet of up to six frames for a video that is on this computer),
// stored when it reads as one. None on every failure (no picture, the server
// unreachable or refusing, an answer that reads as nothing), with the cache
// left as it was. The index outlives the call; its work runs on the work
// pool, the request on the calling thread's event loop.
QCoro::Task<std::optional<VisionDescription>>
describe(QUrl file, Languages languages, QString model, OllamaClient client, VisualIndex& index,
         std::shared_ptr<const CloudSync::CloudPlaceholders> placeholders = CloudSync::CloudPlaceholders::system());

} // namespace tarnwick::VisionLM
