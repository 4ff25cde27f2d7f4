#include "ui/preflight/SafeZoneFrameDrawing.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/SignalColors.h"
#include "ui/preflight/BoxOutlines.h"
#include "ui/preflight/PixelLayer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLineF>
#include <QList>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::SafeZoneFrameDrawing {
namespace {

constexpr int kStripRows = 64;

QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

// A rectangle's edge within whole pixels: straight edges drawn on the
// pixel grid fill as plain spans, where Qt's smoothing of a fractional
// edge rasterises every shape, and a hairline stays sharp.
QRect onPixels(const QRectF& rect)
{
    const QPoint topLeft(qRound(rect.left()), qRound(rect.top()));
    const QPoint bottomRight(qRound(rect.right()), qRound(rect.bottom()));
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

// A rectangle's dashed edge as rectangles to fill: dashes of `on` and gaps
// of `off` points, `width` thick, starting at the top-left corner and
// running clockwise as a pen's pattern does, a dash across a corner
// turning it square.
QList<QRect> dashedEdge(const QRectF& rect, double width, double on, double off)
{
    const double half = width / 2;
    const QPointF corners[] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    const double period = on + off;
    QList<QRect> dashes;
    dashes.reserve(qsizetype(2 * (std::abs(rect.width()) + std::abs(rect.height())) / period) + 8);
    double start = 0;  // of the edge along the outline
    for (int side = 0; side < 4; ++side) {
        const QPointF from = corners[side];
        const QPointF to = corners[(side + 1) % 4];
        const double length = QLineF(from, to).length();
        if (length <= 0)
            continue;
        const QPointF along = (to - from) / length;
        const QPointF across(std::abs(along.y()) * half, std::abs(along.x()) * half);
        // The first dash that reaches into this edge, then each after it.
        for (double dash = std::floor(start / period) * period; dash < start + length; dash += period) {
            const double begin = std::max(dash, start) - start;
            const double end = std::min(dash + on, start + length) - start;
            if (end <= begin)
                continue;
            // A dash that goes on round a corner reaches over it by half
            // its width, which makes the corner square.
            const QPointF a = from + along * (begin - (dash < start ? half : 0));
            const QPointF b = from + along * (end + (dash + on > start + length ? half : 0));
            const QRect piece = onPixels(QRectF(a, b).normalized().adjusted(-across.x(), -across.y(), across.x(), across.y()));
            if (!piece.isEmpty())
                dashes.append(piece);
        }
        start += length;
    }
    return dashes;
}

// Opaque outside a circle of `radius` centred in its square of whole
// points, made once per radius and pixel ratio: its quarters, drawn to
// take away, clear a rounded rectangle's corners for a few copies instead
// of smoothing a path each time. Main thread only, as painting.
const QImage& cornerMask(double radius, qreal ratio)
{
    struct Made {
        double radius;
        QImage image;
    };
    static QList<Made> made;
    for (const Made& mask : made) {
        if (mask.radius == radius && mask.image.devicePixelRatio() == ratio)
            return mask.image;
    }
    if (made.size() >= 8)
        made.clear();
    const int side = int(std::ceil(radius));
    QImage image(QSize(2 * side, 2 * side) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter cut(&image);
    cut.setRenderHint(QPainter::Antialiasing);
    cut.setCompositionMode(QPainter::CompositionMode_Clear);
    cut.setPen(Qt::NoPen);
    cut.setBrush(Qt::black);
    cut.drawEllipse(QPointF(side, side), radius, radius);
    cut.end();
    made.append({radius, std::move(image)});
    return made.last().image;
}

QFont logoFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9);
    font.setBold(true);
    return font;
}

// A word in a colour on a transparent picture of its own, made once per
// word, font, colour and pixel ratio: a box's name is laid as a copy
// instead of being shaped and drawn at every first paint.
struct Word {
    QString text;
    QFont font;
    QColor colour;
    QImage image;
    QPointF origin;  // where the text's baseline starts in the picture, in points
};

const Word& wordPicture(const QString& text, const QFont& font, const QColor& colour, qreal ratio)
{
    static QList<Word> made;
    for (const Word& word : made) {
        if (word.text == text && word.font == font && word.colour == colour && word.image.devicePixelRatio() == ratio)
            return word;
    }
    if (made.size() >= 8)
        made.clear();
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QFontMetricsF metrics(font, &image);
    // A pixel to spare around the ink, which may reach past the advance.
    const QRectF ink = metrics.boundingRect(text).adjusted(-1, -1, 1, 1);
    const QPointF origin(std::ceil(-ink.left()), std::ceil(-ink.top()));
    image = QImage((QSizeF(std::ceil(ink.right()) + origin.x(), std::ceil(ink.bottom()) + origin.y()) * ratio).toSize(),
                   QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour);
    painter.setFont(font);
    painter.drawText(origin, text);
    painter.end();
    made.append({text, font, colour, std::move(image), origin});
    return made.last();
}

// The side in pixels of the squares at a drawing's corners that hold all
// of its transparency: the corner's reach, rounded up, and a pixel more
// for the smoothing.
int cornerPixels(const QImage& drawing, double radius)
{
    const qreal ratio = drawing.devicePixelRatio();
    const double reach = std::min({radius, drawing.width() / ratio / 2, drawing.height() / ratio / 2});
    return std::min({int(std::ceil(reach * ratio)) + 1, drawing.width() / 2, drawing.height() / 2});
}

} // namespace

Inks currentInks() { return {Theme::danger(), matchGreen(), signalOrange()}; }

