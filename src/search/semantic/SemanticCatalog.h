#pragma once

#include "search/semantic/SemanticModel.h"

#include <QList>
#include <QString>

#include <optional>

// The two image-text models on offer. The files are our own artefacts (the
// encoders' weights as safetensors, zipped, and the tokenizer's
// "tokenizer.json", zipped). No address or digest of them is published yet,
// so every address list is empty and every digest blank: the installer then
// says the model isn't published for download, and tests that install give
// it a catalogue of their own with digests they computed.
namespace tarnwick::SemanticModel {

// The model in use while no other is installed.
inline constexpr const char* kBaseImageModel = "siglip2-base-patch16-256";
// The large model.
inline constexpr const char* kLargeImageModel = "siglip2-so400m-patch16-384";

// Base, then So400m: the order in which the active model is chosen. Built
// once, thread-safe, never changed.
const QList<Manifest>& catalog();
const Manifest& base();
const Manifest& so400m();

// The attention head count of both towers of a catalogued model, which its
// published weights do not record (their shapes do not tell it); none for an
// id not in the catalogue.
std::optional<qint64> attentionHeads(const QString& modelId);

} // namespace tarnwick::SemanticModel
