/*
 * Tests how GlyphImage turns a symbol into a picture: the current style's table first, with the
 * meeting glyphs added to it, and the catalogue's tinted icon where no drawing exists. Most cases
 * paint a symbol through GlyphImage and compare the result with a reference built by hand from the
 * drawer or the icon. Others probe ink colours and extents, or watch live widgets repaint when the
 * theme changes. The theme and the registered style tables are shared by the process, so a theme
 * is chosen before painting, and the registration case needs a fresh process.
 */
#include "GlyphFixture.h"
#include "support/EventLoop.h"
#include "ui/glyphs/BauhausGlyphs.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/glyphs/MeetingGlyphs.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "support/CaseCopy.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QTest>


namespace tarnwick {
namespace {

using test::GlyphTest;

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    // Returning false passes the event on, so the widget still paints itself; true would swallow
    // the paint that is being counted.
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The three picture helpers use the same size, format, pixel ratio and clear background, so that
// comparing two QImages with == comes down to what was drawn. A change to one of them has to be
// made in the others too.
class GlyphImageTest : public GlyphTest {
protected:
    // GlyphImage::paint into a transparent picture of `points` at two
    // pixels a point.
    static QImage painted(const QString& symbol, QSizeF points, const std::optional<QColor>& ink = std::nullopt,
                          bool selected = false)
    {
        QImage image((points * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        GlyphImage::paint(painter, QRectF(QPointF(0, 0), points), symbol, ink, selected);
        return image;
    }

    // The catalogue's icon at `side` points in the ink, placed at `offset`
    // in a picture like the one above.
    static QImage catalogueIcon(const QString& symbol, QSizeF points, double side, QPointF offset, const QColor& ink)
    {
        QImage image((points * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // The source rectangle counts the pixmap's pixels and the target counts points: a 16-point
        // icon has 32 pixels and lands on 32 pixels, so it is copied without scaling and can match
        // exactly.
        painter.drawPixmap(QRectF(offset, QSizeF(side, side)), SymbolCatalog::tinted(symbol, side, ink, 2.0),
                           QRectF(0, 0, side * 2, side * 2));
        return image;
    }

    // The same drawing as the table's, rendered by itself into the frame.
    static QImage tableDrawing(const Glyphs::Drawer& drawer, QSizeF points, const std::optional<QColor>& ink)
    {
        QImage image((points * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawer(painter, QRectF(QPointF(0, 0), points), Glyphs::palette(ink, false));
        return image;
    }

    // Every pixel that is not clear is `rgb`, and there are some.
    static void expectOnlyInk(const QImage& image, QRgb rgb, const std::string& what)
    {
        // Only opaque pixels are compared and counted. Those at antialiased edges are partly
        // transparent, and premultiplied storage rounds their colour, so an exact match could fail
        // there.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 255) {
                    ++inked;
                    ASSERT_EQ(pixel & 0xFFFFFF, rgb) << what << " at " << x << ", " << y;
                }
            }
        }
        EXPECT_GT(inked, 20) << what;
    }

    // The box of every pixel that is not clear.
    static QRect inkedExtent(const QImage& image)
    {
        // Starts as a null rectangle, which the first inked pixel replaces, so a clear picture
        // gives an empty extent. Faint edge pixels count here, unlike in expectOnlyInk.
        QRect extent;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    extent |= QRect(x, y, 1, 1);
        return extent;
    }
};

TEST_F(GlyphImageTest, ClassicAndMonoShowTheCatalogueIconTwoPointsSmallerInTheTextColour)
{
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        for (const char* theme : {"graphite", "mono-flat"}) {
            useBuiltIn(QLatin1String(theme));
            const QColor text = Theme::text().resolve(dark);
            const QImage image = painted(QStringLiteral("folder"), QSizeF(18, 18));
            const std::string what = std::string(theme) + " dark " + std::to_string(dark);
            // An 18-point frame holds a 16-point icon, and the remaining two points are shared
            // equally: (18 - 16) / 2 = 1 on each side, which is 2 pixels in the extent check
            // below.
            EXPECT_EQ(image, catalogueIcon(QStringLiteral("folder"), QSizeF(18, 18), 16, QPointF(1, 1), text)) << what;
            expectOnlyInk(image, text.rgb() & 0xFFFFFF, what);
            EXPECT_TRUE(QRect(2, 2, 32, 32).contains(inkedExtent(image))) << what << " within the 16-point icon";
            EXPECT_GT(inkedExtent(image).width(), 20) << what;
            EXPECT_EQ(GlyphImage::drawing(QStringLiteral("folder")), nullptr) << what;
        }

        // Icons have no weight: the same theme in the mono style draws
        // the very picture of the classic style.
        ThemeSpec theme = ThemeSpec::graphite();
        use(theme);
        const QImage classic = painted(QStringLiteral("trash"), QSizeF(18, 18));
        // Only the style differs between the two specs, so a difference in the pictures could not
        // come from colours.
        theme.style = ThemeStyle::mono;
        use(theme);
        EXPECT_EQ(painted(QStringLiteral("trash"), QSizeF(18, 18)), classic);
    }
}

TEST_F(GlyphImageTest, BauhausDrawsItsTableAndTheMeetingBellAndFallsBackToTheCatalogue)
{
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        useBuiltIn(QStringLiteral("bauhaus"));
        const QSizeF frame(18, 18);
        EXPECT_EQ(painted(QStringLiteral("folder"), frame),
                  tableDrawing(Glyphs::bauhaus().value(QStringLiteral("folder")), frame, std::nullopt));
        EXPECT_EQ(painted(QStringLiteral("bell"), frame),
                  tableDrawing(MeetingGlyphs::table().value(QStringLiteral("bell")), frame, std::nullopt));
        EXPECT_EQ(painted(QStringLiteral("video.fill"), frame),
                  tableDrawing(MeetingGlyphs::table().value(QStringLiteral("video.fill")), frame, std::nullopt));
        // The drawn folder fills its 18 points: its blue body is there.
        EXPECT_TRUE(test::near(painted(QStringLiteral("folder"), frame), 18, 22, 0x2563EB, 0));

        // The table has no gear, so the icon appears two points smaller than the frame, where the
        // drawn glyphs above get the full 18 points.
        const QImage gear = painted(QStringLiteral("gearshape"), frame);
        EXPECT_EQ(GlyphImage::drawing(QStringLiteral("gearshape")), nullptr);
        EXPECT_EQ(gear, catalogueIcon(QStringLiteral("gearshape"), frame, 16, QPointF(1, 1), Theme::text().resolve(dark)));
        expectOnlyInk(gear, Theme::text().resolve(dark).rgb() & 0xFFFFFF, "gearshape");
    }
}

TEST_F(GlyphImageTest, AGlyphBoxIsTheCentredSquareOfAWideOrTallFrame)
{
    useBuiltIn(QStringLiteral("bauhaus"));
    const Glyphs::Drawer square = Glyphs::bauhaus().value(QStringLiteral("square.fill"));
    for (const QRectF& canvas : {QRectF(0, 0, 100, 60), QRectF(0, 0, 60, 100)}) {
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        GlyphImage::render(painter, canvas, square, QColor(0x102030), false);
        painter.end();
        // The box is 60 square, centred: the square (0.12 .. 0.88) spans
        // 7.2 to 52.8 inside it.
        const QRect expected = canvas.width() > canvas.height() ? QRect(28, 8, 44, 44) : QRect(8, 28, 44, 44);
        // For the wide canvas the box starts at (100 - 60) / 2 = 20, so the square spans 27.2 to
        // 72.8 across and 7.2 to 52.8 down. Only fully covered pixels have the exact ink: 28 to 71
        // and 8 to 51, which is 44 each way. Edge pixels are blends and do not count.
        EXPECT_EQ(test::extentOf(image, 0x102030, image.rect()), expected) << canvas.width();
    }
}

TEST_F(GlyphImageTest, AGivenInkColoursDrawingsAndIconsAndThePrimariesStay)
{
    const QColor ink(0x12, 0xA0, 0x50);
    useBuiltIn(QStringLiteral("bauhaus"));
    // Fifty points make 100 pixels, so the probes sit at a quarter across for the tab and in the
    // middle for the body. The ink takes the place of the text colour alone; the blue is fixed in
    // the drawing.
    const QImage folder = painted(QStringLiteral("folder"), QSizeF(50, 50), ink);
    EXPECT_TRUE(test::near(folder, 25, 24, 0x12A050, 0)) << "the tab: " << test::hex(folder, 25, 24);
    EXPECT_TRUE(test::near(folder, 50, 60, 0x2563EB, 0)) << "the body: " << test::hex(folder, 50, 60);
    const QImage bell = painted(QStringLiteral("bell.fill"), QSizeF(50, 50), ink);
    EXPECT_TRUE(test::near(bell, 50, 50, 0x12A050, 0));

    const QImage gear = painted(QStringLiteral("gearshape"), QSizeF(50, 50), ink);
    expectOnlyInk(gear, 0x12A050, "bauhaus gearshape");
    useBuiltIn(QStringLiteral("graphite"));
    expectOnlyInk(painted(QStringLiteral("folder"), QSizeF(50, 50), ink), 0x12A050, "classic folder");
}

TEST_F(GlyphImageTest, ASelectedRowDrawsTheSameBauhausGlyph)
{
    useBuiltIn(QStringLiteral("bauhaus"));
    // The bell is in the list because it comes from the meeting glyphs and not from the bauhaus
    // table.
    for (const char* name : {"folder", "film", "moon", "bell", "chart.bar"})
        EXPECT_EQ(painted(QLatin1String(name), QSizeF(30, 30), std::nullopt, true),
                  painted(QLatin1String(name), QSizeF(30, 30), std::nullopt, false))
            << name;
}

TEST_F(GlyphImageTest, SwitchingClassicToBauhausRedrawsEveryVisibleGlyph)
{
    useBuiltIn(QStringLiteral("graphite"));
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    std::vector<GlyphImage*> glyphs;
    for (const char* name : {"folder", "trash", "bell", "gearshape"}) {
        glyphs.push_back(new GlyphImage(QLatin1String(name), 18));
        // Adding to the layout makes the window the glyph's parent, so the window deletes them and
        // the vector only borrows the pointers.
        layout->addWidget(glyphs.back());
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, int(test::kEventWait.count())));
    for (GlyphImage* glyph : glyphs)
        EXPECT_EQ(glyph->sizeHint(), QSize(16, 16)) << "the catalogue icon";
    // Grabbed before the counters are attached, because grab makes the widget paint and would be
    // counted as a redraw. The second grab waits until the counts have been checked for the same
    // reason.
    const QImage classicFolder = glyphs[0]->grab().toImage();

