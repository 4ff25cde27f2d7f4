#include "media/photo/PhotoPixels.h"

#include "media/images/HugePagePicture.h"

#include <QColorSpace>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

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

// The byte of light in finer steps, for pictures of 8 bits.
constexpr int kByteSteps = 16383;

const std::vector<uchar>& toByte()
{
    static const std::vector<uchar> table = [] {
        std::vector<uchar> values(kByteSteps + 1);
        for (int step = 0; step <= kByteSteps; ++step)
            values[size_t(step)] = uchar(std::lround(encoded(double(step) / kByteSteps) * 255));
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

QImage floatPicture(QSize size)
{
    return hugePagePicture(size, QImage::Format_RGBA32FPx4);
}

QImage wide(const QImage& image)
{
    return image.format() == QImage::Format_RGBA64 ? image : image.convertToFormat(QImage::Format_RGBA64);
}

QImage toLinear(const QImage& image)
{
    return toLinear(image, {});
}

QImage toLinear(const QImage& image, const RowChange& change)
{
    // Pictures of 8 bits a channel in Qt's own order are read as they are:
    // widening a byte b gives 257 b, which is looked up directly.
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        QImage linear = floatPicture(image.size());
        if (linear.isNull())
            return linear;
        const std::vector<float>& light = toLight();
        const bool opaque = image.format() == QImage::Format_RGB32;
        uchar* bits = linear.bits();
        const qsizetype stride = linear.bytesPerLine();
        // Sizes and tables held in locals: a call to QImage in the loop's
        // test would be made for every pixel and keep it from being unrolled.
        const int width = image.width();
        cv::parallel_for_(cv::Range(0, image.height()), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                auto* to = reinterpret_cast<float*>(bits + y * stride);
                for (int x = 0; x < width; ++x, to += 4) {
                    const QRgb pixel = from[x];
                    to[0] = light[size_t(qRed(pixel)) * 257];
                    to[1] = light[size_t(qGreen(pixel)) * 257];
                    to[2] = light[size_t(qBlue(pixel)) * 257];
                    to[3] = opaque ? 1.0f : float(qAlpha(pixel) * 257) / kSteps;
                }
                if (change)
                    change(reinterpret_cast<float*>(bits + y * stride), width, y);
            }
        });
        return linear;
    }
    const QImage source = wide(image);
    QImage linear = floatPicture(source.size());
    if (linear.isNull())
        return linear;
    const std::vector<float>& light = toLight();
    uchar* bits = linear.bits();
    const qsizetype stride = linear.bytesPerLine();
    const int width = source.width();
    cv::parallel_for_(cv::Range(0, source.height()), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
        const auto* from = reinterpret_cast<const quint16*>(source.constScanLine(y));
        auto* to = reinterpret_cast<float*>(bits + y * stride);
        for (int x = 0; x < width * 4; x += 4) {
            to[x] = light[from[x]];
            to[x + 1] = light[from[x + 1]];
            to[x + 2] = light[from[x + 2]];
            to[x + 3] = float(from[x + 3]) / kSteps;
        }
        if (change)
            change(to, width, y);
    }
    });
    return linear;
}

QImage fromLinear(const QImage& linear, bool sixteenBit)
{
    // On huge pages, as the float pictures: a preview's bitmap is made for
    // every change, and its memory is faulted in and given back each time.
    QImage out = hugePagePicture(linear.size(), sixteenBit ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    if (out.isNull())
        return out;
    uchar* bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    // The table by its address: every byte written could otherwise be the
    // vector's own pointer, read again after each.
    const uchar* const bytes = toByte().data();
    const int width = linear.width();
    cv::parallel_for_(cv::Range(0, linear.height()), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
        const auto* from = reinterpret_cast<const float*>(linear.constScanLine(y));
        if (sixteenBit) {
            auto* to = reinterpret_cast<quint16*>(bits + y * stride);
            for (int x = 0; x < width * 4; x += 4) {
                for (int c = 0; c < 3; ++c)
                    to[x + c] = quint16(std::lround(encodedOf(from[x + c]) * kSteps));
                to[x + 3] = quint16(std::lround(std::clamp(from[x + 3], 0.0f, 1.0f) * kSteps));
            }
        } else {
            uchar* to = bits + y * stride;
            for (int x = 0; x < width * 4; x += 4) {
                // Through int: the step is small and positive, and a float
                // becomes an int in one instruction but a size_t in several.
                for (int c = 0; c < 3; ++c)
                    to[x + c] = bytes[size_t(int(std::clamp(from[x + c], 0.0f, 1.0f) * kByteSteps + 0.5f))];
                to[x + 3] = uchar(std::clamp(from[x + 3], 0.0f, 1.0f) * 255 + 0.5f);
            }
        }
    }
    });
    out.setColorSpace(QColorSpace::SRgb);
    return out;
}

void gaussianBlur(const cv::Mat& from, cv::Mat& to, double sigma)
{
    CV_Assert(from.depth() == CV_32F);
    to.create(from.size(), from.type());
    // OpenCV blurs in one thread. A band needs the kernel's reach of rows
    // beyond it filtered again, so bands are kept to twice that at least.
    const int reach = cvRound(sigma * 4 * 2 + 1) | 1;
    const int bands = std::clamp(from.rows / (2 * reach), 1, cv::getNumThreads());
    // A picture one pixel wide is blurred by OpenCV down its column only,
    // but a band of it (a part of a larger matrix) across its row too.
    if (bands == 1 || from.cols == 1) {
        cv::GaussianBlur(from, to, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
        return;
    }
    cv::parallel_for_(
        cv::Range(0, bands),
        [&](const cv::Range& range) {
            for (int band = range.start; band < range.end; ++band) {
                const cv::Range rows(from.rows * band / bands, from.rows * (band + 1) / bands);
                cv::Mat into = to.rowRange(rows);
                cv::GaussianBlur(from.rowRange(rows), into, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
            }
        },
        bands);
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
