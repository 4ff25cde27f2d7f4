#pragma once

#include "media/compressor/CompressOutcome.h"
#include "media/compressor/ImageMethod.h"

#include <QUrl>

#include <optional>

namespace tarnwick::Compressor {

// The one way a picture of the compression tool gets its lighter copy: the
// picture is read upright, reduced in memory towards `targetBytes`
// (reduceImage), and only data strictly smaller than the source is written,
// as "<name> (compressed).<ext>" in `destination` (beside the source when
// none), numbered from 2 while any entry holds the name. The extension is
// the data's where it differs from the source's in lower case, else the
// source's own as written ("IMG.JPG" stays .JPG). The copy is written in a
// private folder of the result folder and moved onto the free name without
// replacing anything, so a file that appears there meanwhile is kept and the
// copy takes the next number. With `lockResolution`, a copy whose shown
// pixel size is smaller than the source's, or cannot be read, is deleted.
// hitTarget: the copy is at most `targetBytes`.
// Throws the reader's and reducer's errors, CompressError::lockedLossless or
// notSmaller (nothing written), CompressError::failed with the source's name
// for a write that fails, and enforceLockedResolution's error. Blocking; not
// on the main thread.
Outcome reducePicture(const QUrl& source, qint64 targetBytes, bool allowJPEG, ImageMethod method,
                      bool lockResolution, const std::optional<QUrl>& destination);

} // namespace tarnwick::Compressor
