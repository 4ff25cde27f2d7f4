#pragma once

#include "media/images/ImageFormat.h"

#include <QUrl>

namespace tarnwick::Upscaler {

// The format an enlarged picture is written in, from the source's format by
// its extension and the result's size in pixels: JPEG and TIFF stay, WebP
// stays while the larger side is below 16384 (WebP's limit) and becomes PNG
// from there, and every other format, or none, becomes PNG. Pure.
ImageFormat outputFormat(const QUrl& source, qint64 width, qint64 height);

} // namespace tarnwick::Upscaler
