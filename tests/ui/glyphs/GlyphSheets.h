/*
 * Paints symbols through GlyphImage into a labelled grid, once light and once dark, on whatever
 * theme the caller has chosen. Right after a cell is painted, its two frames on the window colour
 * are read back from the sheet and must hold enough pixels of another colour. A failed check
 * doesn't end the loop, so a sheet with a missing glyph still reaches keepForReview. The theme is
 * left dark afterwards.
 */
#pragma once

#include "core/artwork/ArtworkImages.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/glyphs/GlyphImage.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

namespace tarnwick::test {

// Draws `symbols` at 40 and 16 points on the current theme's window colour
// (and, with `selectedRow`, at 24 points on a selected row), dark and light,
// and keeps the sheets for a person to look at as "glyphs-<name>-<dark|light>"
// (artwork-review beside the test program). Every glyph must show in both
// frames on the window colour.
inline void drawGlyphSheets(const QStringList& symbols, const QString& name, bool selectedRow)
{
    constexpr int columns = 8;
    constexpr int cellWidth = 180;
    constexpr int cellHeight = 92;
    // Rounds up, so a part-filled last row gets its space: 17 symbols take (17 + 7) / 8 = 3 rows.
    const int rows = int((symbols.size() + columns - 1) / columns);
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        const QColor background = Theme::base().resolve(dark);
        QImage sheet(columns * cellWidth * 2, rows * cellHeight * 2, QImage::Format_ARGB32_Premultiplied);
        // From here the painter works in points, while sheet.pixel() below still counts real
        // pixels, two to a point.
        sheet.setDevicePixelRatio(2);
        sheet.fill(background);
        QPainter painter(&sheet);
        painter.setFont(Typography::font(9));
        for (int i = 0; i < symbols.size(); ++i) {
            const QPointF cell((i % columns) * cellWidth, (i / columns) * cellHeight);
            const QRectF large(cell + QPointF(30, 8), QSizeF(40, 40));
            const QRectF small(cell + QPointF(82, 20), QSizeF(16, 16));
            GlyphImage::paint(painter, large, symbols[i], std::nullopt, false);
            GlyphImage::paint(painter, small, symbols[i], std::nullopt, false);
            if (selectedRow) {
                // Starts at 110, beyond the small frame's end at 98, so the accent fill can't
                // count as a mark of that glyph.
                const QRectF row(cell + QPointF(110, 12), QSizeF(56, 32));
                painter.fillRect(row, Theme::accent());
                GlyphImage::paint(painter, row.adjusted(16, 4, -16, -4), symbols[i], QColor(Qt::white), true);
            }
            painter.setPen(Theme::textDim().resolve(dark));
            // The label begins at 54, below the large frame's end at 48, for the same reason.
            painter.drawText(QRectF(cell + QPointF(2, 54), QSizeF(cellWidth - 4, 34)),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, symbols[i]);

            for (const QRectF& frame : {large, small}) {
                const QRect pixels((frame.topLeft() * 2).toPoint(), (frame.size() * 2).toSize());
                int marked = 0;
                for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                    for (int x = pixels.left(); x <= pixels.right(); ++x)
                        marked += sheet.pixel(x, y) != background.rgba();
                // The bar grows with the size: more than 80 of the 6400 pixels at 40 points, more
                // than 32 of 1024 at 16.
                EXPECT_GT(marked, frame.width() * 2) << name.toStdString() << " dark " << dark << ": "
                                                     << symbols[i].toStdString() << " at " << frame.width();
            }
        }
        painter.end();
        keepForReview(sheet, QStringLiteral("glyphs-%1-%2").arg(name, dark ? QStringLiteral("dark")
                                                                          : QStringLiteral("light")));
    }
}

} // namespace tarnwick::test
