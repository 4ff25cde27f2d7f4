#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QUrl>

#include <optional>

namespace Poppler {
class Page;
}

// Where the pages of a PDF hold pictures, how many bytes its pictures
// take, and a page drawn within a pixel budget. Nothing here reports a
// failure: an unreadable file, a damaged dictionary or a page whose content
// passes the content cap (PdfContent.h) only gives less (no areas, 0 bytes,
// no picture). Stateless; any thread, each call with its own objects.
namespace tarnwick::PDFImageAreas {

// The rectangles where the page `pageIndex` (from 0) of the PDF draws
// pictures, in drawing order (duplicates kept), as fractions of its media
// box with the origin at the top left, cut to the page; pictures wholly off
// the page and stencil masks are left out. Forms are followed 8 deep with
// their matrices. A turned page (any /Rotate that is not a multiple of
// 360) gives none, as does a page of no size.
QList<QRectF> areas(const QUrl& pdf, int pageIndex);
// The areas of each of the first `count` pages (fewer when the document
// has fewer), the document read once; empty for a file that is no
// readable PDF.
QList<QList<QRectF>> firstPagesAreas(const QUrl& pdf, int count);

// The stored size (/Length) of every distinct picture stream the pages
// use, directly or through forms up to 5 deep, each stream counted once
// however many pages use it; stencil masks count too. 0 for a file that is
// no readable PDF or has no pages.
qint64 imageBytes(const QUrl& pdf);

// The pixel size a page of `points` (after its rotation) is drawn at for
// `dpi`, scaled down to about `maxPixels` when it would hold more; each
// side rounded, at least 1. None for a side that is not positive.
std::optional<QSize> pixelSize(QSizeF points, double dpi, double maxPixels);

// The page's crop box, turned as the page says, drawn on white into an
// opaque sRGB picture of pixelSize(its size, dpi, maxPixels); none when it
// has no size or cannot be drawn.
std::optional<QImage> render(const Poppler::Page& page, double dpi, double maxPixels);

// The part `unit` (fractions of the page, origin top left) of what render
// would draw, widened to whole pixels and cut to the page, drawn alone: a
// crop of a large page costs only its own pixels. None when the part holds
// no pixel or cannot be drawn.
std::optional<QImage> renderPart(const Poppler::Page& page, double dpi, double maxPixels, const QRectF& unit);

} // namespace tarnwick::PDFImageAreas
