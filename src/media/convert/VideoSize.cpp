/*
 * Works out the picture size a capped conversion gives. cap turns the choice into a limit for the
 * shorter side, scaled applies it, and fitted builds on scaled to get even sides.
 */
#include "media/convert/VideoSize.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::MediaConvert {

std::optional<int> VideoSize::cap() const
{
    switch (value_) {
    case source: return std::nullopt;
    case uhd: return 2160;
    case p1080: return 1080;
    case p720: return 720;
    case p540: return 540;
    case p480: return 480;
    }
    Q_UNREACHABLE();
}

QSizeF VideoSize::scaled(double width, double height) const
{
    const std::optional<int> most = cap();
    if (!most)
        return {width, height};
    const double shorter = width > height ? height : width;
    // The negated comparisons also return sizes that are not numbers unchanged, and keep zero out
    // of the division below.
    if (!(shorter > *most) || !(shorter > 0))
        return {width, height};
    // std::round takes halves away from zero.
    const double factor = *most / shorter;
    return {std::round(width * factor), std::round(height * factor)};
}

QSizeF VideoSize::fitted(double width, double height) const
{
    const QSizeF scaledSize = scaled(width, height);
    if (scaledSize == QSizeF(width, height))
        return scaledSize;
    // Encoders of 4:2:0 pictures need even sides.
    const auto even = [](double side) { return std::max(2.0, 2 * std::round(side / 2)); };
    // 1366×768 capped at 720 is scaled to 1281×720, and 1281 then becomes 1282, since 640.5 rounds
    // up to 641.
    return {even(scaledSize.width()), even(scaledSize.height())};
}

} // namespace tarnwick::MediaConvert
