/*
 * Draws laid-out tiles in one pass: paintTiles gives a tile its colours, snapped rectangle and
 * radius, draws the body, then the hover or selection ring, then the texts, so later steps lie on
 * earlier ones. The body takes one of three routes: written into the image's memory, copied from a
 * cached picture through painter calls, or filled as a path when the transform does more than move
 * or the tile is too small for the picture. Which texts a tile carries is settled from its size by
 * plain arithmetic before they are laid out.
 */
#include "ui/sizemap/SizeTilePainter.h"

#include "core/files/FileFormatting.h"
#include "core/files/SizeCategory.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "ui/kit/SignalColors.h"
#include "ui/sizemap/SizeTilePicture.h"
#include "ui/sizemap/SizeTilePixels.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarnwick::SizeTilePainter {
namespace {

constexpr double kCharacterWidth = 0.58;

QPainterPath shape(const QRectF& r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Used both to lay a text out and to draw it, and the two must agree. The theme's letter spacing
// is part of the font, so a changed spacing also finds no old layout.
QFont textFont(double size, QFont::Weight weight)
{
    QFont font = Typography::font(size, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

// Moved in by one point so that a two-point stroke, half on each side of its line, ends at the
// shape's edge. The radius shrinks with it to stay concentric, but not below zero.
QPainterPath ring(const QRectF& r, double radius)
{
    return shape(r.adjusted(1, 1, -1, -1), std::max(radius - 1, 0.0));
}

// The rectangle with its edges moved to the nearest device pixel.
QRectF snapped(const QRectF& r, double ratio)
{
    // Each edge is rounded on its own: at ratio 2 an edge at 10.3 becomes 20.6, then 21, then
    // 10.5. A width can thus change by up to one device pixel.
    const auto snap = [ratio](double value) { return std::round(value * ratio) / ratio; };
    return QRectF(QPointF(snap(r.left()), snap(r.top())), QPointF(snap(r.right()), snap(r.bottom())));
}

// Text layouts are kept per thread, a few hundred at most: a map's tiles
// share a handful of fonts and their names are few enough on screen.
constexpr qsizetype kMostCached = 512;

// Draws the tile's shape from its picture, straight into the pixels when it
// can; false when the tile is too small to hold its corners.
bool drawPicture(QPainter& painter, std::optional<SizeTilePixels>& pixels, const QRectF& r, double radius,
                 const Colors& colors, double ratio)
{
    const SizeTilePicture& drawn = SizeTilePicture::of(colors.fill, colors.outline, radius, ratio);
    // The corner's pixels inside the shape, without those the outline takes outside it.
    const int round = drawn.corner - drawn.margin;
    const int width = int(std::lround(r.width() * ratio)), height = int(std::lround(r.height() * ratio));
    // Both corners and at least one middle pixel must fit. A tile two pixels wide has radius 0.5,
    // rounded up to 1, and needs 3, so it is refused before anything is drawn.
    if (width < 2 * round + 1 || height < 2 * round + 1)
        return false;
    if (pixels) {
        pixels->draw(r, drawn, colors.outline);
        return true;
    }
    const double c = drawn.corner / ratio, m = drawn.margin / ratio;
    const double in = round / ratio; // the corner's reach inside the shape
    const QImage& image = drawn.image;
    const int far = drawn.corner + 1; // the picture's first pixel after the middle
    const QRectF middleSpan(r.left() + in, r.top() + in, r.width() - 2 * in, r.height() - 2 * in);
    // Corners.
    painter.drawImage(QPointF(r.left() - m, r.top() - m), image, QRect(0, 0, drawn.corner, drawn.corner));
    // The right and bottom corners start inside the shape by the rounded part, and their margin
    // then reaches past its edge, as the left and top ones do by starting outside it.
    painter.drawImage(QPointF(middleSpan.right(), r.top() - m), image, QRect(far, 0, drawn.corner, drawn.corner));
    painter.drawImage(QPointF(r.left() - m, middleSpan.bottom()), image, QRect(0, far, drawn.corner, drawn.corner));
    painter.drawImage(QPointF(middleSpan.right(), middleSpan.bottom()), image,
                      QRect(far, far, drawn.corner, drawn.corner));
    if (colors.outline) {
        // Edges, stretched from the one-pixel middle of each side.
        const int mid = drawn.corner;
        painter.drawImage(QRectF(middleSpan.left(), r.top() - m, middleSpan.width(), c), image,
                          QRectF(mid, 0, 1, drawn.corner));
        painter.drawImage(QRectF(middleSpan.left(), middleSpan.bottom(), middleSpan.width(), c), image,
                          QRectF(mid, far, 1, drawn.corner));
        painter.drawImage(QRectF(r.left() - m, middleSpan.top(), c, middleSpan.height()), image,
                          QRectF(0, mid, drawn.corner, 1));
        painter.drawImage(QRectF(middleSpan.right(), middleSpan.top(), c, middleSpan.height()), image,
                          QRectF(far, mid, drawn.corner, 1));
        painter.fillRect(middleSpan, colors.fill);
    } else {
        // Without an outline the edges are the fill: a column the full
        // height and the two sides between the corners.
        painter.fillRect(QRectF(middleSpan.left(), r.top(), middleSpan.width(), r.height()), colors.fill);
        // These rectangles overlap neither each other nor the corners. The grouped tile's fill is
        // translucent, and a pixel covered twice would come out denser.
        painter.fillRect(QRectF(r.left(), middleSpan.top(), in, middleSpan.height()), colors.fill);
        painter.fillRect(QRectF(middleSpan.right(), middleSpan.top(), in, middleSpan.height()), colors.fill);
    }
    return true;
}

// Colour and opacity are left out, as they come from the pen at drawing time; one layout serves
// the same name in differently coloured tiles.
struct LayoutKey {
    QString text;
    QFont font;
    bool operator==(const LayoutKey&) const = default;
};

size_t qHash(const LayoutKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font);
}

// The text laid out once in the font, plain (a name is never markup).
const QStaticText& laidOut(const QString& text, const QFont& font)
{
    thread_local QHash<LayoutKey, QStaticText> layouts;
    LayoutKey key{text, font};
    if (const auto found = layouts.constFind(key); found != layouts.cend())
        return *found;
    if (layouts.size() >= kMostCached)
        layouts.clear();
    QStaticText layout(text);
    layout.setTextFormat(Qt::PlainText);
    // Laid out now because paintTiles needs the size before it draws, to align to the right and to
    // decide on clipping.
    layout.prepare(QTransform(), font);
    return *layouts.insert(std::move(key), std::move(layout));
}

} // namespace

Colors tileColors(const SizeTile& tile)
{
    const QColor light(249, 249, 249), dark(17, 17, 17);
    // A tile without a node is the group of small items, whatever its category says.
    if (!tile.node) {
        QColor fill(51, 51, 51);
        fill.setAlphaF(0.7f);
        return {fill, QColor(167, 167, 167), false};
    }
    switch (tile.category) {
    case SizeCategory::folder:
        return {QColor(0, 0, 0), light, true};
    case SizeCategory::image:
        return {light, dark, false};
    case SizeCategory::video:
        return {QColor(232, 80, 2), light, false};
    case SizeCategory::audio:
        return {QColor(100, 100, 100), light, false};
    case SizeCategory::document:
        return {QColor(167, 167, 167), dark, false};
    case SizeCategory::archive:
    case SizeCategory::app:
    case SizeCategory::other:
        break;
    }
    // Archives, apps and the rest share this grey, as would a category the switch does not list.
    return {QColor(51, 51, 51), light, false};
}

bool isSelected(const SizeTile& tile, const std::optional<QUrl>& selected)
{
    // The group has no node and so can't be selected.
    return tile.node && selected && tile.node->url == *selected;
}

QString shareText(double share)
{
    // The form is chosen before rounding: 42.4 gives "42 %", while 9.96 is still below ten and
    // gives "10.0 %".
    if (share >= 10)
        return QString::number(qint64(std::round(share))) + QStringLiteral(" %");
    return QString::asprintf("%.1f %%", share);
}

QString fittedLabel(const QString& label, double avail, double fontSize)
{
    const double each = fontSize * kCharacterWidth;
    if (!(avail < double(label.size()) * each))
        return label;
    // For 20 characters at size 13 in 100 points: each counts 7.54, together 150.8, so the label
    // is cut; 13 fit, one place goes to the ellipsis and the last 12 characters stay.
    const qsizetype fitting = qsizetype(std::floor(avail / each));
    qsizetype kept = std::max<qsizetype>(fitting - 1, 1);
    // Never half a character beyond the basic plane.
    if (kept < label.size() && label.at(label.size() - kept).isLowSurrogate())
        ++kept;
    return u'…' + label.right(kept);
}

QList<Text> texts(const SizeTile& tile, qint64 reference)
{
    // The same inset as in paintTiles, but not snapped, so the choice of texts doesn't depend on
    // the device pixel ratio.
    const QRectF r = tile.rect.adjusted(2, 2, -2, -2);
    const double w = r.width(), h = r.height();
    // Written as a negated test so that a size that is not a number is refused too. Without a
    // title strip the inner tiles would cover the label.
    if (!(w >= 34 && h >= 22) || (tile.hasInner && tile.header == 0))
        return {};
    const double fs = w >= 140 && h >= 60 ? 13 : 11;
    const double pad = w >= 90 ? 10 : 6;
    // Room kept at the right of the title strip for the folder's size, under the same width limit
    // as the line that adds it.
    const double reserve = tile.hasInner && w >= 120 ? 70 : 0;
    const QString label = tile.node ? tile.node->name : QString::number(tile.smallCount) + QStringLiteral(" small items");
    QList<Text> result{
        {fittedLabel(label, w - 2 * pad - reserve, fs), {r.left() + pad, r.top() + pad - 2}, false, fs, QFont::Medium}};
    if (tile.hasInner) {
        if (w >= 120)
            result.append({formatBytes(tile.size), {r.right() - pad, r.top() + pad - 1}, true, 11});
    } else if (h >= 74 && w >= 120) {
        // The lower bound of one keeps the division defined for a zero reference. 50 bytes of 200
        // give 25.
        const double share = double(tile.size) / double(std::max<qint64>(reference, 1)) * 100;
        const double left = r.left() + pad;
        // The second column starts at half the width, but at least 70 points after the first: at
        // width 120 that is 80 points in, at width 200 it is 100.
        const double right = r.left() + std::max(pad + 70, w * 0.5);
        const double caption = r.bottom() - pad - 28, value = r.bottom() - pad - 13;
        result.append({QStringLiteral("SIZE:"), {left, caption}, false, 10, QFont::Normal, 0.75});
        result.append({QStringLiteral("SHARE:"), {right, caption}, false, 10, QFont::Normal, 0.75});
        result.append({formatBytes(tile.size), {left, value}, false, 11});
        result.append({shareText(share), {right, value}, false, 11});
    } else if (h >= 40 && w >= 70) {
        result.append({formatBytes(tile.size), {r.left() + pad, r.bottom() - pad - 11}, false, 10});
    }
    return result;
}

// The answer holds for the painter's present state; a clip, opacity or transform set afterwards
// can change it.
bool writesPixels(QPainter& painter) { return SizeTilePixels::of(painter).has_value(); }

void paintTiles(QPainter& painter, const QList<SizeTile>& tiles, const std::optional<QString>& hovered,
                const std::optional<QUrl>& selected, const std::shared_ptr<SizeNode>& shown)
{
    // Shares of a folder of no size or one byte are of one byte.
    const qint64 reference = shown && shown->size >= 2 ? shown->size : 1;
    // Shapes snap to whole device pixels, so each is drawn from its cached
    // picture; under any other transform they are drawn as paths.
    const bool onPixels = painter.transform().type() <= QTransform::TxTranslate;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Taken once for all tiles. Its conditions keep holding in the loop because the clip set for
    // texts is undone by the inner restore before the next tile.
    std::optional<SizeTilePixels> pixels = SizeTilePixels::of(painter);
    painter.save();
    // Pictures and fills lie on whole pixels; paths are drawn smooth.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const auto smooth = [&painter](bool on) { painter.setRenderHint(QPainter::Antialiasing, on); };
    for (const SizeTile& tile : tiles) {
        // Two points off each side leave a gap of four between tiles whose rectangles touch.
        const QRectF inset = tile.rect.adjusted(2, 2, -2, -2);
        if (!(inset.width() > 1 && inset.height() > 1))
            continue;
        const QRectF r = onPixels ? snapped(inset, ratio) : inset;
        // A 20 by 40 shape gets radius 5, a 100 by 60 one 12 instead of 15. From a shorter side of
        // 48 up the radius is the same, so large tiles of one colour share a picture.
        const double radius = std::min(std::min(r.width(), r.height()) * 0.25, 12.0);
        const Colors colors = tileColors(tile);
        // When drawPicture returns false it has drawn nothing, so the path below draws the whole
        // shape and no pixel is blended twice.
        if (!onPixels || !drawPicture(painter, pixels, r, radius, colors, ratio)) {
            smooth(true);
            const QPainterPath outline = shape(r, radius);
            painter.fillPath(outline, colors.fill);
            if (colors.outline)
                painter.strokePath(outline, QPen(SizeTilePicture::outlineColor(), 1));
            smooth(false);
        }
        const bool hover = hovered && *hovered == tile.id;
        if (hover || isSelected(tile, selected)) {
            smooth(true);
            // Hover wins over selection when both apply; the selection ring takes the label's
            // colour, which is chosen to stand out from the fill.
            painter.strokePath(ring(r, radius), hover ? QPen(signalOrange(), 2) : QPen(colors.label, 1.5));
            smooth(false);
        }

        const QList<Text> written = texts(tile, reference);
        if (written.isEmpty())
            continue;
        // A text well inside the rounded shape needs no clip; one that
        // runs out of it is cut by the shape.
        QList<std::pair<const QStaticText*, QPointF>> laid;
        bool inside = true;
        // How far a corner's arc stays from the rectangle's corner along each axis: 12 × 0.293,
        // about 3.5 points. A rectangle inset by this much touches the arcs with its corners and
        // lies inside the shape.
        const double corner = radius * (1 - M_SQRT1_2);
        const QRectF safe = r.adjusted(corner, corner, -corner, -corner);
        for (const Text& text : written) {
            const QStaticText& layout = laidOut(text.text, textFont(text.size, text.weight));
            const QPointF at = text.alignRight ? QPointF(text.at.x() - layout.size().width(), text.at.y()) : text.at;
            // One text that runs out is enough to clip all of the tile's texts.
            inside = inside && safe.contains(QRectF(at, layout.size()));
            laid.append({&layout, at});
        }
        painter.save();
        smooth(true);
        if (!inside)
            painter.setClipPath(shape(r, radius));
        for (qsizetype i = 0; i < written.size(); ++i) {
            const Text& text = written.at(i);
            QColor ink = colors.label;
            // Multiplied into the colour's own alpha, so the captions at 0.75 come out fainter
            // than the values.
            ink.setAlphaF(float(ink.alphaF() * text.opacity));
            painter.setPen(ink);
            // Must equal the font of the layout, or drawStaticText would lay the text out again.
            painter.setFont(textFont(text.size, text.weight));
            painter.drawStaticText(laid.at(i).second, *laid.at(i).first);
        }
        painter.restore();
    }
    painter.restore();
}

} // namespace tarnwick::SizeTilePainter
