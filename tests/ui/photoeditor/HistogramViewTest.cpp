#include "ui/photoeditor/HistogramView.h"

#include "core/theme/ThemeRoles.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

QImage drawn(HistogramView& view)
{
    QImage canvas(view.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    view.render(&canvas);
    return canvas;
}

TEST(HistogramViewTest, WithoutBinsOnlyTheBoxIsDrawnEvenWithMarks)
{
    HistogramView view;
    view.resize(128, HistogramView::kHeight);
    view.setValues({}, 0.2, 0.8);
    const QImage canvas = drawn(view);
    const QColor box = canvas.pixelColor(64, 32);
    // The marks' columns and the bars' bottom look like the rest of the box.
    EXPECT_EQ(canvas.pixelColor(int(0.2 * 128), 32), box);
    EXPECT_EQ(canvas.pixelColor(int(0.8 * 128), 32), box);
    EXPECT_EQ(canvas.pixelColor(64, 62), box);
    EXPECT_EQ(box.rgb(), Theme::elevated().resolve().rgb());
}

TEST(HistogramViewTest, ManyBinsStepByHalfAPointAndStayAPointWide)
{
    std::vector<double> bins(256, 0.5);
    bins[10] = 0;
    const QPainterPath bars = HistogramView::bars(bins, QSizeF(128, 64));
    ASSERT_EQ(bars.elementCount(), 256 * 5);
    // Bar i is the rectangle from its first element to its third.
    for (const int i : {0, 1, 100, 255}) {
        const QPointF from = bars.elementAt(i * 5);
        const QPointF to = bars.elementAt(i * 5 + 2);
        EXPECT_DOUBLE_EQ(from.x(), i * 0.5) << i;
        EXPECT_DOUBLE_EQ(to.x() - from.x(), 1) << i;
        EXPECT_DOUBLE_EQ(from.y(), 32) << i;
        EXPECT_DOUBLE_EQ(to.y(), 64) << i;
    }
    // A bin of 0 is a bar without height.
    EXPECT_DOUBLE_EQ(bars.elementAt(10 * 5).y, bars.elementAt(10 * 5 + 2).y);
}

TEST(HistogramViewTest, TheBlackAndWhiteLinesAreCentredOnTheirPlaceHalfOutsideAtTheEdges)
{
    EXPECT_EQ(HistogramView::marker(0, QSizeF(128, 64)), QRectF(-0.5, 0, 1, 64));
    EXPECT_EQ(HistogramView::marker(1, QSizeF(128, 64)), QRectF(127.5, 0, 1, 64));

    HistogramView view;
    view.resize(128, HistogramView::kHeight);
    view.setValues(std::vector<double>(64, 0.25), 0.5, 1);
    const QImage canvas = drawn(view);
    // The black point's line at 64, a bar below a quarter's height, the box above.
    const QRgb accent = Theme::accent().rgb();
    EXPECT_TRUE(canvas.pixelColor(63, 10).rgb() == accent || canvas.pixelColor(64, 10).rgb() == accent);
    EXPECT_NE(canvas.pixelColor(30, 60).rgb(), canvas.pixelColor(30, 10).rgb());
}

} // namespace
} // namespace tarnwick
