#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace tarnwick::FileOps {

// A file name as stem and extension, the split free numbered names are built
// on: "photo.jpg" gives photo and jpg, "a.b.c" gives a.b and c, and a ".tar"
// pair stays together ("Backup.TAR.bz2" gives Backup and tar.bz2, the "tar"
// written in lower case). A name without a dot, with only a leading dot
// (".hidden") or ending in a dot has no extension.
std::pair<QString, std::optional<QString>> splitName(const QString& name);

} // namespace tarnwick::FileOps
