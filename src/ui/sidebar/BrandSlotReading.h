#pragma once

#include "checks/brand/BrandGuide.h"

#include <QImage>

#include <optional>

namespace tarnwick {
class BrandStore;
}

// What the sidebar's brand card shows, read from the brand store: the
// current guide and the picture standing for it. Blocking (the guide's
// brand.json is read, the logo decoded): worker threads only.
namespace tarnwick::BrandSlotReading {

// A logo decoded no larger than kLogoSide pixels on its longer side (the
// tile's logo at four device pixels a point), and whether it is a light
// one that needs a dark backing.
inline constexpr int kLogoSide = 224;

struct Logo {
    QImage picture;
    bool light = false;
};

struct Shown {
    std::optional<BrandGuide> guide;
    std::optional<Logo> logo;
};

// Whether the two give the same logo: the same guide id, logo files, card
// logo and last save, or both no guide.
bool sameLogo(const std::optional<BrandGuide>& first, const std::optional<BrandGuide>& second);

// The guide's logo (BrandCheck::guideLogoURL), when it is a regular file
// that decodes as a picture; none otherwise.
std::optional<Logo> logo(const BrandGuide& guide, const BrandStore& store);

// The store's current guide with its logo; `kept` is taken as it is when
// the guide gives the same logo as `before`.
Shown read(const BrandStore& store, const std::optional<BrandGuide>& before, const std::optional<Logo>& kept);

} // namespace tarnwick::BrandSlotReading
