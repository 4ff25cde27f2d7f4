#pragma once

#include "checks/brand/BrandGuide.h"
#include "media/documents/color/DocumentColor.h"

#include <QStringList>

// The painted colours of a document judged against a guide: each process,
// RGB and spot colour is a brand colour used, a logo colour, a note that it
// misses the palette, or (greys, varnishes, die lines) no verdict. Pure.
namespace tarnwick::BrandCheck {

struct VectorVerdicts {
    // The hex of each guide colour matched, once, in the order first matched.
    QStringList used;
    // One note per colour off the palette, in the order found.
    QStringList off;
    // The colours recognised as the mark's (CMYK label, hex or spot name),
    // once each, in the order first recognised.
    QStringList logo;

    friend bool operator==(const VectorVerdicts&, const VectorVerdicts&) = default;
};

// Process colours first, then RGB, then spot colours, each table most used
// first. A process colour within the CMYK tolerance of a guide colour is
// used; else a logo colour; else, within four times the tolerance, "instead
// of" the nearest; else judged by ΔE through its hex (used within 2.5 times
// the colour tolerance, "off" within 6). An RGB colour within the colour
// tolerance is used; else a logo colour; else "instead of" within four
// times; else not a brand colour. A spot colour ("%20" and "#20" read as
// spaces) is used by its Pantone name, a logo colour by its mark entry, or,
// named Pantone, not in the guide.
VectorVerdicts vectorVerdicts(const DocumentColor& color, const BrandGuide& guide);

} // namespace tarnwick::BrandCheck
