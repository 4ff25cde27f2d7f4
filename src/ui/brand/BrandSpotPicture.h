#pragma once

#include "checks/brand/BrandPreview.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QUrl>
#include <QWidget>

#include <optional>

class QPainter;

namespace tarnwick {

class BrandSpotRow;
class ThemeText;

// The colour of a hex text, never failing: every "#" removed, the rest
// one base-16 number of at most 32 bits whose low three bytes are red,
// green and blue; anything unreadable is black.
QColor swatchColor(const QString& hex);

// Where the side-by-side picture puts things, in points from the area's
// top left: the rows from 54 % of the width, centred in the height; the
// picture from 26 points down, within 42 % of the width and 30 points
// less than the height.
struct BrandSpotGeometry {
    double listLeft = 0;
    double listTop = 0;
    double scale = 0;
    QRectF picture;
    double rowHeight = 0;

    // The top of row `index`, 8 points below its slot's top.
    double rowTop(int index) const { return listTop + index * rowHeight + 8; }
    // Where a marker at `unit` (fractions of the picture) sits.
    QPointF marker(QPointF unit) const;
    // Where the leader line of row `index` ends: 6 points left of the rows,
    // level with the middle of its swatch.
    QPointF lineEnd(int index) const { return {listLeft - 6, rowTop(index) + 20}; }

    static BrandSpotGeometry sideBySide(QSizeF area, QSize picture, int spots, double rowHeight);
    // The height the page gives the side-by-side area: at least 420, else
    // the rows and 40 points.
    static double sideBySideHeight(int spots, double rowHeight);
};

// The middle of the brand preview page: the page picture with a marker
// where each spot is painted and one row per spot. Stacked (numbered
// markers on a picture at most 360 points high, numbered rows below it) or
// side by side (the picture on the left, the rows on the right, each
// marked spot a white ring with a thin leader line to its row). Spots
// without a point have a row but no marker and no line. Passive. Main
// thread.
class BrandSpotPicture : public QWidget {
    Q_OBJECT
public:
    enum class Layout { stacked, sideBySide };
    static constexpr double kRowHeight = 64;
    static constexpr double kStackedMostHeight = 360;
    static constexpr double kMarkerSide = 18;

    BrandSpotPicture(const QUrl& file, QImage picture, QList<BrandPreview::Spot> spots, Layout layout,
                     QWidget* parent = nullptr);

    Layout layout() const { return layout_; }
    const QList<BrandSpotRow*>& rows() const { return rows_; }
    ThemeText& caption() const { return *caption_; }
    // Where the picture is drawn and each marker's centre (none for a spot
    // without a point), at the present size.
    QRectF pictureRect() const;
    QList<std::optional<QPointF>> markerCentres() const;
    // The leader lines drawn: from a marker to its row (side by side only).
    QList<std::pair<QPointF, QPointF>> leaderLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The stacked picture's rectangle for a width.
    QRectF stackedPicture(double width) const;
    void place();
    // The picture with its markers and lines, as drawn for `made_` into a
    // layer lying on whole pixels of a device with `pixelRatio`.
    void draw(QPainter& painter, qreal pixelRatio) const;
    // What the picture, its markers and its lines cover, in whole pixels
    // of a device with `pixelRatio`.
    QRect drawnPixels(qreal pixelRatio) const;

    // What the drawing in `drawn_` was made for: scrolling the page
    // repaints often, and scaling the page picture is most of a paint.
    // It covers `drawnPixels` only: the rows beside it are widgets of
    // their own, and filling and blending a whole-area layer would cost
    // the first paint half as much again as the picture.
    struct Made {
        QSize size;
        qreal pixelRatio = 0;
        QRgb line = 0;
        bool operator==(const Made&) const = default;
    };
    QImage drawn_;
    QRect drawnAt_;
    Made made_;

    QImage picture_;
    QList<BrandPreview::Spot> spots_;
    Layout layout_;
    ThemeText* caption_;
    QList<BrandSpotRow*> rows_;
    QList<ThemeText*> numbers_;
};

} // namespace tarnwick
