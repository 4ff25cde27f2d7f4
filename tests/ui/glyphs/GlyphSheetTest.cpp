#include "GlyphFixture.h"
#include "ProgramSymbols.h"
#include "core/theme/Typography.h"
#include "ui/glyphs/GlyphImage.h"

namespace tarnwick {
namespace {

using test::GlyphTest;

class GlyphSheetTest : public GlyphTest {};

// Draws every symbol of the program at 40 and 16 points on the theme's
// window colour, in the bauhaus and the classic theme, dark and light, and
// keeps the four sheets for a person to look at (artwork-review beside the
// test program). Every glyph must show on every sheet.
TEST_F(GlyphSheetTest, EverySymbolShowsInBauhausAndClassicDarkAndLight)
{
    const QStringList symbols = test::programSymbols();
    constexpr int columns = 8;
    constexpr int cellWidth = 160;
    constexpr int cellHeight = 92;
    const int rows = int((symbols.size() + columns - 1) / columns);
    for (const char* theme : {"bauhaus", "graphite"}) {
        useBuiltIn(QLatin1String(theme));
        for (const bool dark : {false, true}) {
            Theme::setDark(dark);
            const QColor background = Theme::base().resolve(dark);
            QImage sheet(columns * cellWidth * 2, rows * cellHeight * 2, QImage::Format_ARGB32_Premultiplied);
            sheet.setDevicePixelRatio(2);
            sheet.fill(background);
            QPainter painter(&sheet);
            painter.setFont(Typography::font(9));
            for (int i = 0; i < symbols.size(); ++i) {
                const QPointF cell((i % columns) * cellWidth, (i / columns) * cellHeight);
                const QRectF large(cell + QPointF(40, 8), QSizeF(40, 40));
                const QRectF small(cell + QPointF(96, 20), QSizeF(16, 16));
                GlyphImage::paint(painter, large, symbols[i], std::nullopt, false);
                GlyphImage::paint(painter, small, symbols[i], std::nullopt, false);
                painter.setPen(Theme::textDim().resolve(dark));
                painter.drawText(QRectF(cell + QPointF(2, 54), QSizeF(cellWidth - 4, 34)),
                                 Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, symbols[i]);

                // Something other than the background inside each frame.
                for (const QRectF& frame : {large, small}) {
                    const QRect pixels((frame.topLeft() * 2).toPoint(), (frame.size() * 2).toSize());
                    int marked = 0;
                    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                        for (int x = pixels.left(); x <= pixels.right(); ++x)
                            marked += sheet.pixel(x, y) != background.rgba();
                    EXPECT_GT(marked, frame.width() * 2) << theme << " dark " << dark << ": "
                                                         << symbols[i].toStdString() << " at " << frame.width();
                }
            }
            painter.end();
            test::keepForReview(sheet, QStringLiteral("glyphs-%1-%2").arg(QLatin1String(theme),
                                                                           dark ? QStringLiteral("dark")
                                                                                : QStringLiteral("light")));
        }
    }
}

} // namespace
} // namespace tarnwick
