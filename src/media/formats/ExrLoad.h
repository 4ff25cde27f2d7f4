#pragma once

#include "media/formats/ExrImage.h"

#include <QByteArray>

namespace tarnwick::EXR {

// The OpenEXR file at native `path`, mapped and decoded: single-part flat
// scan-line files of NONE, RLE, ZIPS, ZIP and PXR24 by the native decoder
// (its failures are final), everything else through the OpenEXR library.
// Reads on the calling thread, so callers keep it off the main thread.
// Throws EXRError, or PosixError when the file cannot be opened or read.
EXRImage load(const QByteArray& path);

} // namespace tarnwick::EXR
