/*
 * Compares two pictures by bringing both to gray planes of one size, marking the pixels whose gray
 * differs enough, and deriving the changed share, the regions and the heat picture from that
 * single mask. Background colour and text are judged on the full pictures instead, because
 * shrinking them to the grid would lose detail. compareImages runs the steps in order; the mask,
 * width and height must stay together, since the mask itself does not record its row length.
 */
#include "search/visual/VisualDiff.h"

#include "media/images/ImageConvertPictures.h"
#include "search/visual/PictureAnalysis.h"
#include "search/visual/VisualAnalysis.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace tarnwick::VisualDiff {
namespace {

// The comparison is strict: a colour covering exactly 0.3 of a picture is not yet a background.
constexpr double kBackgroundShare = 0.3;
constexpr std::uint32_t kHeat = 0xe0ff2d2du;  // alpha 224, red 255, green 45, blue 45

// Compares colour names rather than hex values, so a slight change of shade within one name does
// not count. A picture that yields no swatch gives false.
bool differentBackground(const QImage& first, const QImage& second)
{
    const QList<VisualAsset::Swatch> ours = VisualAnalysis::swatches(first, 1);
    const QList<VisualAsset::Swatch> theirs = VisualAnalysis::swatches(second, 1);
    return !ours.isEmpty() && !theirs.isEmpty() && ours.front().name != theirs.front().name
           && ours.front().share > kBackgroundShare && theirs.front().share > kBackgroundShare;
}

} // namespace

std::vector<std::uint8_t> grayPlane(const QImage& image, int width, int height)
{
    // Negative sides are raised to 0 before the unsigned multiplication, where they would turn
    // into huge sizes.
    std::vector<std::uint8_t> plane(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)), 0);
    if (plane.empty())
        return plane;
    QImage canvas(width, height, QImage::Format_RGB32);
    if (canvas.isNull())
        return plane;
    // Transparent parts of the picture take on this white, so they compare equal to white paper.
    canvas.fill(Qt::white);
    {
        // The inner scope ends the painter before the canvas rows are read.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, width, height), image);
    }
    // The weights add up to 256, so the shift by 8 divides them out and 128 rounds to nearest.
    // White gives (255 * 256 + 128) >> 8 = 255, pure red (77 * 255 + 128) >> 8 = 77.
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        std::uint8_t* out = plane.data() + std::size_t(y) * std::size_t(width);
        // The 8-bit luma (BT.601 weights) of the colours drawn: the
        // device's gray, without Qt's colour-managed conversion.
        for (int x = 0; x < width; ++x)
            out[x] = std::uint8_t((77 * qRed(row[x]) + 150 * qGreen(row[x]) + 29 * qBlue(row[x]) + 128) >> 8);
    }
    return plane;
}

std::vector<std::uint8_t> changeMask(const std::vector<std::uint8_t>& first, const std::vector<std::uint8_t>& second,
                                     int threshold)
{
    // Planes of unequal length are compared over the shorter one only, so neither is read past its
    // end. At a threshold of 24, grays 100 and 124 count as equal, 100 and 125 as changed.
    std::vector<std::uint8_t> mask(std::min(first.size(), second.size()));
    for (std::size_t index = 0; index < mask.size(); ++index)
        mask[index] = std::abs(int(first[index]) - int(second[index])) > threshold ? 1 : 0;
    return mask;
}

std::optional<QImage> heatOverlay(const std::vector<std::uint8_t>& mask, int width, int height)
{
    std::vector<std::uint32_t> words(mask.size());
    for (std::size_t index = 0; index < mask.size(); ++index)
        words[index] = mask[index] ? kHeat : 0;
    return ImageConvert::imageFromPixels(words, width, height);
}

Comparison compareImages(const QImage& first, const QImage& second, int maxSide, bool readText)
{
    const int longest = std::max(first.width(), first.height());
    const double scale = longest > 0 ? std::min(double(maxSide) / double(longest), 1.0) : 1.0;
    // For 1600 × 1200 and a maxSide of 800 the scale is 0.5 and the grid 800 × 600. A 5000 × 3
    // strip gets 0.16, which would truncate its height to 0; the lower bound keeps it at 1.
    const int width = std::max(1, int(first.width() * scale));
    const int height = std::max(1, int(first.height() * scale));
    const std::vector<std::uint8_t> mask =
        changeMask(grayPlane(first, width, height), grayPlane(second, width, height), kChangeThreshold);

    Comparison made;
    ImageResult& result = made.result;
    result.width = first.width();
    result.height = first.height();
    result.otherWidth = second.width();
    result.otherHeight = second.height();
    // The grid has at least one pixel, so mask.size() is not 0 here.
    result.changedShare = double(std::count(mask.begin(), mask.end(), 1)) / double(mask.size());
    result.regions = regions(mask, width, height, kCell, kMinimumCells);
    result.backgroundChanged = differentBackground(first, second);
    if (readText)
        result.textChanges = textChanges(VisualAnalysis::recognizeText(first), VisualAnalysis::recognizeText(second));
    made.heat = heatOverlay(mask, width, height);
    return made;
}

} // namespace tarnwick::VisualDiff
