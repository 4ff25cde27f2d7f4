#pragma once

#include "checks/brand/BrandGuide.h"
#include "checks/brand/LayoutSample.h"
#include "checks/brand/PageRaster.h"
#include "core/jobs/CancelFlag.h"
#include "media/documents/color/DocumentColor.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The first page of a PDF or Illustrator layout as a picture, with its
// main colours each judged against a guide and pinned to where it is
// painted. The colours come from what the document paints with (RGB, CMYK
// and spot colours), never from its pixels, which only place the markers.
// Blocking (the page is drawn, its colours read by the PDF colour helper):
// worker threads only, several at once; the small helpers are pure.
namespace tarnwick::BrandPreview {

// One judged colour of the page.
struct Spot {
    // The colour as the document gives it: an RGB colour's hex, a CMYK
    // colour's naive hex, a spot colour's guide colour's hex.
    QString hex{};
    // Where its marker goes, as fractions of the page picture from its top
    // left; none when no pixel of it was found.
    std::optional<QPointF> point{};
    // The guide colour (or logo colour) it is.
    std::optional<BrandGuide::Color> match{};
    // Without a match: the guide colour nearest in Lab, however far.
    std::optional<BrandGuide::Color> nearest{};
    // ΔE to the match (0 when matched by CMYK or as a logo colour), else to
    // the nearest colour; 99 with neither.
    double deltaE = 99;
    // Unmatched, with Lab a and b both within ±6.
    bool neutral = false;
    // "C0 M100 Y80 K0" for a CMYK colour, the name of a spot colour; none
    // for RGB.
    std::optional<QString> source{};

    // Matched or neutral.
    bool isOnBrand() const { return match.has_value() || neutral; }
    // The match's Pantone name in capitals ("PANTONE " put before when it
    // lacks it), else the source, else the hex in capitals.
    QString label() const;
    // The word for the match's role: primary, secondary, text colour, tint,
    // special; none for another role or without a match.
    std::optional<QString> roleLabel() const;
    // Primary 0, secondary 1, text 2, tint 3, other 4, any other match 5,
    // unmatched neutral 6, unmatched 7.
    int rank() const;

    friend bool operator==(const Spot&, const Spot&) = default;
};

struct Result {
    QImage image;
    QList<Spot> spots;  // by rank, at most the limit asked for
};

// The main colours of a picture, handed in by the caller: the visual
// analysis lives above the checks (search/visual's layoutReaders).
using Swatches = decltype(BrandCheck::VisualReaders::swatches);

// The spots the preview page asks for; the page picture's resolution, the
// longest side of a picture that is no PDF, the marker raster's side and
// how many visible colours the markers are snapped to.
inline constexpr int kPreviewSpots = 6;
inline constexpr double kPictureDpi = 100;
inline constexpr int kThumbnailSide = 1400;
inline constexpr int kMarkerSide = 120;
inline constexpr int kVisibleColours = 10;

// The page picture and its spots; none for a file that is neither "pdf"
// nor "ai", one that gives no picture, or once `stop` is set (it is asked
// between the steps). A document whose colours cannot be read, or that
// paints none, gives the picture without spots.
std::optional<Result> analyze(const QUrl& file, const BrandGuide& guide, int limit, const Swatches& swatches,
                              const CancelFlag& stop);

// The first page drawn at kPictureDpi on white (within kMostPagePixels);
// when the file does not open as a PDF with a page, its picture upright
// within kThumbnailSide; none when neither reads.
std::optional<QImage> pageImage(const QUrl& file);

// What markers are looked for on: the page picture without its placed
// images, at kMarkerSide, the image areas themselves and the page's
// visible colours (hex texts).
struct MarkerPage {
    BrandCheck::Raster raster;
    QList<QRectF> imageAreas;
    QStringList visible;
};
MarkerPage markerPage(const QImage& picture, const QList<QRectF>& imageAreas, const Swatches& swatches);

// The judged spots of the document's colours, most used first until
// `limit` are made (near duplicates within ΔE 3 and second uses of one
// guide colour skipped), then sorted by rank.
QList<Spot> spots(const DocumentColor& colour, const BrandGuide& guide, int limit, const MarkerPage& page);

// The screen colour of a CMYK source text ("C0 M100 Y80 K0") through the
// CMYK profile; none unless it gives exactly four numbers and the profile
// converts them.
std::optional<QString> managedHex(const QString& source);
// A hex text's red, green and blue: every "#" removed, the rest read as
// one base-16 number of at most 32 bits (an optional "+"), its low three
// bytes; "FFF" is (0, 15, 255). None for an empty or unreadable text.
std::optional<QRgb> rgb(const QString& hex);
// The nearest of `visible` by ΔE when nearer than 35; else the hex itself.
QString snap(const QString& hex, const QStringList& visible);
// The opaque pixel of the colour (within `tolerance`, summed over the
// channels) nearest the middle of the largest body of it, eroded at most
// 60 times while some of it stays, as fractions of the raster at the
// pixel's centre; pixels whose centre lies in `excluding` never count.
std::optional<QPointF> markerPoint(QRgb colour, const BrandCheck::Raster& raster, int tolerance,
                                   const QList<QRectF>& excluding);
// By rank, equal ranks in their order.
QList<Spot> sorted(QList<Spot> spots);

} // namespace tarnwick::BrandPreview
