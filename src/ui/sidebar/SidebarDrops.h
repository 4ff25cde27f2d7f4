#pragma once

#include <QList>
#include <QUrl>

class QMimeData;

namespace tarnwick::SidebarDrops {

// The file URLs a drag carries, in drag order; none for text and every
// other payload.
QList<QUrl> files(const QMimeData* data);

} // namespace tarnwick::SidebarDrops
