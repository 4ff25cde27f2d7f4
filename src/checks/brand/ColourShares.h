#pragma once

#include "checks/brand/BrandGuide.h"
#include "checks/preflight/PreflightReport.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

// How much of a layout's picture each brand colour covers, against the
// shares the guide asks for, the balance of secondary against primary
// colours and the share that belongs to no brand colour. Pure; any thread.
namespace tarnwick::BrandCheck {

struct ColorShares {
    // Per guide colour hex (as the guide writes it) that pixels counted
    // for: its pixels over all pixels.
    QMap<QString, double> shares;
    // The most frequent colour buckets (64 levels a channel) of the pixels
    // near no brand colour and not grey, at most 3, largest first.
    QList<std::pair<QString, double>> offPalette;
    double offPaletteShare = 0;
};

// The picture drawn on white (so what is see-through counts as paper, not
// ink) at 240 pixels on its longer side, each pixel classed by its 64-level
// bucket: the bucket's first pixel goes to the nearest reference (each
// guide colour's hex, then its managed CMYK) within 1.5 × the colour
// tolerance, else is grey (a and b within ±6) or off-palette. Empty for a
// null picture or a guide without colours.
ColorShares colorShares(const QImage& picture, const BrandGuide& guide);

// The shares of the colours of exactly `role`, leaving out grey ones
// (colours without a Lab value count).
double roleShare(const QString& role, const BrandGuide& guide, const ColorShares& measured);

// Four CMYK percentages as a screen shows them through the CMYK output
// profile; none for another count or without the profile.
std::optional<QString> managedHex(const QList<qint64>& cmyk);

// "<1%" above 0 and below 0.01, otherwise the whole percent ("0%", "26%").
QString sharePercent(double share);

// The colour share items in guide order (one per colour with a minimum or
// maximum share), then the palette balance and off-palette warnings.
// Nothing, and no measurement, unless a colour is primary or has a share
// rule.
QList<Preflight::Item> colorShareChecks(const QImage& picture, const BrandGuide& guide);

} // namespace tarnwick::BrandCheck
