#pragma once

#include "platform/Error.h"

#include <QString>

namespace tarnwick::GLTF {

// Why a glTF or GLB file cannot be shown: damage (`corrupt`, the detail
// names the part: "accessor 3", "buffer 1 has no data"), a feature the
// preview does not read (`unsupported`: "Draco mesh compression", "glTF
// 1.0"), an external file that cannot be read (`missingFile`, its
// percent-decoded name), bytes that are no glTF at all, or a scene with
// nothing to show.
class LoadError : public Error {
public:
    enum class Kind { corrupt, unsupported, missingFile, notGLTF, noGeometry };

    // "glTF file is damaged (" + detail + ")"
    static LoadError corrupt(const QString& detail);
    // what + " is not supported in the preview"
    static LoadError unsupported(const QString& what);
    // "glTF refers to a missing file: " + name
    static LoadError missingFile(const QString& name);
    // "Not a glTF file"
    static LoadError notGLTF();
    // "glTF file has no meshes to show"
    static LoadError noGeometry();

    Kind kind() const { return kind_; }
    // The text the error was made with; empty for notGLTF and noGeometry.
    const QString& detail() const { return detail_; }

    bool operator==(const LoadError& other) const { return kind_ == other.kind_ && detail_ == other.detail_; }

private:
    LoadError(Kind kind, const QString& detail, const QString& message)
        : Error(message), kind_(kind), detail_(detail) {}

    Kind kind_;
    QString detail_;
};

} // namespace tarnwick::GLTF
