#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tarnwick::Archive {

// The member names of the ZIP archive at `path`, read from its central
// directory (ZIP64 included), in the archive's order and as the bytes the
// archive holds; a folder's name ends in "/". Nothing when the file cannot
// be read or is not a well-formed ZIP archive. `path` is path text
// (platform/files/NativePath.h). Blocking; any thread.
std::optional<QList<QByteArray>> zipMemberNames(const QString& path);

} // namespace tarnwick::Archive
