#include "ui/glyphs/SymbolCatalog.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(SymbolCatalogTest, TheSymbolsOfThePaneDrawAsTheDesktopsSymbolicIcons)
{
    for (const char* symbol : {"lock.fill", "magnifyingglass", "list.bullet", "square.grid.2x2", "photo", "film",
                               "rectangle.stack", "sidebar.right"}) {
        ASSERT_TRUE(SymbolCatalog::themeName(symbol)) << symbol;
        EXPECT_TRUE(SymbolCatalog::themeName(symbol)->endsWith("-symbolic")) << symbol;
        EXPECT_FALSE(SymbolCatalog::icon(symbol).isNull()) << symbol << " is in the icon theme";
    }
    EXPECT_EQ(SymbolCatalog::themeName("no.such.symbol"), std::nullopt);
    EXPECT_TRUE(SymbolCatalog::icon("no.such.symbol").isNull());
}

TEST(SymbolCatalogTest, ATintedSymbolIsDrawnInTheInkOnly)
{
    const QImage image = SymbolCatalog::tinted("lock.fill", 32, QColor(0x12, 0x80, 0xF0), 2.0).toImage();
    ASSERT_EQ(image.size(), QSize(64, 64));
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 255) {
                ++inked;
                EXPECT_EQ(pixel.rgb() & 0xFFFFFF, 0x1280F0u);
            }
        }
    }
    EXPECT_GT(inked, 100);
}

} // namespace
} // namespace tarnwick
