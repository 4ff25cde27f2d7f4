/*
 * Draws a numbered grid of video stills with a title, times and optional captions into one image.
 * Each still is first reduced by sheetStill to a smaller copy, its original size and a grey copy
 * for finding the picture area. The sheet function then looks for an area common to the stills,
 * cuts the tiles to it, takes the grid from sheetLayout and paints. Areas are measured in original
 * pixels, so they must be scaled before they are applied to a copy.
 */
#include "media/storyboard/ContactSheet.h"

#include "media/images/PixelPrep.h"
#include "media/storyboard/PictureArea.h"
#include "media/storyboard/StoryboardTimes.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarnwick::Storyboard {

namespace {

constexpr int kMargin = 24;
constexpr int kTitleBand = 64;

QFont sheetFont(int pixels, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// One line in `box`, cut at its end when too long.
void drawLine(QPainter& painter, const QRect& box, const QString& text, const QFont& font, double opacity)
{
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(1, 1, 1, float(opacity)));
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// The still made opaque (see-through parts on white when what shows is
// dark, else on black) and cut to its picture area, in the copy's own
// pixels.
QImage tileOf(const SheetStill& still, const QRect& area)
{
    const QImage opaque = PixelPrep::flattened(still.picture);
    // With a copy half as wide as its still, an area starting at x = 100 is cut from x = 50. The
    // start is rounded down and the size up, and the intersection keeps the result inside the
    // copy.
    const double sx = double(still.picture.width()) / std::max(1, still.size.width());
    const double sy = double(still.picture.height()) / std::max(1, still.size.height());
    const QRect cut = QRect(int(std::floor(area.x() * sx)), int(std::floor(area.y() * sy)),
                            int(std::ceil(area.width() * sx)), int(std::ceil(area.height() * sy)))
                          .intersected(opaque.rect());
    // An area that misses the copy leaves the whole still rather than an empty tile.
    return cut.isEmpty() ? opaque : opaque.copy(cut);
}

} // namespace

SheetStill sheetStill(double time, const QImage& still)
{
    // Twice the widest tile bounds the memory held per still; narrower stills are not enlarged.
    const int widest = 2 * kWidestTile;
    QImage picture = still.width() > widest
        ? still.scaledToWidth(widest, Qt::SmoothTransformation)
        : still;
    // The size is that of the full still, not of the copy, because tileOf derives its scale from
    // the two.
    return {time, still.size(), std::move(picture), areaCopy(still)};
}

SheetLayout sheetLayout(int count, int tileWidth, bool autoTile)
{
    SheetLayout layout;
    // Up to four stills share one row. Twelve give 4 columns, an automatic width of 480 and (12 +
    // 3) / 4 = 3 rows.
    layout.columns = count < 5 ? count : count < 10 ? 3 : count < 17 ? 4 : count < 31 ? 5 : count < 61 ? 6 : 8;
    layout.tileWidth = autoTile ? (count < 31 ? 480 : count < 61 ? 400 : 300) : tileWidth;
    // The test avoids a division by zero for a count of 0.
    layout.rows = layout.columns > 0 ? (count + layout.columns - 1) / layout.columns : 0;
    return layout;
}

QImage sheet(const QList<SheetStill>& stills, const QString& title, const QStringList& captions, int tileWidth,
             bool autoTile)
{
    const int n = int(stills.size());
    if (n == 0)
        return {};
    QList<QImage> greys;
    bool sameSize = true;
    for (const SheetStill& still : stills) {
        greys.append(still.grey);
        sameSize = sameSize && still.size == stills.front().size;
    }
    // One area can only fit stills of equal size; with mixed sizes they are used uncut.
    const std::optional<Picture> area = sameSize ? picture(greys, stills.front().size) : std::nullopt;
    QList<QImage> tiles;
    // A still without an area of its own takes the common one.
    for (qsizetype i = 0; i < stills.size(); ++i)
        tiles.append(area ? tileOf(stills[i], area->frames.value(i, area->common)) : stills[i].picture);

    const SheetLayout layout = sheetLayout(n, tileWidth, autoTile);
    const int tw = std::max(1, layout.tileWidth);
    // All boxes get one shape, from the common area or else the first still: 1920 × 1080 at width
    // 480 gives a height of 270.
    const QSize shape = area ? area->common.size() : stills.front().size;
    const double aspect = double(shape.height()) / std::max(shape.width(), 1);
    const int th = int(std::lround(aspect * tw));
    // The time label ends 26 pixels below the picture and captions at most 60 below, so each band
    // has room for its text.
    const int band = captions.isEmpty() ? 30 : 64;
    const int cell = th + band;
    // Four columns of 480 give 24 + 4 * 504 = 2040. Three rows of 270 + 30 give 900 + 64 + 4 * 24
    // = 1060.
    const int width = kMargin + layout.columns * (tw + kMargin);
    const int height = layout.rows * cell + kTitleBand + (layout.rows + 1) * kMargin;
    QImage made(width, height, QImage::Format_RGB32);
    // Qt returns a null image when the size is invalid or cannot be allocated, and painting on it
    // would fail.
    if (made.isNull())
        return {};
    made.fill(QColor::fromRgbF(0.07f, 0.07f, 0.08f));
    QPainter painter(&made);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawLine(painter, QRect(kMargin, 24, width - 2 * kMargin, 29), title, sheetFont(22, QFont::DemiBold), 0.95);
    const QFont label = sheetFont(15, QFont::Medium);
    const QFont caption = sheetFont(12, QFont::Normal);
    const int captionLine = QFontMetrics(caption).height();
    for (int i = 0; i < n; ++i) {
        const int column = i % layout.columns, row = i / layout.columns;
        // The 88 is kMargin plus kTitleBand and must change with them, or the rows no longer fit
        // the computed height.
        const QRect box(kMargin + column * (tw + kMargin), 88 + row * (cell + kMargin), tw, th);
        const QImage& tile = tiles[i];
        // The smaller ratio keeps the whole tile visible. A 1080 × 1920 tile in a 480 × 270 box is
        // drawn about 152 wide and centred, 164 from the left edge.
        const double scale = std::min(double(tw) / std::max(1, tile.width()), double(th) / std::max(1, tile.height()));
        const QSizeF drawn(tile.width() * scale, tile.height() * scale);
        painter.drawImage(QRectF(QPointF(box.x() + (tw - drawn.width()) / 2, box.y() + (th - drawn.height()) / 2), drawn),
                          tile);
        // QRect::bottom() is the last row inside the box, so one is added to get the first row
        // under it.
        const int below = box.bottom() + 1;
        drawLine(painter, QRect(box.x(), below + 6, tw, 20),
                 QString::number(i + 1).rightJustified(2, u'0') + QStringLiteral("   ") + timecode(stills[i].time),
                 label, 0.85);
        // There may be fewer captions than stills; the rest keep their empty band.
        if (i < captions.size() && !captions[i].isEmpty()) {
            int top = below + 28;
            for (const QString& paragraph : captions[i].split(u'\n')) {
                // With 15-pixel lines two fit, ending at 58; a third would end at 73 and run out
                // of the band.
                if (top + captionLine > below + 60)
                    break;
                drawLine(painter, QRect(box.x(), top, tw, captionLine), paragraph, caption, 0.7);
                top += captionLine;
            }
        }
    }
    return made;
}

} // namespace tarnwick::Storyboard
