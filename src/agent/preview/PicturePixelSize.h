#pragma once

#include <QSize>
#include <QUrl>

#include <optional>

namespace tarnwick::Agent {

// The pixel size of the picture in the file (the first one of a file that
// holds several), as its header stores it: no orientation is applied and no
// pixel is decoded. None for a file that is no picture, cannot be read or
// states no size (camera RAW files among them). Reads the head of the file
// (PictureHeaders::storedSize), so it blocks: off the main thread.
std::optional<QSize> imagePixelSize(const QUrl& file);

} // namespace tarnwick::Agent
