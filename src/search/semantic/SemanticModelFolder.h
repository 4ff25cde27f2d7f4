#pragma once

#include "search/semantic/SemanticModel.h"

#include <QUrl>

#include <optional>

// Where the models live and what of them is on the disk.
//
// Contract:
// - The models folder is $XDG_DATA_HOME/Tarnwick/models (AppFolders), a
//   model's folder the models folder and its id. Nothing here makes them.
// - The lookups walk the model's folder in depth by descriptor, never
//   following a link, and take only regular files: an entry that is a link,
//   a named pipe or a folder is no encoder and no tokenizer.
// - Every call reads the disk anew and keeps nothing, so an install or a
//   removal is seen at the next call. They block on the disk: call them
//   from a worker thread, never the main one. Any thread.
namespace tarnwick::SemanticModel {

// The name of the installer's record inside the model's folder.
inline constexpr const char* kInstalledFileName = "installed.json";

QUrl folder();
QUrl directory(const Manifest& manifest);

// The first regular file anywhere below the model's folder named as the
// manifest publishes the tower's weights (a name ending ".safetensors"),
// else `stem` + ".safetensors" ("ImageEncoder", "TextEncoder"); none when
// there is none or the folder cannot be read.
std::optional<QUrl> modelURL(const Manifest& manifest, const QString& stem);
// The first regular file named "tokenizer.json" anywhere below the model's
// folder.
std::optional<QUrl> tokenizerURL(const Manifest& manifest);

// Whether the model's folder holds an "installed.json" that reads as a
// manifest of the wanted version (only the version is compared), both
// encoders and the tokenizer. Never fails: anything unreadable is a no.
bool isInstalled(const Manifest& manifest);

// The model chosen in the setting "semantic.model" when it is in the
// catalogue and installed; else the last installed one of the catalogue;
// else the base model (then not installed).
Manifest active();

// The sizes of everything below the model's folder that is not a folder
// (a link counts its own size); 0 when there is no folder.
qint64 sizeOnDisk(const Manifest& manifest);

// Deletes the model's folder with all in it, by descriptor: a link inside
// is deleted as a link, and a folder that is a link is removed as that link,
// never what it leads to. An id that is no plain name of the models folder
// (empty, ".", "..", or holding "/") removes nothing. Failures are ignored:
// what cannot be deleted stays.
void remove(const Manifest& manifest);

} // namespace tarnwick::SemanticModel