    std::vector<std::unique_ptr<PaintCounter>> counters;
    for (GlyphImage* glyph : glyphs)
        counters.push_back(std::make_unique<PaintCounter>(*glyph));
    useBuiltIn(QStringLiteral("bauhaus"));
    // The second round picks up events that were posted while the first was being handled, such as
    // a repaint after a new layout.
    QApplication::processEvents();
    QApplication::processEvents();

    // At least one paint is asked for and not an exact number, since Qt may merge repaints or add
    // its own.
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        EXPECT_GE(counters[i]->paints, 1) << glyphs[i]->symbol().toStdString();
    EXPECT_EQ(glyphs[0]->sizeHint(), QSize(18, 18));
    EXPECT_EQ(glyphs[1]->sizeHint(), QSize(18, 18));
    EXPECT_EQ(glyphs[2]->sizeHint(), QSize(18, 18));
    // The gear keeps its icon size because it still comes from the catalogue, yet the loop above
    // expects it to repaint as well.
    EXPECT_EQ(glyphs[3]->sizeHint(), QSize(16, 16)) << "no bauhaus drawing of a gear";
    EXPECT_NE(glyphs[0]->grab().toImage(), classicFolder);
}

// A drawn style whose table lives elsewhere, registered as that code will.
const Glyphs::Table& fakeInstrument()
{
    // Plain red and green boxes let a single pixel in the middle tell whose drawing was used. The
    // bell is there to clash with the meeting glyph of that name. Being static, the table outlives
    // the reference handed out.
    static const Glyphs::Table table{
        {QStringLiteral("folder"), [](QPainter& p, const QRectF& box, const Glyphs::Palette&) { p.fillRect(box, Qt::red); }},
        {QStringLiteral("bell"), [](QPainter& p, const QRectF& box, const Glyphs::Palette&) { p.fillRect(box, Qt::green); }},
    };
    return table;
}

// Styles are registered for the process: only a fresh one has none yet.
TEST_F(GlyphImageTest, ARegisteredStyleDrawsItsTableWithTheMeetingGlyphsItLacks)
{
    if (test::ranInFreshCopy())
        return;
    useBuiltIn(QStringLiteral("graphite"));
    EXPECT_EQ(GlyphImage::styleTable(ThemeStyle::classic), nullptr);
    EXPECT_EQ(GlyphImage::styleTable(ThemeStyle::mono), nullptr);
    // Has to be asked before the registration below, which holds for the rest of the process.
    EXPECT_EQ(GlyphImage::styleTable(ThemeStyle::teenage), nullptr) << "nothing registered";
    GlyphImage::registerBaseTable(ThemeStyle::instrument, &fakeInstrument);
    useBuiltIn(QStringLiteral("instrument"));

    const Glyphs::Table* table = GlyphImage::styleTable(ThemeStyle::instrument);
    ASSERT_NE(table, nullptr);
    // Two drawings of its own and three meeting glyphs share the name bell, so the merged table
    // has 2 + 3 - 1 = 4 entries.
    EXPECT_EQ(table->size(), 4) << "folder and bell of its own, bell.fill and video.fill added";
    EXPECT_TRUE(test::near(painted(QStringLiteral("folder"), QSizeF(20, 20)), 20, 20, 0xFF0000, 0));
    EXPECT_TRUE(test::near(painted(QStringLiteral("bell"), QSizeF(20, 20)), 20, 20, 0x00FF00, 0))
        << "on a clash the style's own drawing stays";
    EXPECT_EQ(painted(QStringLiteral("video.fill"), QSizeF(20, 20)),
              tableDrawing(MeetingGlyphs::table().value(QStringLiteral("video.fill")), QSizeF(20, 20), std::nullopt));
    EXPECT_EQ(GlyphImage::drawing(QStringLiteral("trash")), nullptr) << "a name it lacks shows the icon";
}

} // namespace
} // namespace tarnwick
