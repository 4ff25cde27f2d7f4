#pragma once

#include "media/documents/PdfPageRender.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// Two PDF documents compared page by page, on top of the picture
// comparison (VisualDiff.h), and the minutes-and-seconds labels shown next
// to compared times. Synchronous and blocking (pages are drawn): worker
// threads; nothing kept, nothing thrown.
namespace tarnwick::VisualDiff {

// A page that differs: counted from 1, the changed share of its two
// renderings and the number of text lines on one page only.
struct PageDiff {
    qint64 page = 0;
    double changedShare = 0;
    qint64 textChanges = 0;

    bool operator==(const PageDiff&) const = default;
};

struct DocumentDiff {
    QList<PageDiff> pages;  // in page order
    qint64 pageCount = 0;
    qint64 otherPageCount = 0;

    bool operator==(const DocumentDiff&) const = default;
};

// Pages are drawn for comparison at this resolution and compared on a grid
// of at most kPageSide pixels; a page differs from a changed share above
// kPageShare.
inline constexpr double kPageDpi = 96;
inline constexpr int kPageSide = 800;
inline constexpr double kPageShare = 0.0005;

// A page drawn on opaque white (media/documents/PdfPageRender.h).
using PdfPageRender::render;

// The pages both documents have, compared in pairs: a page differs when its
// renderings differ (kPageShare), their widths differ, or a text line is on
// one of them only (order and repeats aside, spaces and tabs trimmed). Pages
// that cannot be taken or drawn are left out. None when either file is no
// regular file, no PDF or locked.
std::optional<DocumentDiff> comparePDFs(const QUrl& first, const QUrl& second);

// Page `page` (counted from 1) of both documents drawn at `dpi`; none when
// either document cannot be opened, lacks the page or does not draw it.
std::optional<std::pair<QImage, QImage>> renderPages(const QUrl& first, const QUrl& second, qint64 page, double dpi);

// "MM:SS" of the whole seconds; minutes go past 59 ("62:05"); "--:--" for
// a time that is no finite number.
QString timeLabel(double seconds);

} // namespace tarnwick::VisualDiff
