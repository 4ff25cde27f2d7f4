#pragma once

#include <QByteArray>
#include <QSize>

#include <optional>

// The stored size in pixels of a picture, read from the head of its file
// without decoding any pixels: Qt's image readers for the formats they know,
// and by hand for PSD, OpenEXR (its data window) and JPEG 2000 (its image
// header box, or a bare codestream's SIZ marker), which Qt does not read,
// and for PNG and JPEG (their first frame header within the first 64 KB),
// which are the most pictures and for which Qt's readers cost the most.
// The size is as stored, before any EXIF orientation. Blocking; any thread.
namespace tarnwick::PictureHeaders {

// The size of the picture in the file at native `path`; none when the file
// cannot be read or its head gives no size above zero.
std::optional<QSize> storedSize(const QByteArray& path);

} // namespace tarnwick::PictureHeaders
