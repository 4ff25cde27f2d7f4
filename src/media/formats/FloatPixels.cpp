/*
 * Brings a QImage of any format to one packed array of straight-alpha RGBA floats. The format
 * decides the path: integer pictures go through 16-bit RGBA and a division by 65535, float
 * pictures through premultiplied 32-bit floats whose alpha is then divided out. A null picture or
 * a failed conversion gives nothing.
 */
#include "media/formats/FloatPixels.h"

#include <cstring>

namespace tarnwick::EXR {

namespace {

bool isFloatFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return true;
    default:
        return false;
    }
}

// Integer pictures through straight 16-bit RGBA, which holds every 8- and
// 16-bit value exactly: Qt's own conversion of 16-bit RGBA to floats
// multiplies alpha in twice.
std::optional<std::vector<float>> integerPixels(const QImage& picture)
{
    const QImage words = picture.convertToFormat(QImage::Format_RGBA64);
    if (words.isNull())
        return std::nullopt;
    const auto width = static_cast<std::size_t>(words.width());
    const auto height = static_cast<std::size_t>(words.height());
    std::vector<float> pixels(width * height * 4);
    for (std::size_t y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgba64*>(words.constScanLine(static_cast<int>(y)));
        float* out = pixels.data() + y * width * 4;
        for (std::size_t x = 0; x < width; ++x) {
            // An 8-bit 128 has been widened to 128 × 257 = 32896, and 32896 / 65535 is again 128 /
            // 255.
            out[4 * x] = float(line[x].red()) / 65535.0F;
            out[4 * x + 1] = float(line[x].green()) / 65535.0F;
            out[4 * x + 2] = float(line[x].blue()) / 65535.0F;
            out[4 * x + 3] = float(line[x].alpha()) / 65535.0F;
        }
    }
    return pixels;
}

} // namespace

std::optional<std::vector<float>> floatPixels(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    if (!isFloatFormat(picture.format()))
        return integerPixels(picture);
    // Drawn premultiplied, as every float source converts to it the same
    // way, and divided back where alpha is partial.
    const QImage drawn = picture.convertToFormat(QImage::Format_RGBA32FPx4_Premultiplied);
    if (drawn.isNull())
        return std::nullopt;
    const auto width = static_cast<std::size_t>(drawn.width());
    const auto height = static_cast<std::size_t>(drawn.height());
    std::vector<float> pixels(width * height * 4);
    // Rows are copied one at a time because a QImage may pad its lines, while the output has no
    // gaps.
    for (std::size_t y = 0; y < height; ++y)
        std::memcpy(pixels.data() + y * width * 4, drawn.constScanLine(static_cast<int>(y)),
                    width * 4 * sizeof(float));
    for (std::size_t i = 0; i < width * height; ++i) {
        const float alpha = pixels[4 * i + 3];
        // A stored red of 0.25 at alpha 0.5 comes back as 0.5. Alpha 0 is left out because it
        // would divide by zero, and alpha 1 because dividing would change nothing.
        if (alpha > 0.0F && alpha < 1.0F)
            for (std::size_t k = 0; k < 3; ++k)
                pixels[4 * i + k] /= alpha;
    }
    return pixels;
}

bool isFloatPicture(const QImage& picture)
{
    return isFloatFormat(picture.format());
}

} // namespace tarnwick::EXR
