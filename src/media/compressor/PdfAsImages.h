#pragma once

#include "media/compressor/CompressOutcome.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace Poppler {
class Document;
}

namespace tarnwick {

class CancelFlag;

namespace Compressor {

// Writes the document at one rung of pageImageRungs into a native path and
// answers the file's size; writePagesAsImages unless a caller (a test)
// brings its own.
using PageRungWriter = std::function<qint64(const Poppler::Document& document, int rung, const QByteArray& path,
                                            const QUrl& folder, const QString& name, const CancelFlag* cancel)>;

// A lighter copy of the PDF `source` made of its pages redrawn as JPEG
// pictures, in `destination` (beside it when none) as "<name>
// (compressed).pdf", numbered from 2 while taken. The rungs are searched
// by halves for the best one that fits `target` (at most four writes and a
// rewrite of the best); when none fits, the smallest rung's. Every write
// goes into a private folder inside the destination; only a result smaller
// than the source is moved onto the free name without replacing anything,
// so a failure or cancel leaves nothing. The note reads "pages as images,
// 150 dpi, JPEG 72% · text is no longer selectable". Throws CompressError
// (the opening's errors of openPDF, a page that cannot be drawn,
// `cancelled`, or `failed` when even the smallest rung is not smaller).
// Blocking; not on the main thread.
Outcome reducePDFAsImages(const QUrl& source, qint64 target, const std::optional<QUrl>& destination,
                          const CancelFlag& cancel, const PageRungWriter& write = {});

} // namespace Compressor
} // namespace tarnwick
