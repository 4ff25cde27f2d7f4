#include "media/upscaler/UpscaleRefine.h"

#include "media/upscaler/PixelLanes.h"
#include "media/upscaler/RowBands.h"

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarnwick::Upscaler {
namespace {

constexpr int kScale = 4;

// Where a result coordinate falls between two source coordinates.
struct Between {
    int first;
    int second;
    float fraction;
};

std::vector<Between> betweens(int resultSize, int sourceSize)
{
    std::vector<Between> table(resultSize);
    for (int i = 0; i < resultSize; ++i) {
        const double at = (i + 0.5) / kScale - 0.5;
        const int first = std::clamp(int(std::floor(at)), 0, sourceSize - 1);
        const int second = std::min(first + 1, sourceSize - 1);
        table[i] = {first, second, float(std::clamp(at - first, 0.0, 1.0))};
    }
    return table;
}

// The four result rows of source row `y`, found from the bits taken once:
// scanLine would detach on every thread.
void blockRows(const uchar* bits, qsizetype stride, int y, const uchar* (&rows)[4])
{
    for (int dy = 0; dy < kScale; ++dy)
        rows[dy] = bits + qsizetype(y * kScale + dy) * stride;
}

// Each source pixel's residual (blockResiduals) for every source row.
std::vector<float> residuals(const QImage& source, const QImage& result)
{
    const int width = source.width();
    std::vector<float> differences(std::size_t(width) * source.height() * 4);
    const uchar* const bits = result.constBits();
    const qsizetype stride = result.bytesPerLine();
    inRowBands(0, source.height(), 16, [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            const uchar* rows[kScale];
            blockRows(bits, stride, y, rows);
            blockResiduals(source.constScanLine(y), rows, width, differences.data() + std::size_t(y) * width * 4);
        }
    });
    return differences;
}

// One round: `differences` spread bilinearly over the result and added to
// it. With `next`, the residuals of the rows just written are gathered
// into it while they are still at hand, for the round after.
void spreadRound(const QImage& source, QImage& result, const std::vector<float>& differences,
                 std::vector<float>* next)
{
    const int width = source.width();
    const int resultWidth = result.width();
    const std::vector<Between> columns = betweens(resultWidth, width);
    const std::vector<Between> rows = betweens(result.height(), source.height());
    // A source row's differences spread across the result's columns, four
    // floats a pixel so that they line up with its bytes (alpha's stays 0).
    const auto spread = [&](int sourceRow, float* into) {
        const float* row = differences.data() + std::size_t(sourceRow) * width * 4;
        for (int x = 0; x < resultWidth; ++x, into += 4) {
            const Between& column = columns[x];
            const float* left = row + std::size_t(column.first) * 4;
            const float* right = row + std::size_t(column.second) * 4;
            const float keep = 1.0f - column.fraction;
#if CV_SIMD128
            // -O2 leaves the four lanes scalar on its own.
            cv::v_store(into, cv::v_setall_f32(keep) * cv::v_load(left)
                                  + cv::v_setall_f32(column.fraction) * cv::v_load(right));
#else
            for (int c = 0; c < 4; ++c)
                into[c] = keep * left[c] + column.fraction * right[c];
#endif
        }
    };
    uchar* const bits = result.bits();
    const qsizetype stride = result.bytesPerLine();
    // Bands of whole blocks (64 is a multiple of the scale), so a band
    // gathers the residuals of the blocks it wrote.
    inRowBands(0, result.height(), 64, [&](int top, int bottom) {
        const std::size_t length = std::size_t(resultWidth) * 4;
        // Two spread rows kept: each serves the four result rows between
        // its source row and the next.
        struct Spread {
            int row = -1;
            std::vector<float> values;
        };
        Spread spreads[2] = {{-1, std::vector<float>(length)}, {-1, std::vector<float>(length)}};
        const auto obtain = [&](int needed, int kept) -> const float* {
            for (const Spread& held : spreads)
                if (held.row == needed)
                    return held.values.data();
            Spread& slot = spreads[0].row == kept ? spreads[1] : spreads[0];
            spread(needed, slot.values.data());
            slot.row = needed;
            return slot.values.data();
        };
        for (int y = top; y < bottom; ++y) {
            const Between& row = rows[y];
            const float* high = obtain(row.first, row.second);
            const float* low = obtain(row.second, row.first);
            // Alpha gains 0 and stays.
            addSpread(bits + y * stride, high, low, 1.0f - row.fraction, row.fraction, length);
            if (next && y % kScale == kScale - 1) {
                const int sourceRow = y / kScale;
                const uchar* block[kScale];
                blockRows(bits, stride, sourceRow, block);
                blockResiduals(source.constScanLine(sourceRow), block, width,
                               next->data() + std::size_t(sourceRow) * width * 4);
            }
        }
    });
}

} // namespace

void backProject(const QImage& source, QImage& result, int rounds)
{
    std::vector<float> differences = residuals(source, result);
    std::vector<float> next(rounds > 1 ? differences.size() : 0);
    for (int round = 1; round <= rounds; ++round) {
        spreadRound(source, result, differences, round < rounds ? &next : nullptr);
        std::swap(differences, next);
    }
}

void applyAlpha(const QImage& source, QImage& result)
{
    QImage grey(source.width(), source.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < source.height(); ++y) {
        const uchar* from = source.constScanLine(y);
        uchar* into = grey.scanLine(y);
        for (int x = 0; x < source.width(); ++x)
            into[x] = from[std::size_t(x) * 4 + 3];
    }
    const QImage scaled = grey.scaled(result.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < result.height(); ++y) {
        const uchar* alpha = scaled.constScanLine(y);
        uchar* pixel = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x, pixel += 4) {
            const unsigned a = alpha[x];
            pixel[3] = uchar(a);
            if (a == 255)
                continue;
            for (int c = 0; c < 3; ++c)
                pixel[c] = uchar((pixel[c] * a + 127) / 255);
        }
    }
    result.reinterpretAsFormat(QImage::Format_RGBA8888_Premultiplied);
}

QImage halved(const QImage& picture)
{
    if (picture.width() < 2 || picture.height() < 2)
        return {};
    QImage half(picture.width() / 2, picture.height() / 2, picture.format());
    if (half.isNull())
        return {};
    for (int y = 0; y < half.height(); ++y) {
        const uchar* upper = picture.constScanLine(2 * y);
        const uchar* lower = picture.constScanLine(2 * y + 1);
        uchar* into = half.scanLine(y);
        for (int i = 0; i < half.width() * 4; ++i) {
            const int x = (i / 4) * 8 + i % 4;
            into[i] = uchar((upper[x] + upper[x + 4] + lower[x] + lower[x + 4] + 2) / 4);
        }
    }
    return half;
}

} // namespace tarnwick::Upscaler
