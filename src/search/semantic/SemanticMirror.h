#pragma once

#include "search/semantic/SemanticModel.h"

#include <QString>

#include <optional>

// An organisation's own copy of the model files: a base address under which
// each model's files lie as <base>/<model id>/<file name>. The installer
// asks it first for every file and falls back to the published addresses
// when it fails (a 404 included); the digests and sizes checked are the
// published ones all the same, so a mirror can only serve the real files.
namespace tarnwick::SemanticModel {

// The setting holding the base address; absent or empty when none is used.
inline constexpr const char* kMirrorKey = "semantic.mirror";

// Why the text cannot be a mirror's base address, as the user's sentence;
// none when it can, and none for an empty text (no mirror). Only an
// absolute http or https address with a host is taken, without a user name
// or password, a query or a fragment.
std::optional<QString> mirrorProblem(const QString& text);

// The base address of the setting "semantic.mirror" of the standard
// settings when it is set and usable; none otherwise.
std::optional<QString> mirrorInUse();

// The manifest with each file's mirror address before its published ones;
// unchanged without a usable `base`.
Manifest mirrored(Manifest manifest, const std::optional<QString>& base);

} // namespace tarnwick::SemanticModel
