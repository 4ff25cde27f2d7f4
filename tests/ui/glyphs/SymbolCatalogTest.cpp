/*
 * Tests how a symbol name becomes a picture: themeName looks the name up, icon fetches the theme's
 * icon for it, and tinted and paint draw that icon in one ink. The checks read pixels back from
 * rendered images, so they need an installed icon theme that has these icons. Tinted pictures and
 * reports of unknown names outlive a single call, which is why one test asks for the same symbol
 * repeatedly and another needs a process of its own.
 */
#include "ProgramSymbols.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "support/CaseCopy.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(SymbolCatalogTest, TheSymbolsOfThePaneDrawAsTheDesktopsSymbolicIcons)
{
    for (const char* symbol : {"lock.fill", "magnifyingglass", "list.bullet", "square.grid.2x2", "photo", "film",
                               "rectangle.stack", "sidebar.right"}) {
        // Asserted rather than expected, because the next line dereferences the optional.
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
    // 32 points at ratio 2.0 make 64 pixels a side.
    ASSERT_EQ(image.size(), QSize(64, 64));
    // The ink takes the icon's shape: every pixel as opaque as the icon's.
    const QImage shape = SymbolCatalog::icon("lock.fill").pixmap(QSize(64, 64)).toImage();
    // The loop below reads both images at the same coordinates, so their sizes have to agree
    // first.
    ASSERT_EQ(shape.size(), image.size());
    int inked = 0;
    int clear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            ASSERT_EQ(pixel.alpha(), qAlpha(shape.pixel(x, y))) << x << ", " << y;
            clear += pixel.alpha() == 0;
            // Colour is compared at full opacity only: at partial alpha, premultiplied storage
            // rounds the channels and the ink may not come back exactly.
            if (pixel.alpha() == 255) {
                ++inked;
                EXPECT_EQ(pixel.rgb() & 0xFFFFFF, 0x1280F0u);
            }
        }
    }
    // The two counts keep the loop honest. A blank picture would have no inked pixel to compare,
    // and a filled square would have no clear one.
    EXPECT_GT(inked, 100);
    EXPECT_GT(clear, 100) << "around the lock";
}

// Tinted symbols are kept once made: one asked again in another ink, side
// or pixel ratio must not come back as the one made first.
TEST(SymbolCatalogTest, ASymbolAskedAgainOtherwiseComesAsAsked)
{
    const QColor blue(0x12, 0x80, 0xF0);
    // Rows two to four each change one value of the first, and the last repeats the first after
    // the others were made. A store that ignored ink, side or ratio would hand back an earlier
    // picture in one of these rows.
    const struct {
        const char* change;
        double side;
        QColor ink;
        double ratio;
    } table[] = {
        {"the first", 20, blue, 1.0},
        {"another ink", 20, QColor(0xE0, 0x30, 0x20), 1.0},
        {"another side", 24, blue, 1.0},
        {"another pixel ratio", 20, blue, 2.0},
        {"the first again", 20, blue, 1.0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.change);
        const QPixmap pixmap = SymbolCatalog::tinted("lock.fill", row.side, row.ink, row.ratio);
        // The rows come to 20, 20, 24, 40 and 20 pixels.
        const int pixels = int(row.side * row.ratio);
        ASSERT_EQ(pixmap.size(), QSize(pixels, pixels));
        EXPECT_EQ(pixmap.devicePixelRatio(), row.ratio);
        const QImage image = pixmap.toImage();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 255) {
                    ++inked;
                    ASSERT_EQ(pixel.rgb(), row.ink.rgb()) << x << ", " << y;
                }
            }
        }
        // A tenth of the square has to be solid: more than 40 of 400 pixels at side 20, more than
        // 160 of 1600 at ratio 2.
        EXPECT_GT(inked, pixels * pixels / 10);
    }
}

