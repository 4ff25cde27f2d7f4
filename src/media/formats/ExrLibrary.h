#pragma once

#include "media/formats/ExrImage.h"

#include <QByteArrayView>

namespace tarnwick::EXR {

struct Header;

// The `decoder` of a picture the OpenEXR library decoded.
inline constexpr char libraryDecoder[] = "OpenEXR";

// The first part of the file held in `data` (already read as `header`)
// through the OpenEXR library, for what the scan-line decoder leaves:
// tiled and multi-part files, PIZ, B44 and DWA compression. Gives planes
// R, G, B and A as float (a missing colour 0, a missing alpha 1, a
// luminance-only file grey from Y), both windows at (0, 0) with the
// picture's size, and `decoder` "OpenEXR". Throws EXRError: unsupported
// with the compression name and ", tiled", ", deep", ", multipart" for a
// file the library cannot open or a deep part, unsupported "image too
// large" past the plane budget and corrupt "size" or "offset table" for a
// window or a tile count the file cannot hold (checked on `header` before
// the library sees the file, and the library's own limits set too), and
// corrupt with the library's own text for a file it fails on.
EXRImage decodeWithLibrary(QByteArrayView data, const Header& header);

} // namespace tarnwick::EXR
