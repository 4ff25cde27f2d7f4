/*
 * Builds archive errors through two factories, each pairing a kind with a payload and a message.
 */
#include "actions/archives/ArchiveError.h"

#include "platform/text/Localization.h"

namespace tarnwick::Archive {

ArchiveError::ArchiveError(Kind kind, const QString& payload, const QString& message)
    : Error(message), kind_(kind), payload_(payload)
{
}

ArchiveError ArchiveError::toolFailed(const QString& message)
{
    return ArchiveError(Kind::toolFailed, message, message);
}

ArchiveError ArchiveError::notReadable(const QString& fileName)
{
    // The payload is the bare name, not the localized sentence, so comparing two errors does not
    // depend on the language.
    return ArchiveError(Kind::notReadable, fileName,
                        localized(QStringLiteral("%1 could not be read. The format may be "
                                                 "unsupported or the file damaged."))
                            .arg(fileName));
}

} // namespace tarnwick::Archive
