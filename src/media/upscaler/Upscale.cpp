/*
 * Turns a picture into one of two or four times its size. Cheap refusals come first, before a
 * network is fetched; then the picture is brought to straight RGBA, enlarged ×4 in tiles,
 * corrected against that same source, given its alpha and, for ×2, halved. The order matters, as
 * the alpha step changes the result's pixel format.
 */
#include "media/upscaler/Upscale.h"

#include "media/upscaler/UpscaleRefine.h"
#include "media/upscaler/UpscaleTiles.h"
#include "media/upscaler/UpscalerFailure.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>

namespace tarnwick::Upscaler {
namespace {

// At ×4 this limit is met first, at 9,375,000 source pixels; at ×2 the source limit is, at
// 18,750,000.
constexpr qint64 kMostOutputPixels = 150'000'000;
constexpr qint64 kMostSourceBytes = 75'000'000;

// The source at its own size in 8-bit RGBA with straight alpha, from the
// premultiplied drawing: colours under partial alpha divided back out.
QImage workingBitmap(const QImage& picture)
{
    QImage working = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (working.isNull())
        return working;
    if (picture.hasAlphaChannel()) {
        for (int y = 0; y < working.height(); ++y) {
            uchar* pixel = working.scanLine(y);
            for (int x = 0; x < working.width(); ++x, pixel += 4) {
                const int a = pixel[3];
                // Alpha 0 would divide by zero, and 255 changes nothing.
                if (a == 0 || a == 255)
                    continue;
                // A stored 64 under alpha 128 gives 127.5, so 128; a colour above its alpha is
                // held at 255.
                for (int c = 0; c < 3; ++c)
                    pixel[c] = uchar(std::min(std::round(pixel[c] * 255.0 / a), 255.0));
            }
        }
    }
    // Only the label changes: the bytes are straight already, and a conversion would divide them
    // again.
    working.reinterpretAsFormat(QImage::Format_RGBA8888);
    return working;
}

} // namespace

Backend builtInBackend()
{
    return [](const QString& name) { return loadModel(name); };
}

QImage upscale(const QImage& picture, int factor, Mode mode, Denoise denoise, const QString& name,
               const std::function<void(double)>& progress, const std::function<bool()>& isCancelled,
               const Backend& backend)
{
    if (picture.isNull())
        throw Failure::unreadable(name);
    const qint64 width = qint64(picture.width()) * factor;
    const qint64 height = qint64(picture.height()) * factor;
    if (width * height > kMostOutputPixels || qint64(picture.width()) * picture.height() * 4 > kMostSourceBytes)
        throw Failure::tooLarge(name, width, height);
    // Only four and its half are made; a stored 3 is refused before minutes
    // of enlarging, not after.
    if (factor != 2 && factor != 4)
        throw Failure::failed(name);
    const std::shared_ptr<UpscaleNetwork> network = backend(networkName(mode, denoise));

    const QColorSpace space = picture.colorSpace().isValid() ? picture.colorSpace() : QColorSpace(QColorSpace::SRgb);
    const QImage source = workingBitmap(picture);
    if (source.isNull())
        throw Failure::unreadable(name);
    QImage result(source.width() * 4, source.height() * 4, QImage::Format_RGBA8888);
    if (result.isNull())
        throw Failure::tooLarge(name, width, height);
    // No fill first: the tiles cover every pixel, alpha 255 included.

    enlargeInTiles(source, result, *network, name, progress, isCancelled);
    // Before the alpha step, since the comparison needs straight colours on both sides.
    backProject(source, result, 2);
    if (picture.hasAlphaChannel())
        applyAlpha(source, result);
    else
        result.reinterpretAsFormat(QImage::Format_RGBX8888);
    // Halved once premultiplied, so clear pixels add no colour to the mean of their block.
    if (factor == 2) {
        result = halved(result);
        if (result.isNull())
            throw Failure::failed(name);
    }
    result.setColorSpace(space);
    return result;
}

} // namespace tarnwick::Upscaler
