/*
 * Sorts a guide's colours into the groups the card shows, with plain filters over the guide's
 * colour list that return copies and keep its order.
 */
#include "ui/brand/BrandColourGroups.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandColourGroups {
namespace {

QList<BrandGuide::Color> kept(const BrandGuide& guide, const auto& keep)
{
    QList<BrandGuide::Color> colours;
    std::ranges::copy_if(guide.colors, std::back_inserter(colours), keep);
    return colours;
}

} // namespace

bool hasColorRoles(const BrandGuide& guide)
{
    const bool named = std::ranges::any_of(guide.colors, [](const BrandGuide::Color& colour) {
        return colour.role == u"secondary"_s || colour.role == u"text"_s;
    });
    return named || guide.typography.has_value();
}

// A missing role compares unequal to any string, so such a colour passes.
QList<BrandGuide::Color> swatchColours(const BrandGuide& guide)
{
    return kept(guide, [](const BrandGuide::Color& colour) { return colour.role != u"secondary"_s; });
}

QList<BrandGuide::Color> tints(const BrandGuide& guide)
{
    return kept(guide, [](const BrandGuide::Color& colour) {
        // The role is tested for absence before it is read. A role outside those listed, such as
        // "accent", is no tint.
        return !colour.role || *colour.role == u"tint"_s || *colour.role == u"other"_s;
    });
}

} // namespace tarnwick::BrandColourGroups
