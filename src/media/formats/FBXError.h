#pragma once

#include "platform/Error.h"

#include <QString>

namespace tarnwick {

// Why an FBX file (and the Houdini and Maya scenes, whose readers share this
// type) cannot be shown: damage, with a detail that says what and where
// ("unexpected end at 27", "node bounds"); bytes that are neither form of
// FBX; a file read whole that holds nothing to draw; or a file whose tree or
// mesh is more than the preview takes on.
class FBXError : public Error {
public:
    enum class Kind { corrupt, notFBX, noGeometry, tooLarge };

    // "FBX file is damaged (" + detail + ")"
    static FBXError corrupt(const QString& detail);
    // "Not an FBX file"
    static FBXError notFBX();
    // "FBX file has no meshes"
    static FBXError noGeometry();
    // "FBX file is too large for the preview (" + detail + ")"
    static FBXError tooLarge(const QString& detail);

    Kind kind() const { return kind_; }
    // The text the error was made with; empty for notFBX and noGeometry.
    const QString& detail() const { return detail_; }

private:
    FBXError(Kind kind, const QString& detail, const QString& message)
        : Error(message), kind_(kind), detail_(detail) {}

    Kind kind_;
    QString detail_;
};

} // namespace tarnwick
