#pragma once

#include <QString>
#include <QUrl>

namespace tarnwick::Compressor {

// Throws CompressError::failed with `name` and a sentence naming the folder
// when this user cannot write into `folder` (missing, read-only, refused);
// asked of the system, so read-only volumes and access lists count.
// Blocking.
void ensureWritable(const QUrl& folder, const QString& name);

} // namespace tarnwick::Compressor
