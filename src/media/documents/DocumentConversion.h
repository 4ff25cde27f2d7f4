#pragma once

#include "media/documents/DocumentConvert.h"
#include "media/documents/OfficeExport.h"

#include <QList>
#include <QUrl>

#include <optional>

namespace tarnwick::DocumentConvert {

// Converts `source` to `target` into `folder` (the source's own folder when
// none) and answers the files written. The route goes by the source's kind:
// Markdown to HTML by our own renderer, text documents and CSV/TSV tables
// to PDF by our own page layout, everything else through LibreOffice. Each
// output takes the first free name of the copy rule ("notes.html", "notes
// (copy).html", …) and appears only once it is whole: a failure leaves
// nothing in the folder, and the source is never written. Throws
// ConvertError: `unsupported` for a target the source does not offer.
// PDFs become page pictures (PdfPictures.h; a presentation's slides go
// through a PDF the application draws), slides (PdfSlides.h) or text
// (PdfTextLayer.h); page pictures each take their own free name as they
// are made, so a failure leaves the pages made before it. `quality` and
// `dpi` are for page pictures. The run's cancel stops LibreOffice and the
// page pictures (OfficeExport.h, PdfPictures.h): a stopped conversion
// leaves nothing and throws MediaConvert::ConvertError::cancelled.
// Blocking; any thread but the main one.
QList<QUrl> convert(const QUrl& source, Format target, const std::optional<QUrl>& folder, double quality, int dpi,
                    const OfficeRun& run = {});

} // namespace tarnwick::DocumentConvert
