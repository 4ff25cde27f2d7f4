#pragma once

#include "media/compressor/CompressOutcome.h"
#include "media/compressor/PdfLevel.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick {

class CancelFlag;

namespace Compressor {

// Re-saves the PDF at the native path `source` into `output` at one level;
// writeFilteredPDF unless a caller (a test) brings its own.
using FilteredPDFWriter = std::function<void(const QByteArray& source, const PDFLevel& level, const QByteArray& output,
                                             const QString& name, const std::function<bool()>& isCancelled)>;

// A lighter copy of the PDF `source` with its text and vectors kept and its
// pictures recompressed, in `destination` (beside it when none) as "<name>
// (compressed).pdf", numbered from 2 while taken. The levels of the ladder
// (the locked one with Lock resolution) are tried in order until one fits
// `target`; one that fits with more than 15 % to spare is refined by three
// tries between it and the level above, the largest fitting try winning.
// Every write goes into a private folder inside the destination; only a
// result smaller than the source is moved onto the free name without
// replacing anything, so a failure or cancel leaves nothing. The note says
// the level ("images JPEG 65%, 144 dpi" or "images JPEG 55%, full
// resolution"), that Lock resolution kept a result above the target, that
// text and vectors were kept, that bookmarks, links or form fields the
// copy lacks were dropped, and that an owner password's permissions were
// not kept. Throws CompressError: openPDF's errors, `cancelled` (asked
// before every write and during it), the writer's failure, or `failed`
// saying why a result no smaller cannot be helped. Blocking; not on the
// main thread.
Outcome reducePDF(const QUrl& source, qint64 target, const std::optional<QUrl>& destination, bool lockResolution,
                  const CancelFlag* cancel, const FilteredPDFWriter& write = {});

} // namespace Compressor
} // namespace tarnwick
