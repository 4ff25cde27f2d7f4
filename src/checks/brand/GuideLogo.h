#pragma once

#include "checks/brand/BrandGuide.h"
#include "checks/brand/PageRaster.h"
#include "core/jobs/CancelFlag.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnwick {
class BrandStore;
}

// A guide's logo found on a brand book's pages without the user naming a
// logo file: the first page (pages that speak of the logo first) showing a
// compact, colourful mark gives it, cropped from a sharper drawing of that
// page and saved beside the guide as "guide-logo.png". Blocking (pages are
// drawn): worker threads only, apart from guideLogoURL and the pure
// helpers.
namespace tarnwick::BrandCheck {

// The saved logo's file name in the guide's folder.
inline constexpr const char* kGuideLogoName = "guide-logo.png";
// Pages are searched drawn at this resolution, reduced to this many pixels
// on their longer side; the crop comes out about kLogoSide pixels long,
// drawn between kLeastLogoDpi and kMostLogoDpi.
inline constexpr double kSearchDpi = 40;
inline constexpr int kSearchSide = 200;
inline constexpr double kLogoSide = 480;
inline constexpr double kLeastLogoDpi = 72;
inline constexpr double kMostLogoDpi = 300;

// The indexes of the pages whose lower-cased text holds a logo word (in
// English, Czech and Russian: "logo", "loga", "logem", "логотип",
// "emblem", "brandmark", "wordmark", "identifier", "эмблем"), then the
// others, each group in page order.
QList<int> logoPageOrder(const QStringList& pageTexts);

// The mark on a raster, as fractions of it: the 4-connected group of ink
// (pixels far from the background of the four corners and colourful, or
// any far pixel on a coloured page), joined across gaps of a fiftieth of
// the width, with the most ink that is no rule (sides at most 6 to 1), no
// dot (each side 8 % or more, 0.4 % of the area or more), no panel (40 %
// of the area at most) and no sparse scatter (12 % ink in its box). None
// for a raster under 16 pixels a side, one without ink or one more than
// 45 % ink.
std::optional<QRectF> logoBox(const Raster& raster);

// The box grown on every side by 6 % of its longer side, cut to the page.
QRectF grownLogoBox(const QRectF& box);
// The resolution that draws the longer side of the box (on a page of
// `points`) at about kLogoSide pixels, within kLeastLogoDpi–kMostLogoDpi.
double logoDpi(const QRectF& box, QSizeF points);

// The cropped logo of the first page of the first `pages` that shows one,
// in logoPageOrder; none for a file that is no PDF or has no such page.
// `stop` is asked before each page: once set, the search gives none.
std::optional<QImage> logoImage(const QUrl& pdf, int pages, const CancelFlag& stop);

// The picture as PNG bytes; none when it cannot be encoded.
std::optional<QByteArray> pngData(const QImage& picture);

// Writes the picture as kGuideLogoName into the guide's folder of the
// store (replacing an earlier one) and only then sets the guide's
// `cardLogo`; the caller saves the guide. Throws BrandStore::Failure,
// leaving the guide as it was, when the picture does not encode, the id
// names no folder or the file cannot be written.
void saveGuideLogo(const QImage& picture, BrandGuide& guide, const BrandStore& store);

// The picture that stands for the guide: its first logo file (what the
// user added wins over what was found), else its card logo; none without
// either. Whether the file is there is not asked.
std::optional<QUrl> guideLogoURL(const BrandGuide& guide, const BrandStore& store);

} // namespace tarnwick::BrandCheck
