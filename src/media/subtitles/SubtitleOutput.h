#pragma once

#include <QString>
#include <QUrl>

namespace tarnwick::SubtitleConvert {

// Writes `text` as UTF-8 without a mark into `folder` under the first free
// name for `baseName` and `extension` by the copy rule, and returns where
// it went. The text is written whole into a temporary file first and then
// takes the name without ever replacing anything: a name taken meanwhile
// gives the next free one. Throws Error with the file system's reason, and
// leaves nothing behind then. Blocking.
QUrl writeSubtitleFile(const QString& text, const QString& baseName, const QString& extension, const QUrl& folder);

} // namespace tarnwick::SubtitleConvert