TEST(SymbolCatalogTest, EverySymbolOfTheProgramsTablesHasASolidIconInTheInstalledTheme)
{
    const QStringList symbols = test::programSymbols();
    // Without a lower bound, an empty list would let the loop pass having checked nothing.
    EXPECT_GT(symbols.size(), 110);
    for (const QString& symbol : symbols) {
        const std::optional<QString> name = SymbolCatalog::themeName(symbol);
        ASSERT_TRUE(name) << symbol.toStdString() << " is not in the catalogue";
        EXPECT_TRUE(name->endsWith(QLatin1String("-symbolic"))) << name->toStdString();
        EXPECT_FALSE(SymbolCatalog::icon(symbol).isNull())
            << symbol.toStdString() << ": " << name->toStdString() << " is not in the icon theme";
        // Drawn solid, not one of the theme's faded pictures.
        const QImage image = SymbolCatalog::tinted(symbol, 16, Qt::black, 2.0).toImage();
        // The image is 16 × 2 = 32 pixels a side, so more than 30 of its 1024 pixels have to be
        // fully opaque. A picture drawn at part opacity throughout would count none.
        int solid = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                solid += qAlpha(image.pixel(x, y)) == 255;
        EXPECT_GT(solid, 30) << symbol.toStdString() << ": " << name->toStdString();
    }
}

// Collects the catalogue's messages while it lives.
class GlyphMessages {
public:
    // The list is static and outlives each collector, so it is emptied here for the new one.
    GlyphMessages() : previous_(qInstallMessageHandler(&GlyphMessages::record)) { messages().clear(); }
    ~GlyphMessages() { qInstallMessageHandler(previous_); }
    // Static because a Qt message handler is a plain function pointer and carries no object to
    // store into.
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }

private:
    // Messages of other categories are dropped while a collector lives; they are not passed on to
    // the previous handler.
    static void record(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (QLatin1String(context.category) == QLatin1String("tarnwick.glyphs"))
            messages().append(message);
    }
    QtMessageHandler previous_;
};

// An unknown name is reported once a process.
TEST(SymbolCatalogTest, AnUnknownNameDrawsNothingAndIsReportedOnce)
{
    if (test::ranInFreshCopy())
        return;
    // Has to exist before the first paint, or the single report of a name would go to the previous
    // handler.
    const GlyphMessages messages;
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Three paints of one name and one of another make four calls but have to give two messages,
    // in the order the names were first met.
    for (int i = 0; i < 3; ++i)
        SymbolCatalog::paint(painter, QRectF(4, 4, 32, 32), QStringLiteral("not.a.symbol"), Qt::black);
    SymbolCatalog::paint(painter, QRectF(4, 4, 32, 32), QStringLiteral("another.unknown"), Qt::black);
    painter.end();
    EXPECT_EQ(image, [] {
        QImage clear(40, 40, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        return clear;
    }());
    // Asserted, since the lines below index both entries.
    ASSERT_EQ(GlyphMessages::messages().size(), 2) << GlyphMessages::messages().join(" | ").toStdString();
    EXPECT_TRUE(GlyphMessages::messages()[0].contains(QLatin1String("not.a.symbol")));
    EXPECT_TRUE(GlyphMessages::messages()[1].contains(QLatin1String("another.unknown")));
}

TEST(SymbolCatalogTest, PaintingFollowsThePaintersPixelRatio)
{
    // A 16-point icon on a device of ratio 2 scaled 1.5 more is drawn
    // from 48 pixels: its edges are as sharp as the 16-point icon at 3.
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    // 48 pixels at ratio 2 are 24 units across, and the scale of 1.5 stretches the 16-unit
    // rectangle to those 24, so the icon fills the image.
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(1.5, 1.5);
    SymbolCatalog::paint(painter, QRectF(0, 0, 16, 16), QStringLiteral("folder"), Qt::black);
    painter.end();
    QImage direct = SymbolCatalog::tinted(QStringLiteral("folder"), 16, Qt::black, 3.0).toImage();
    direct.setDevicePixelRatio(2);
    // QImage's comparison takes in the format as well as the pixels, so both sides are brought to
    // one format.
    EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              direct.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

} // namespace
} // namespace tarnwick
