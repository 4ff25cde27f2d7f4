#pragma once

#include <QSize>
#include <QUrl>

#include <optional>

// The pixel sizes Lock resolution compares, as the picture or the video is
// shown. Never fails: whatever cannot be read gives none. Blocking; any
// thread.
namespace tarnwick::Compressor {

// The displayed size of the picture in the file: read from its head without
// decoding (HEIC, HEIF and AVIF through libheif, already upright), with
// width and height swapped for the EXIF orientations 5 to 8, which turn it a
// quarter.
std::optional<QSize> orientedPixelSize(const QUrl& picture);

// The displayed size of the first video track of the file, its display
// matrix applied (a quarter-turned 1920 × 1080 is 1080 × 1920).
std::optional<QSize> videoPixelSize(const QUrl& movie);

} // namespace tarnwick::Compressor
