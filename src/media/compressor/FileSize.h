#pragma once

#include <QUrl>

namespace tarnwick::Compressor {

// The size in bytes of the entry at the URL's path, a final link not
// followed (a link's own size); 0 when nothing can be read there. Blocking.
qint64 fileSize(const QUrl& file);

} // namespace tarnwick::Compressor
