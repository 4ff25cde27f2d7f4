#pragma once

#include "search/query/VisualQuery.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <optional>

class QPainter;

namespace tarnwick {

class ResultThumb;

// One result of the visual search as its grid cell shows it, top to
// bottom inside 6 points of padding with 4 between: the thumbnail 110
// points high (the "EXACT" badge at its top-left corner for an exact match,
// the moment of a video matched at a time at its bottom-left), the file
// name, the reasons on at most two lines and the info row (up to 4 colour
// circles, then at the trailing edge a video's length and the pixel size),
// without its circles when the full row does not fit.
//
// Contract: a result is a video when its asset has a duration; a picture
// never shows a moment or a length, whatever its match carries. The texts
// are built here, the cell only draws them; the reasons keep each entry
// whole (its spaces no-break) and join them with " · "; the tooltip names
// the first 8 labels with their confidence in whole per cent, truncated.
// Painting reads the current theme. Main thread for painting; the texts
// anywhere.
struct ResultCell {
    static constexpr double kThumbHeight = 110;
    static constexpr double kPadding = 6;
    static constexpr double kSpacing = 4;
    static constexpr double kSwatchSide = 8;
    static constexpr int kMostSwatches = 4;
    static constexpr int kMostLabels = 8;
    static constexpr int kReasonLines = 2;

    static bool isVideo(const VisualQuery::Match& match);
    static QUrl url(const VisualQuery::Match& match);
    // The last component of the path, as it is.
    static QString name(const VisualQuery::Match& match);
    static QString reasons(const VisualQuery::Match& match);
    static QString toolTip(const VisualAsset& asset);
    // The moment on the thumbnail: a video's match time as the moment
    // player writes it; none for a picture or a video matched as a whole.
    static std::optional<QString> moment(const VisualQuery::Match& match);
    // The thumb's time: the match's for a video, none for a picture.
    static std::optional<double> thumbTime(const VisualQuery::Match& match);
    // "m:ss" of a video's length; none for a picture.
    static std::optional<QString> length(const VisualAsset& asset);
    // "W×H"; none unless both are at least 1.
    static std::optional<QString> pixelSize(const VisualAsset& asset);
    // The colours of the first swatches, at most kMostSwatches.
    static QList<QColor> swatches(const VisualAsset& asset);
    // One leading "#" dropped, the rest an unsigned 32-bit hexadecimal
    // number ("+" allowed before it); anything else, or nothing, is black.
    static QColor hexColor(const QString& hex);

    // The cell's height, the same for every cell.
    static int height();

    // What one cell of `width` draws where, from its top-left corner.
    struct Layout {
        QRectF thumb;
        QRectF name;
        QRectF reasons;
        QRectF info;
        // Empty when the compact row is drawn.
        QList<QRectF> swatches;
        // Trailing parts of the info row; empty when not shown.
        QRectF length;
        QRectF pixelSize;
        QRectF exact;
        QRectF moment;
    };
    static Layout layout(const VisualQuery::Match& match, double width);

    // Draws the cell into `cell`; `thumb` may have no picture yet.
    static void paint(QPainter& painter, const QRectF& cell, const VisualQuery::Match& match,
                      const ResultThumb* thumb);
    // Draws the thumbnail of a cell drawn before again, with its badges:
    // what changes when the thumb's picture comes.
    static void paintThumbnail(QPainter& painter, const QRectF& cell, const VisualQuery::Match& match,
                               const ResultThumb* thumb);
};

} // namespace tarnwick
