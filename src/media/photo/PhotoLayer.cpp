/*
 * Compares layers and their text styles field by field, and works out where a layer's box lands
 * once rotated about its center.
 */
#include "media/photo/PhotoLayer.h"

#include "media/photo/PhotoText.h"

#include <cmath>
#include <numbers>

namespace tarnwick {

// Strings go through PhotoText::same; the size compares exactly, so a NaN is unequal even to
// itself.
bool PhotoLayer::TextStyle::operator==(const TextStyle& other) const
{
    return PhotoText::same(text, other.text) && PhotoText::same(font, other.font) && size == other.size
        && colorHex == other.colorHex && bold == other.bold;
}

std::array<PhotoPoint, 4> PhotoLayer::corners() const
{
    // y grows downwards, so a positive angle turns the box clockwise on
    // screen, as the renderer places it.
    const double angle = rotation * std::numbers::pi / 180;
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    const double halfWidth = size.width / 2;
    const double halfHeight = size.height / 2;
    const auto turned = [&](double dx, double dy) {
        // A 4 by 2 box at (10, 10) turned 90 degrees sends its top-left offset (-2, -1) to (11,
        // 8), up to rounding.
        return PhotoPoint{center.x + dx * cosine - dy * sine, center.y + dx * sine + dy * cosine};
    };
    return {turned(-halfWidth, -halfHeight), turned(halfWidth, -halfHeight), turned(halfWidth, halfHeight),
            turned(-halfWidth, halfHeight)};
}

// Listed by hand: a new field must be added here, or layers differing only in it compare equal.
bool PhotoLayer::operator==(const PhotoLayer& other) const
{
    return id == other.id && PhotoText::same(name, other.name) && kind == other.kind && center == other.center
        && size == other.size && rotation == other.rotation && opacity == other.opacity && blend == other.blend
        && visible == other.visible && maskID == other.maskID;
}

} // namespace tarnwick
