#pragma once

#include <QByteArray>
#include <QJsonObject>

#include <optional>

// The colours of a PDF's pages, read with QPDF from the page dictionaries
// and each page's own content stream, never drawn: {"pages": [one
// DocumentColor as JSON per page, for pages 1 to the smaller of `limit`
// and the page count]}. None when the file is no PDF QPDF opens or it has
// no pages. A page whose content unpacks past the content cap
// (PdfContent.h), or that QPDF cannot read, adds nothing. Paths are native
// bytes; only a regular file is read.
namespace tarnwick::pdfcolors {

std::optional<QJsonObject> pdfColors(const QByteArray& path, int limit);

} // namespace tarnwick::pdfcolors
