/*
 * Compares PixelLayer, which fills, lays and erases directly on an image, with QPainter doing the
 * same work on a copy. The test pictures differ from pixel to pixel and are partly translucent, so
 * a shift or a wrong blend changes the result. Each table row holds one pair of drawing functions,
 * and the loop runs them on equal grounds and compares the outcome. A last test checks the
 * rounding from points to pixels by itself.
 */
#include "ui/preflight/PixelLayer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace tarnwick {
namespace {

// A premultiplied picture with a different colour in every pixel, some of
// them translucent, so that a piece laid in the wrong place or with the
// wrong weights shows.
QImage ground(const QSize& size, qreal ratio)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The size passed in counts pixels. The ratio changes only how coordinates are read: 60 × 40
    // pixels at ratio 2 are 30 × 20 points.
    image.setDevicePixelRatio(ratio);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, QColor((x * 37) % 256, (y * 53) % 256, (x * y) % 256, x % 3 == 0 ? 140 : 255));
    return image;
}

QImage piece()
{
    // Alpha runs from 30 in the first column to 230 in the last, so no pixel is opaque and
    // blending matters everywhere.
    QImage image(6, 5, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(250, 20 * x, 40 * y, 30 + 40 * x));
    return image;
}

// The largest difference of one channel between two pictures of a size.
int largestDifference(const QImage& a, const QImage& b)
{
    // The loops follow the size of a, so b must be at least as large.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

// The layer's pieces land where QPainter, unsmoothed, draws the same
// pieces, with the same colours give or take the rounding of a channel.
TEST(PixelLayerTest, PiecesMatchWhatQPainterDraws)
{
    const QImage laid = piece();
    // Pieces past an edge must be cut, not moved: of the 6 × 5 piece at (-2, -3) the right 4
    // columns and lower 2 rows remain, and at (27, 17) on a 30 × 20 ground the first 3 columns and
    // 3 rows.
    const struct {
        const char* what;
        qreal ratio;
        std::function<void(PixelLayer&)> layer;
        std::function<void(QPainter&)> painter;
    } table[] = {
        {"an opaque rectangle", 1, [](PixelLayer& l) { l.fill(QRectF(3, 4, 10, 6), QColor(10, 200, 30)); },
         [](QPainter& p) { p.fillRect(QRect(3, 4, 10, 6), QColor(10, 200, 30)); }},
        {"a translucent rectangle reaching out", 1,
         [](PixelLayer& l) { l.fill(QRectF(-4, 12, 40, 30), QColor(200, 40, 90, 100)); },
         [](QPainter& p) { p.fillRect(QRect(-4, 12, 40, 30), QColor(200, 40, 90, 100)); }},
        {"rectangles at twice the pixels", 2,
         [](PixelLayer& l) { l.fill(QList<QRect>{{1, 1, 4, 3}, {8, 2, 1, 5}}, QColor(0, 0, 255, 180)); },
         [](QPainter& p) {
             // Without this the default pen would add an outline to the rectangles, which fill
             // does not draw.
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(0, 0, 255, 180));
             const QRect rects[] = {{1, 1, 4, 3}, {8, 2, 1, 5}};
             p.drawRects(rects, 2);
         }},
        {"a piece laid over", 1, [&](PixelLayer& l) { l.lay(QPointF(5, 7), laid, QRect(1, 1, 4, 3)); },
         [&](QPainter& p) { p.drawImage(QPointF(5, 7), laid, QRectF(1, 1, 4, 3)); }},
        {"a piece past the top-left corner", 1, [&](PixelLayer& l) { l.lay(QPointF(-2, -3), laid, laid.rect()); },
         [&](QPainter& p) { p.drawImage(QPointF(-2, -3), laid); }},
        {"a piece past the bottom-right corner", 1,
         [&](PixelLayer& l) { l.lay(QPointF(27, 17), laid, laid.rect()); },
         [&](QPainter& p) { p.drawImage(QPointF(27, 17), laid); }},
        {"a piece taken away", 1, [&](PixelLayer& l) { l.erase(QPointF(10, 3), laid, laid.rect()); },
         [&](QPainter& p) {
             // DestinationOut keeps the ground in proportion to what the piece leaves uncovered:
             // alpha 230 leaves 25/255 of it. The piece's own colours play no part.
             p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
             p.drawImage(QPointF(10, 3), laid);
         }},
    };
    for (const auto& row : table) {
        QImage ours = ground(QSize(30, 20) * row.ratio, row.ratio);
        // A deep copy, so that drawing on one image cannot show in the other.
        QImage theirs = ours.copy();
        PixelLayer layer(ours);
        row.layer(layer);
        QPainter painter(&theirs);
        row.painter(painter);
        // Ends the painting before the pixels are read.
        painter.end();
        EXPECT_LE(largestDifference(ours, theirs), 1) << row.what;
        // Two sides that both drew nothing would agree perfectly, so the result must also differ
        // clearly from an untouched ground.
        EXPECT_GT(largestDifference(ours, ground(QSize(30, 20) * row.ratio, row.ratio)), 20)
            << row.what << ": nothing was laid";
    }
}

// The edges are rounded and the size follows from them: left 1.8 becomes 2 and right 7.05 becomes
// 7, which gives width 5; the lower edge is 2 × 1.5 = 3. The image is never filled, as only the
// rectangle is looked at.
TEST(PixelLayerTest, EdgesBetweenPixelsRoundToTheNearest)
{
    QImage image(QSize(20, 10), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.5);
    PixelLayer layer(image);
    // 1.2 × 1.5 = 1.8 and 4.7 × 1.5 = 7.05.
    EXPECT_EQ(layer.pixels(QRectF(1.2, 0, 3.5, 2)), QRect(2, 0, 5, 3));
}

} // namespace
} // namespace tarnwick
