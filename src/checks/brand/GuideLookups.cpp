/*
 * Answers questions about a brand guide's colours and typefaces, puts colours into text and judges
 * whether a logo is light. The nearest-colour searches pass over entries without a usable value
 * and return a copy with its distance, leaving the caller to decide whether that is close enough.
 * Nothing here changes the guide.
 */
#include "checks/brand/BrandGuide.h"

#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

QList<BrandGuide::Color> BrandGuide::colorsWithRole(const QString& role) const
{
    QList<Color> found;
    for (const Color& color : colors) {
        if (color.role == role)
            found.append(color);
    }
    return found;
}

QList<BrandGuide::Typeface> BrandGuide::typefaces(const QString& role) const
{
    QList<Typeface> found;
    for (const Typeface& face : typography.value_or(QList<Typeface>())) {
        if (face.role == role)
            found.append(face);
    }
    // Lowest priority number first; the stable sort keeps the guide's own order among equals, so
    // priorities 2, 1, 2 give the 1 and then both 2s as listed.
    std::ranges::stable_sort(found, {}, &Typeface::priority);
    return found;
}

std::optional<std::pair<BrandGuide::Color, double>> BrandGuide::nearestColor(const QString& hex) const
{
    const std::optional<Lab> measured = lab(hex);
    if (!measured)
        return std::nullopt;
    std::optional<std::pair<Color, double>> nearest;
    for (const Color& color : colors) {
        const std::optional<Lab> own = lab(color.hex);
        if (!own)
            continue;
        const double distance = deltaE(*measured, *own);
        // Strictly less, so of two equally near colours the one listed first wins.
        if (!nearest || distance < nearest->second)
            nearest = {color, distance};
    }
    return nearest;
}

std::optional<std::pair<BrandGuide::Color, qint64>> BrandGuide::nearestColor(const QList<qint64>& cmyk) const
{
    std::optional<std::pair<Color, qint64>> nearest;
    for (const Color& color : colors) {
        if (!color.cmyk)
            continue;
        const qint64 difference = cmykDistance(cmyk, *color.cmyk);
        if (!nearest || difference < nearest->second)
            nearest = {color, difference};
    }
    return nearest;
}

std::optional<BrandGuide::Color> BrandGuide::color(const QString& pantone) const
{
    const QString key = pantoneKey(pantone);
    // Without this, an empty key would match a colour whose own Pantone text reduces to nothing.
    if (key.isEmpty())
        return std::nullopt;
    for (const Color& color : colors) {
        if (color.pantone && pantoneKey(*color.pantone) == key)
            return color;
    }
    return std::nullopt;
}

QString BrandGuide::cmykText(const QList<qint64>& cmyk)
{
    // Three values of a hand-edited guide name no printed colour.
    if (cmyk.size() < 4)
        return {};
    return u"C%1 M%2 Y%3 K%4"_s.arg(cmyk[0]).arg(cmyk[1]).arg(cmyk[2]).arg(cmyk[3]);
}

QString BrandGuide::Color::specLine() const
{
    QList<QString> parts;
    if (pantone)
        parts.append(*pantone);
    // A CMYK list too short for text is left out whole, so no empty part leaves a doubled
    // separator.
    if (const QString text = cmyk ? cmykText(*cmyk) : QString(); !text.isEmpty())
        parts.append(text);
    parts.append(hex);
    return parts.join(u" · "_s);
}

bool BrandGuide::isLightLogo(const QImage& picture)
{
    if (picture.isNull())
        return false;
    constexpr int width = 48;
    // A sliver of a picture would ask for rows without end: past 4096 (a
    // side ratio of 85) the drawing is squeezed, which keeps its mean.
    constexpr int mostRows = 4096;
    const int sourceWidth = picture.width() < 2 ? 1 : picture.width();
    // A 200 by 100 picture becomes 48 by 24; one of 100 by 10000 would need 4800 rows and gets
    // 4096. The 1e9 cap keeps the value within int before the cast.
    const int height =
        std::clamp(int(std::min(double(width) * double(picture.height()) / double(sourceWidth), 1e9)), 1, mostRows);
    QImage small(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (small.isNull())
        return false;
    small.fill(Qt::transparent);
    {
        QPainter painter(&small);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, width, height), picture);
    }
    double sum = 0;
    qint64 counted = 0;
    for (int y = 0; y < height; ++y) {
        const uchar* pixel = small.constScanLine(y);
        for (int x = 0; x < width; ++x, pixel += 4) {
            const int alpha = pixel[3];
            // Pixels half transparent or more are skipped, so the empty ground around a logo
            // doesn't weigh on its mean.
            if (alpha <= 128)
                continue;
            // Dividing by alpha undoes the premultiplication, so white is 1.
            sum += (0.2126 * pixel[0] + 0.7152 * pixel[1] + 0.0722 * pixel[2]) / alpha;
            ++counted;
        }
    }
    // A picture with no counted pixel is not light, and testing that first avoids dividing by
    // zero. Pure yellow scores about 0.93 and is light; pure red scores 0.21 and is not.
    return counted > 0 && sum / double(counted) > 0.72;
}

} // namespace tarnwick
