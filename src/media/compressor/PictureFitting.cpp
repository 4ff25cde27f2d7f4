/*
 * Searches for the best encoding of a picture that fits a byte target. For JPEG, quality is
 * lowered first, and the picture is shrunk only when even the floor quality is too big; each
 * shrink starts a new quality search. Lossless formats have no quality to give up, so only their
 * scale is searched.
 */
#include "media/compressor/PictureFitting.h"

#include "media/compressor/Compressor.h"
#include "media/compressor/ImageEncoder.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::Compressor {
namespace {

constexpr double kTopQuality = 0.95;
constexpr int kPasses = 8;
constexpr int kQualitySteps = 7;
constexpr int kScaleSteps = 7;
constexpr double kLowestScale = 0.1;
constexpr double kSmallestShrink = 0.3;
constexpr double kLargestShrink = 0.9;

std::optional<QByteArray> encodeLossless(const QImage& picture, ImageFormat format, std::optional<double> dpi)
{
    return encodePicture(picture, format, std::nullopt, dpi, {});
}

} // namespace

std::optional<QByteArray> encodeJPEG(const QImage& picture, std::optional<double> dpi, double quality)
{
    return encodePicture(picture, ImageFormat::jpeg, quality, dpi, {});
}

// The result can be larger than `targetBytes` when shrinking stops or the passes run out, so a
// caller has to compare the size itself. None means that an encode at the floor quality failed.
std::optional<JPEGFit> fitJPEG(const QImage& picture, qint64 targetBytes, std::optional<double> dpi,
                               double floorQuality)
{
    QImage current = picture;
    double scale = 1;
    for (int pass = 0; pass < kPasses; ++pass) {
        // The top quality is tried by itself because the halving below only approaches it.
        if (std::optional<QByteArray> top = encodeJPEG(current, dpi, kTopQuality); top && top->size() <= targetBytes)
            return JPEGFit{*top, kTopQuality, scale};
        std::optional<JPEGFit> best;
        double low = floorQuality;
        double high = kTopQuality;
        // `low` rises to each quality that fits and `high` falls to each that does not, so the
        // latest fit is the best. Seven halvings narrow the range to 1/128: from 0.35 to 0.95,
        // about 0.005.
        for (int step = 0; step < kQualitySteps; ++step) {
            const double mid = (low + high) / 2;
            const std::optional<QByteArray> data = encodeJPEG(current, dpi, mid);
            if (!data)
                break;
            if (data->size() <= targetBytes) {
                best = JPEGFit{*data, mid, scale};
                low = mid;
            } else {
                high = mid;
            }
        }
        if (best)
            return best;

        const std::optional<QByteArray> floor = encodeJPEG(current, dpi, floorQuality);
        if (!floor)
            return std::nullopt;
        // The shrink that should bring the floor encode to the target, with
        // a margin, but never so little that the passes run out first nor so
        // much that one pass throws most of the picture away.
        const double factor = floor->isEmpty()
            ? kLargestShrink
            : std::clamp(0.95 * std::sqrt(double(targetBytes) / double(floor->size())), kSmallestShrink,
                         kLargestShrink);
        const int width = scaledSide(current.width(), factor);
        const int height = scaledSide(current.height(), factor);
        // Rounding gave the same pixel size again, so further passes would repeat this one; the
        // floor encode is the smallest to be had.
        if (width == current.width() && height == current.height())
            return JPEGFit{*floor, floorQuality, scale};
        const std::optional<QImage> drawn = redraw(current, width, height);
        if (!drawn)
            return JPEGFit{*floor, floorQuality, scale};
        // Each pass shrinks the picture of the pass before, so the factors multiply to a scale
        // against the original: 0.5 and then 0.9 give 0.45.
        scale *= factor;
        current = *drawn;
    }
    // The last pass may have shrunk the picture once more, and that size has not been encoded yet.
    const std::optional<QByteArray> last = encodeJPEG(current, dpi, floorQuality);
    if (!last)
        return std::nullopt;
    return JPEGFit{*last, floorQuality, scale};
}

// Unlike fitJPEG, this answers none when no tried scale fits, as well as when the first encode
// fails.
std::optional<LosslessFit> fitLossless(const QImage& picture, ImageFormat format, qint64 targetBytes,
                                       std::optional<double> dpi)
{
    const std::optional<QByteArray> whole = encodeLossless(picture, format, dpi);
    if (!whole)
        return std::nullopt;
    if (whole->size() <= targetBytes)
        return LosslessFit{*whole, 1};
    std::optional<LosslessFit> best;
    double low = kLowestScale;
    double high = 1;
    for (int step = 0; step < kScaleSteps; ++step) {
        const double mid = (low + high) / 2;
        // Each try is drawn from the full picture, so losses from redrawing do not add up. The
        // first scale is 0.55; after seven misses in a row the smallest tried is about 0.107.
        const std::optional<QImage> drawn =
            redraw(picture, scaledSide(picture.width(), mid), scaledSide(picture.height(), mid));
        const std::optional<QByteArray> data = drawn ? encodeLossless(*drawn, format, dpi) : std::nullopt;
        if (!data)
            break;
        if (data->size() <= targetBytes) {
            best = LosslessFit{*data, mid};
            low = mid;
        } else {
            high = mid;
        }
    }
    return best;
}

} // namespace tarnwick::Compressor
