#pragma once

#include "platform/Error.h"

#include <QString>

namespace tarnwick::Archive {

// The failure of an archive operation that is neither a file-system error nor
// a missing engine (ArchiveEngines::Failure).
class ArchiveError : public Error {
public:
    enum class Kind {
        toolFailed,  // an outside tool or libarchive failed; the payload is the whole message
        notReadable, // the engine read nothing; the payload is the archive's name
    };

    // The message is the payload, shown as the tool wrote it.
    static ArchiveError toolFailed(const QString& message);
    // "<name> could not be read. The format may be unsupported or the file
    // damaged."
    static ArchiveError notReadable(const QString& fileName);

    Kind kind() const { return kind_; }
    const QString& payload() const { return payload_; }
    bool operator==(const ArchiveError& other) const
    {
        return kind_ == other.kind_ && payload_ == other.payload_;
    }

private:
    ArchiveError(Kind kind, const QString& payload, const QString& message);

    Kind kind_;
    QString payload_;
};

} // namespace tarnwick::Archive
