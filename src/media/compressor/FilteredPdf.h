#pragma once

#include "media/compressor/PdfLevel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarnwick::Compressor {

// The Ghostscript arguments that re-save the PDF at the native path
// `source` into `output` with its pictures recompressed as JPEG at the
// level's quality and, when it has one, resampled to its resolution. The
// level's longest side has no counterpart in Ghostscript and is not
// applied. Text and vector graphics pass through.
QStringList ghostscriptArguments(const PDFLevel& level, const QByteArray& source, const QByteArray& output);

// Re-saves `source` into `output` at `level` with the Ghostscript program,
// one run at a time in the process, through runTool (its deadline, address-
// space cap, and a stop when `isCancelled` answers true). Throws
// CompressError with `name`: `failed` when Ghostscript is missing or fails
// (with its words), `cancelled`. Blocking; not on the main thread.
void writeFilteredPDF(const QByteArray& source, const PDFLevel& level, const QByteArray& output, const QString& name,
                      const std::function<bool()>& isCancelled);

} // namespace tarnwick::Compressor
