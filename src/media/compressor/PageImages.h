#pragma once

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

namespace Poppler {
class Document;
class Page;
}

namespace tarnwick {

class CancelFlag;

namespace Compressor {

// One resolution and JPEG quality at which pages are redrawn as pictures.
struct PageRung {
    int dpi = 0;
    double quality = 0;
};

// The ten rungs, best first: 300 dpi at 0.90 down to 72 dpi at 0.45.
const std::array<PageRung, 10>& pageImageRungs();

// The most pixels a page picture has; a larger page is drawn at a lower
// resolution.
inline constexpr qint64 kMostPagePixels = 40'000'000;

// One page drawn as a JPEG picture: its data, its pixel size, and the
// page's shown size in points (its crop box, turned by its rotation).
struct PagePicture {
    QByteArray jpeg;
    QSize pixels;
    QSizeF points;
};

// The page as displayed (its rotation applied), drawn on white at `dpi`
// (lowered so the picture keeps at most 40 MP) and encoded as JPEG at
// `quality`; none when the page has no area or a step fails.
std::optional<PagePicture> pageAsJPEG(const Poppler::Page& page, double dpi, double quality);

// Writes `document` as a new PDF at the native path `path` whose every page
// is one JPEG picture of the source page at rung `rung`, in the page's
// shown size; a page the library cannot fetch is left out. Answers the
// file's size. `cancel` is read before every page. Throws CompressError
// (with `name`): `cancelled`; `failed` when a page cannot be drawn or the
// file cannot be written into `folder`. Whatever was written at `path` is
// removed before an error leaves. Blocking; not on the main thread.
qint64 writePagesAsImages(const Poppler::Document& document, int rung, const QByteArray& path, const QUrl& folder,
                          const QString& name, const CancelFlag* cancel);

} // namespace Compressor
} // namespace tarnwick
