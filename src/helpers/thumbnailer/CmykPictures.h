#pragma once

#include <QByteArray>
#include <QJsonObject>

// CMYK pictures read in their own inks and area-averaged to at most
// `side` × `side` pixels as their rows are read (media/images/CmykPicture.h):
// TIFFs of separated inks (libtiff: strips or tiles, 8 or 16 bits,
// interleaved or in planes), JPEGs of CMYK or YCCK (libjpeg; Adobe's inverted inks turned
// back), and a Photoshop file's composite in CMYK mode (8 or 16 bits, raw
// or PackBits). A picture whose raw data would pass kRawLimit is refused
// from its header before anything is read. The file kind is told by its
// first bytes. Paths are native bytes; only a regular file is read.
//
// The answer: {"width", "height", "pixels": the sampled inks in base64},
// or {"failure": "large" (with the claimed "width" and "height"), "broken"
// (damaged or ending early), "layout" (a kind of picture not read here) or
// "unread" (no file to read)}.
namespace tarnwick::thumbnailer {

inline constexpr qint64 kRawLimit = 256ll << 20;

QJsonObject cmykPicture(const QByteArray& path, int side);

} // namespace tarnwick::thumbnailer
