/*
 * Checks a layout that fills rows and wraps when the next item would pass the edge. Most tests
 * call two static functions on bare sizes: fit gives the size needed for a spacing and a width,
 * place gives the top-left corners inside a rectangle. Both have to break rows alike, or items
 * would land outside the fitted height. The last test runs the same rules through real widgets.
 */
#include "ui/kit/FlowLayout.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

QList<QSizeF> widths(std::initializer_list<double> list, double height = 20)
{
    QList<QSizeF> sizes;
    for (const double width : list)
        sizes.append({width, height});
    return sizes;
}

TEST(FlowLayoutTest, NoItemsAreAsWideAsOfferedAndNotHigh)
{
    EXPECT_EQ(FlowLayout::fit({}, 10, 120), QSizeF(120, 0));
    // With no width offered the layout falls back to 300.
    EXPECT_EQ(FlowLayout::fit({}, 10, std::nullopt), QSizeF(300, 0));
}

TEST(FlowLayoutTest, AnItemThatWouldPassTheEdgeStartsARowAndOneEndingOnItStays)
{
    const QList<QSizeF> three = widths({100, 100, 100});
    // Two items take 100 + 10 + 100 = 210 and a third would reach 320, past 300, so it wraps: 20 +
    // 10 + 20 = 50 high.
    EXPECT_EQ(FlowLayout::fit(three, 10, 300), QSizeF(300, 50));
    EXPECT_EQ(FlowLayout::place(three, 10, QRectF(0, 0, 300, 50)),
              (QList<QPointF>{{0, 0}, {110, 0}, {0, 30}}));
    EXPECT_EQ(FlowLayout::fit(three, 10, 320), QSizeF(320, 20));
    EXPECT_EQ(FlowLayout::place(three, 10, QRectF(0, 0, 320, 20)),
              (QList<QPointF>{{0, 0}, {110, 0}, {220, 0}}));
}

TEST(FlowLayoutTest, AnItemWiderThanTheRoomSitsAloneAndReachesPast)
{
    const QList<QSizeF> sizes = widths({40, 400, 40});
    EXPECT_EQ(FlowLayout::fit(sizes, 10, 300), QSizeF(300, 80));
    EXPECT_EQ(FlowLayout::place(sizes, 10, QRectF(5, 7, 300, 80)),
              (QList<QPointF>{{5, 7}, {5, 37}, {5, 67}}));
}

TEST(FlowLayoutTest, NoWidthGivesEveryItemARow)
{
    const QList<QSizeF> sizes{{30, 10}, {30, 14}, {30, 12}};
    EXPECT_EQ(FlowLayout::fit(sizes, 4, 0), QSizeF(0, 10 + 14 + 12 + 2 * 4));
    EXPECT_EQ(FlowLayout::place(sizes, 4, QRectF(0, 0, 0, 0)), (QList<QPointF>{{0, 0}, {0, 14}, {0, 32}}));
}

TEST(FlowLayoutTest, ARowIsAsHighAsItsTallestItemAndSharesItsTop)
{
    const QList<QSizeF> sizes{{50, 10}, {50, 30.5}, {50, 12}, {200, 8}};
    EXPECT_EQ(FlowLayout::fit(sizes, 6, 200), QSizeF(200, 30.5 + 6 + 8));
    EXPECT_EQ(FlowLayout::place(sizes, 6, QRectF(0, 0, 200, 0)),
              (QList<QPointF>{{0, 0}, {56, 0}, {112, 0}, {0, 36.5}}));
}

// Items are asked for their ideal size and given it, in a real widget.
TEST(FlowLayoutTest, WidgetsKeepTheirIdealSizesInTheirRows)
{
    QWidget box;
    auto* flow = new FlowLayout(4, &box);
    QList<QWidget*> items;
    for (int i = 0; i < 5; ++i) {
        auto* item = new QWidget;
        item->setFixedSize(60 + 10 * i, 16 + i);
        flow->addWidget(item);
        items.append(item);
    }
    items[2]->hide();
    EXPECT_TRUE(flow->hasHeightForWidth());
    // At 150 the first two share a row, 60 + 4 + 70 = 134; the hidden third takes neither room nor
    // spacing, and the last two get a row each.
    EXPECT_EQ(flow->heightForWidth(150), 17 + 4 + 19 + 4 + 20);
    // The hint assumes a width of 300: 60 + 4 + 70 + 4 + 90 = 228 fits, another 4 + 100 does not.
    EXPECT_EQ(flow->sizeHint(), QSize(300, 19 + 4 + 20));
    flow->setGeometry(QRect(0, 0, 150, 64));
    EXPECT_EQ(items[0]->geometry(), QRect(0, 0, 60, 16));
    EXPECT_EQ(items[1]->geometry(), QRect(64, 0, 70, 17));
    EXPECT_EQ(items[3]->geometry(), QRect(0, 21, 90, 19));
    EXPECT_EQ(items[4]->geometry(), QRect(0, 44, 100, 20));
}

} // namespace
} // namespace tarnwick
