#include "media/formats/FloatPixels.h"

#include <cstring>

namespace tarnwick::EXR {

std::optional<std::vector<float>> floatPixels(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    // Drawn premultiplied, as every source converts to it the same way,
    // and divided back where alpha is partial.
    const QImage drawn = picture.convertToFormat(QImage::Format_RGBA32FPx4_Premultiplied);
    if (drawn.isNull())
        return std::nullopt;
    const auto width = static_cast<std::size_t>(drawn.width());
    const auto height = static_cast<std::size_t>(drawn.height());
    std::vector<float> pixels(width * height * 4);
    for (std::size_t y = 0; y < height; ++y)
        std::memcpy(pixels.data() + y * width * 4, drawn.constScanLine(static_cast<int>(y)),
                    width * 4 * sizeof(float));
    for (std::size_t i = 0; i < width * height; ++i) {
        const float alpha = pixels[4 * i + 3];
        if (alpha > 0.0F && alpha < 1.0F)
            for (std::size_t k = 0; k < 3; ++k)
                pixels[4 * i + k] /= alpha;
    }
    return pixels;
}

} // namespace tarnwick::EXR
