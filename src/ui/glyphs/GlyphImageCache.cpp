#include "ui/glyphs/GlyphImageCache.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "ui/glyphs/GlyphImage.h"

#include <QCache>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarnwick::Glyphs {
namespace {

// QCache lets the least recently asked for go first.
QCache<QString, QPixmap>& cache()
{
    static QCache<QString, QPixmap> images(kImageCacheLimit);
    return images;
}

// The shortest text that reads back as the size, whole numbers with ".0".
QString sizeText(double size)
{
    QString text = QString::number(size, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(size) && std::floor(size) == size && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

QPixmap drawn(const QString& symbol, double size, const std::optional<QColor>& ink)
{
    const int pixels = std::max(1, int(std::ceil(std::max(size, 0.0) * 2)));
    QPixmap pixmap(pixels, pixels);
    // The ratio that makes the picture exactly `size` points, 2 for every
    // size in half points.
    pixmap.setDevicePixelRatio(size > 0 ? pixels / size : 2.0);
    pixmap.fill(Qt::transparent);
    if (size > 0) {
        QPainter painter(&pixmap);
        GlyphImage::paint(painter, QRectF(0, 0, size, size), symbol, ink, false);
    }
    return pixmap;
}

} // namespace

QString imageKey(const QString& symbol, double size, const std::optional<QColor>& ink)
{
    const std::optional<ThemeColor> toolbarInk = Theme::paletteValue(&ThemePalette::toolbarInk, Theme::isDark());
    return symbol + u'@' + sizeText(size) + u'#' + (ink ? ink->name(QColor::HexArgb) : QStringLiteral("-")) + u'#'
        + (toolbarInk ? QString::number(*toolbarInk) : QStringLiteral("-")) + u'#' + Theme::artworkKey();
}

QPixmap image(const QString& symbol, double size, const std::optional<QColor>& ink)
{
    const QString key = imageKey(symbol, size, ink);
    if (const QPixmap* cached = cache().object(key))
        return *cached;
    const QPixmap picture = drawn(symbol, size, ink);
    cache().insert(key, new QPixmap(picture));
    return picture;
}

} // namespace tarnwick::Glyphs
