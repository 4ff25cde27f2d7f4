#pragma once

#include <QString>

#include <optional>

// Where the upscaling networks are installed.
namespace tarnwick::Upscaler {

// The folders searched for a network, in order: the folder the environment
// variable VELLORAN_MODELS names (read on every call), when it is set; then
// `resourcesFolder` + "/Models", when `resourcesFolder` is not empty.
// The path of the first "<folder>/<name>.onnx" that exists (any kind of
// entry counts), or none. Reads the disk (lstat).
std::optional<QString> modelPath(const QString& name, const QString& resourcesFolder);

// The program's own resources folder: "../share/tarnwick" beside the
// folder of its executable.
QString programResources();

} // namespace tarnwick::Upscaler
