#pragma once

#include <QStringView>
#include <QUrl>

namespace tarnwick {

// The colour class of a node in the size map, in the order the map's legend
// shows them.
enum class SizeCategory { folder, image, video, audio, document, archive, app, other };

// `folder` for a folder; else by the lower-cased path extension: "app" is
// `app`, then the image, video, audio, document and archive extensions, and
// anything else `other`.
SizeCategory sizeCategory(const QUrl& url, bool isFolder);
// The same for an item's file name, the last part of its path.
SizeCategory sizeCategoryOfName(QStringView name, bool isFolder);

} // namespace tarnwick
