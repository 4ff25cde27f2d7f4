#pragma once

#include "platform/Error.h"

#include <QString>

namespace tarnwick {

// Why a 3-D file of a format without its own error type cannot be shown: a
// format no reader here takes on, or a file its reader gives up on.
class SceneLoadError : public Error {
public:
    enum class Kind { unreadableFormat, unreadableFile };

    // "EXT files can't be read in the preview"
    static SceneLoadError unreadableFormat(const QString& extension);
    // "This EXT file can't be read in the preview (" + detail + ")"
    static SceneLoadError unreadableFile(const QString& extension, const QString& detail);

    Kind kind() const { return kind_; }

private:
    SceneLoadError(Kind kind, const QString& message) : Error(message), kind_(kind) {}

    Kind kind_;
};

} // namespace tarnwick
