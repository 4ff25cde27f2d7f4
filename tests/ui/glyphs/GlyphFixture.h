#pragma once

#include "core/artwork/ArtworkImages.h"
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "ui/glyphs/GlyphPalette.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <cmath>
#include <optional>

namespace tarnwick::test {

// Glyph tests draw under the program's shipped themes, chosen in the
// theme store as the user would, and restore the theme afterwards.
class GlyphTest : public CurrentThemeTest {
protected:
    // A built-in theme by id, with glass switched as asked.
    static void useBuiltIn(const QString& id, std::optional<bool> glass = std::nullopt)
    {
        for (ThemeSpec theme : ThemeStore::shared().builtIns()) {
            if (theme.id != id)
                continue;
            if (glass)
                theme.glass = *glass;
            use(theme);
            return;
        }
        ADD_FAILURE() << "no built-in theme " << id.toStdString();
    }

    // A transparent 100 × 100 picture of one drawing, its box the whole
    // picture unless another box (in pixels) is given.
    static QImage drawing(const Glyphs::Drawer& drawer, const Glyphs::Palette& palette,
                          QRectF box = QRectF(0, 0, 100, 100), QSize pixels = QSize(100, 100))
    {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawer(painter, box, palette);
        return image;
    }

    // The pixel that holds the point (fx, fy) of a 100-pixel box.
    static QRgb at(const QImage& image, double fx, double fy)
    {
        return image.pixel(int(std::floor(fx * 100)), int(std::floor(fy * 100)));
    }

    static bool isClear(QRgb pixel) { return qAlpha(pixel) == 0; }
};

} // namespace tarnwick::test
