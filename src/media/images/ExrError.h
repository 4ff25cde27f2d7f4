#pragma once

#include "platform/Error.h"

#include <QString>

namespace tarnwick::EXR {

// A frame file the frame readers refuse: a format feature they do not
// decode (`unsupported`), a header or data that cannot be right
// (`corrupt`), or a file that is no OpenEXR file at all. The readers of
// other film formats (DPX, Cineon) report through the same type, so the
// frame loader has one failure to show.
class EXRError : public Error {
public:
    enum class Kind { unsupported, corrupt, notEXR };

    // "Unsupported EXR: " followed by `detail`.
    static EXRError unsupported(const QString& detail);
    // "Damaged EXR: " followed by `detail`.
    static EXRError corrupt(const QString& detail);
    // "Not an OpenEXR file".
    static EXRError notEXR();

    Kind kind() const { return kind_; }
    // The short text the error was made with (empty for notEXR).
    const QString& detail() const { return detail_; }

private:
    EXRError(Kind kind, const QString& detail, const QString& message)
        : Error(message), kind_(kind), detail_(detail) {}

    Kind kind_;
    QString detail_;
};

} // namespace tarnwick::EXR
