#pragma once

#include <QImage>

#include <optional>

namespace Poppler {
class Page;
}

// One PDF page drawn as a picture, for comparing pages and reading them by
// text recognition. Blocking; any thread but the main one.
namespace tarnwick::PdfPageRender {

// The most pixels a page is drawn with.
inline constexpr double kMostPixels = 100'000'000;

// The page on opaque white at `dpi`, its size in pixels the page's size in
// points × dpi ÷ 72 rounded; none when a side rounds to 0, the picture
// would be larger than kMostPixels or cannot be drawn.
std::optional<QImage> render(const Poppler::Page& page, double dpi);

} // namespace tarnwick::PdfPageRender
