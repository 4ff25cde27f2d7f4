#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick::Compressor {

// Where a lighter copy of `source` goes: in `folder`, or beside the source
// without one, named base + `suffix` + the source's extension ("photo
// (compressed).png"), else numbered from 2 ("photo (compressed) 2.png")
// while any entry, a dangling link too, holds the name. Blocking.
QUrl outputURL(const QUrl& source, const std::optional<QUrl>& folder, const QString& suffix);

} // namespace tarnwick::Compressor
