#pragma once

#include "media/compressor/CompressOutcome.h"
#include "media/compressor/VideoCodec.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick::Compressor {

// What the pictures and videos of a package may take together: the target
// less half of everything else, never below 5 % of the target.
double officeBudget(qint64 targetBytes, qint64 otherBytes);

// A lighter copy of the Office package (DOCX, PPTX, XLSX) `source`, in
// `folder` (the source's own when none) as "<name> (compressed).<ext>",
// numbered from 2 while taken: the package is unpacked (unpackPackage) into
// a private temporary folder, the pictures and videos of its "media"
// folders that are larger than their share of the budget are recompressed
// in place (JPEG by quality and size, PNG, TIFF and other lossless formats
// by size, both kept at their pixel size with Lock resolution, where only
// JPEG and HEIC change, by quality; videos by reduceVideo), and the
// package is packed again in its own order; up to three passes, each with
// 0.7 of the budget before, until the target is met or nothing more
// shrinks. Only a package smaller than the source is moved onto the free
// name without replacing anything. Progress counts the media visited and
// stays at most 0.95 until the end; `isCancelled` is asked before every
// media file and while unpacking and packing. Throws CompressError:
// `failed` (a folder that cannot be written, a damaged or unsafe package,
// nothing to compress, a result no smaller) or `cancelled`. Blocking; not
// on the main thread.
Outcome reduceOffice(const QUrl& source, qint64 targetBytes, const std::optional<QUrl>& folder, VideoCodec codec,
                     bool lockResolution, const std::function<void(double)>& progress = {},
                     const std::function<bool()>& isCancelled = {});

} // namespace tarnwick::Compressor