QImage draw(const QSizeF& size, qreal ratio, const QImage& frame, const SafeZoneSnapshot& shot, double radius,
            const Inks& inks)
{
    QImage drawn((size * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    // The drawing covers its pixels whole, so the zones map onto them.
    const double width = drawn.width() / ratio;
    const double height = drawn.height() / ratio;
    const QRectF target(0, 0, width, height);
    const auto mapped = [&](const QRectF& r) {
        return QRectF(r.x() * width, r.y() * height, r.width() * width, r.height() * height);
    };

    QPainter painter(&drawn);
    // Unsmoothed and on whole pixels, the stretched frame is filled as
    // plain spans, each of its pixels written once over whatever the fresh
    // picture held; a frame with transparency lies on black, so that all
    // but the corners stay opaque.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (frame.hasAlphaChannel())
        painter.fillRect(target, Qt::black);
    else
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target, frame);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // The tint outside the safe zone, on the pixel grid: wide fills, left
    // to QPainter.
    const QRect whole(0, 0, int(std::lround(width)), int(std::lround(height)));
    const QRect safe = onPixels(mapped(shot.safe)).intersected(whole);
    const QColor tint = withOpacity(inks.danger, kTintOpacity);
    const auto fillBand = [&](const QRect& band) {
        // QPainter hands a fill of more than about a hundred rows to its
        // worker threads and waits for them; for a band a few dozen
        // pixels wide, waking them costs more than the fill, most of all
        // on a busy machine. Strips of fewer rows are filled here.
        for (int top = band.top(); top <= band.bottom(); top += kStripRows)
            painter.fillRect(QRect(band.left(), top, band.width(), std::min(kStripRows, band.bottom() + 1 - top)), tint);
    };
    if (safe.isEmpty()) {
        fillBand(whole);
    } else {
        fillBand(QRect(0, 0, whole.width(), safe.top()));
        fillBand(QRect(0, safe.bottom() + 1, whole.width(), whole.height() - safe.bottom() - 1));
        fillBand(QRect(0, safe.top(), safe.left(), safe.height()));
        fillBand(QRect(safe.right() + 1, safe.top(), whole.width() - safe.right() - 1, safe.height()));
    }
    painter.end();

    // Hundreds of small pieces from here on, laid straight onto the pixels.
    PixelLayer layer(drawn);
    if (shot.action)
        layer.fill(dashedEdge(mapped(*shot.action), 1, 3, 3), withOpacity(inks.orange, kActionOpacity));
    layer.fill(dashedEdge(mapped(shot.safe), 1.5, 6, 4), inks.orange);

    const QFont font = logoFont();
    const QFontMetricsF metrics(font, &drawn);
    const QString logoWord = localized(u"LOGO"_s);
    BoxOutlines outlines(layer, 3);
    for (const SafeZoneSnapshot::Box& box : shot.boxes) {
        const QRectF grown = mapped(box.rect).adjusted(-kBoxGrowth, -kBoxGrowth, kBoxGrowth, kBoxGrowth);
        const QColor colour = box.bad ? inks.danger : inks.green;
        outlines.draw(grown, colour, box.logo ? 2.5 : 2);
        if (!box.logo)
            continue;
        // The word's leading middle point stands just above the box's
        // top-left corner.
        const Word& word = wordPicture(logoWord, font, colour, ratio);
        const double baseline = grown.top() - 7 + (metrics.ascent() - metrics.descent()) / 2;
        layer.lay(QPointF(grown.left() + 2, baseline) - word.origin, word.image, word.image.rect());
    }

    // The corners outside the rounded edge, taken away through one mask.
    const double reach = std::min({radius, width / 2, height / 2});
    const QImage& mask = cornerMask(reach, ratio);
    const int quarter = mask.width() / 2;  // in pixels
    const double side = quarter / ratio;   // in points
    const struct {
        QPointF at;
        QPoint from;
    } quarters[] = {{QPointF(reach - side, reach - side), {0, 0}},
                    {QPointF(width - reach, reach - side), {quarter, 0}},
                    {QPointF(reach - side, height - reach), {0, quarter}},
                    {QPointF(width - reach, height - reach), {quarter, quarter}}};
    for (const auto& piece : quarters)
        layer.erase(piece.at, mask, QRect(piece.from, QSize(quarter, quarter)));
    return drawn;
}

void show(QPainter& painter, const QPointF& at, const QImage& drawing, double radius)
{
    const qreal ratio = drawing.devicePixelRatio();
    const int width = drawing.width();
    const int height = drawing.height();
    const int corner = cornerPixels(drawing, radius);
    const auto piece = [&](const QRect& from) {
        if (!from.isEmpty())
            painter.drawImage(at + QPointF(from.topLeft()) / ratio, drawing, from);
    };
    // The opaque cross between the corners is copied, which QPainter does
    // row by row without blending; only the corners are laid over.
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (mode == QPainter::CompositionMode_SourceOver) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        piece(QRect(corner, 0, width - 2 * corner, height));
        piece(QRect(0, corner, corner, height - 2 * corner));
        piece(QRect(width - corner, corner, corner, height - 2 * corner));
        painter.setCompositionMode(mode);
        piece(QRect(0, 0, corner, corner));
        piece(QRect(width - corner, 0, corner, corner));
        piece(QRect(0, height - corner, corner, corner));
        piece(QRect(width - corner, height - corner, corner, corner));
    } else {
        painter.drawImage(at, drawing);
    }
}

} // namespace tarnwick::SafeZoneFrameDrawing
