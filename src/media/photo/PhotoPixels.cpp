#include "media/photo/PhotoPixels.h"

#include <QColorSpace>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tarnwick::PhotoPixels {
namespace {

double decoded(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double encoded(double v)
{
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

constexpr int kSteps = 65535;

// Each 16-bit value's light, and the encoded value of light in even steps.
const std::vector<float>& toLight()
{
    static const std::vector<float> table = [] {
        std::vector<float> values(kSteps + 1);
        for (int step = 0; step <= kSteps; ++step)
            values[size_t(step)] = float(decoded(double(step) / kSteps));
        return values;
    }();
    return table;
}

const std::vector<float>& toValue()
{
    static const std::vector<float> table = [] {
        std::vector<float> values(kSteps + 2);
        for (int step = 0; step <= kSteps; ++step)
            values[size_t(step)] = float(encoded(double(step) / kSteps));
        values[kSteps + 1] = 1;
        return values;
    }();
    return table;
}

float encodedOf(float light)
{
    const float position = std::clamp(light, 0.0f, 1.0f) * kSteps;
    const int below = int(position);
    const float share = position - float(below);
    const std::vector<float>& table = toValue();
    return table[size_t(below)] + (table[size_t(below) + 1] - table[size_t(below)]) * share;
}

} // namespace

QImage wide(const QImage& image)
{
    return image.format() == QImage::Format_RGBA64 ? image : image.convertToFormat(QImage::Format_RGBA64);
}

QImage toLinear(const QImage& image)
{
    const QImage source = wide(image);
    QImage linear(source.size(), QImage::Format_RGBA32FPx4);
    if (linear.isNull())
        return linear;
    const std::vector<float>& light = toLight();
    for (int y = 0; y < source.height(); ++y) {
        const auto* from = reinterpret_cast<const quint16*>(source.constScanLine(y));
        auto* to = reinterpret_cast<float*>(linear.scanLine(y));
        for (int x = 0; x < source.width() * 4; x += 4) {
            to[x] = light[from[x]];
            to[x + 1] = light[from[x + 1]];
            to[x + 2] = light[from[x + 2]];
            to[x + 3] = float(from[x + 3]) / kSteps;
        }
    }
    return linear;
}

QImage fromLinear(const QImage& linear, bool sixteenBit)
{
    QImage out(linear.size(), sixteenBit ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    if (out.isNull())
        return out;
    for (int y = 0; y < linear.height(); ++y) {
        const auto* from = reinterpret_cast<const float*>(linear.constScanLine(y));
        if (sixteenBit) {
            auto* to = reinterpret_cast<quint16*>(out.scanLine(y));
            for (int x = 0; x < linear.width() * 4; x += 4) {
                for (int c = 0; c < 3; ++c)
                    to[x + c] = quint16(std::lround(encodedOf(from[x + c]) * kSteps));
                to[x + 3] = quint16(std::lround(std::clamp(from[x + 3], 0.0f, 1.0f) * kSteps));
            }
        } else {
            uchar* to = out.scanLine(y);
            for (int x = 0; x < linear.width() * 4; x += 4) {
                for (int c = 0; c < 3; ++c)
                    to[x + c] = uchar(std::lround(encodedOf(from[x + c]) * 255));
                to[x + 3] = uchar(std::lround(std::clamp(from[x + 3], 0.0f, 1.0f) * 255));
            }
        }
    }
    out.setColorSpace(QColorSpace::SRgb);
    return out;
}

cv::Mat mat(QImage& image)
{
    return cv::Mat(image.height(), image.width(), CV_32FC4, image.bits(), size_t(image.bytesPerLine()));
}

cv::Mat mat(const QImage& image)
{
    return cv::Mat(image.height(), image.width(), CV_32FC4, const_cast<uchar*>(image.constBits()),
                   size_t(image.bytesPerLine()));
}

} // namespace tarnwick::PhotoPixels
