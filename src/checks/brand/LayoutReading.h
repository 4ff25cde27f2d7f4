#pragma once

#include "checks/brand/TextRun.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QUrl>

#include <optional>

namespace tarnwick {
class CancelFlag;
}

// A layout read once for the review and its measured checks: the text runs
// of a PDF's first pages with font, size, colour and place, a picture of
// page 1, or for a picture file its thumbnail and the boxes of its text.
// Blocking (pages are parsed and drawn, text recognised): worker threads
// only; nothing is shared, so several readings may run at once.
namespace tarnwick::BrandCheck {

struct Layout {
    QList<TextRun> runs;          // page 1 of a PDF; empty for pictures
    QList<QList<TextRun>> pages;  // pages 2 to 20 of a PDF, one list each
    QList<QRectF> boxes;          // text in a picture, fractions, origin top left
    QImage image;                 // page 1 drawn, or the picture's thumbnail; null when it could not be made
    double width = 0;             // PDF: page 1's crop box in points; picture: thumbnail pixels
    double height = 0;
};

// The pages read of a PDF, and how many runs are kept of one page and of the
// whole reading: a crafted page of millions of glyphs must not stall the
// check or fill the memory. The library's layout of a page takes a time
// that grows faster than the square of its scattered words (half a minute
// for 30,000), so a page whose content can show more than `shownPerPage`
// string bytes (a glyph takes one or two) is not laid out at all.
inline constexpr int kReadPages = 20;
struct RunLimits {
    qsizetype perPage = 20'000;
    qsizetype perDocument = 100'000;
    qint64 shownPerPage = 40'000;
};

// The reading of `file`: a name ending in pdf or ai (any case) is read as a
// PDF with poppler, else, or when poppler cannot open it or it has no page,
// as a picture (drawn at most 1100 pixels on its longer side, turned as its
// orientation says). Only regular files are read. None when it is neither.
// A page past the limits has no runs (or the runs up to them).
// `cancel` is polled between pages; a cancelled reading keeps the pages
// read so far and draws no picture.
std::optional<Layout> readLayout(const QUrl& file, const CancelFlag* cancel = nullptr, RunLimits limits = {});

// A colour of components 0 to 1 as "#RRGGBB", each × 255 rounded half away
// from zero.
QString hex(double red, double green, double blue);

// The boxes of the picture's recognised lines of two letters or more, in
// fractions of the picture, origin top left (the safe-zone check's reading).
QList<QRectF> textBoxes(const QImage& picture);

} // namespace tarnwick::BrandCheck
