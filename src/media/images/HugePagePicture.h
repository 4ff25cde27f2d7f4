#pragma once

#include <QImage>
#include <QSize>

namespace tarnwick {

// A blank picture for one that is about to be written whole, as a turn
// writes it. A large one sits on memory asked for in huge pages, so that
// its first writes take a fault every 2 MiB rather than every 4 KiB; a
// small one, or one the system will not map, is an ordinary QImage. Null
// when there is no memory for it.
QImage hugePagePicture(QSize size, QImage::Format format);

} // namespace tarnwick
