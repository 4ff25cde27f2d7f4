#include "media/upscaler/UpscaleRefine.h"

#include "media/upscaler/PixelLanes.h"
#include "media/upscaler/RowBands.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace tarnwick::Upscaler {
namespace {

constexpr int kScale = 4;

// Where a result row falls between two source rows, the way from the first
// to the second in eighths.
struct Between {
    int first;
    int second;
    int eighths;
};

std::vector<Between> betweens(int resultSize, int sourceSize)
{
    std::vector<Between> table(resultSize);
    for (int i = 0; i < resultSize; ++i) {
        const double at = (i + 0.5) / kScale - 0.5;
        const int first = std::clamp(int(std::floor(at)), 0, sourceSize - 1);
        const int second = std::min(first + 1, sourceSize - 1);
        // A whole number of eighths, as the centres are a quarter apart.
        table[i] = {first, second, int(std::clamp(at - first, 0.0, 1.0) * 8.0)};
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

// Room for every source pixel's four residuals, left unset.
std::unique_ptr<qint16[]> residualRoom(const QImage& source)
{
    return std::make_unique_for_overwrite<qint16[]>(std::size_t(source.width()) * source.height() * 4);
}

// Each source pixel's residual (blockResiduals) for every source row.
void residuals(const QImage& source, const QImage& result, qint16* into)
{
    const int width = source.width();
    const uchar* const bits = result.constBits();
    const qsizetype stride = result.bytesPerLine();
    inRowBands(0, source.height(), 16, [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            const uchar* rows[kScale];
            blockRows(bits, stride, y, rows);
            blockResiduals(source.constScanLine(y), rows, width, into + std::size_t(y) * width * 4);
        }
    });
}

// One round: `differences` spread bilinearly over the result and added to
// it. With `next`, the residuals of the rows just written are gathered
// into it while they are still at hand, for the round after.
void spreadRound(const QImage& source, QImage& result, const qint16* differences, qint16* next)
{
    const int width = source.width();
    const std::size_t length = std::size_t(width) * 4;
    const std::vector<Between> rows = betweens(result.height(), source.height());
    uchar* const bits = result.bits();
    const qsizetype stride = result.bytesPerLine();
    // Bands of whole blocks (64 is a multiple of the scale), so a band
    // gathers the residuals of the blocks it wrote.
    inRowBands(0, result.height(), 64, [&](int top, int bottom) {
        // The two source rows about a result row mixed first, at the
        // source's width, then spread across as they are added.
        const std::unique_ptr<qint16[]> mixed = std::make_unique_for_overwrite<qint16[]>(length);
        for (int y = top; y < bottom; ++y) {
            const Between& row = rows[y];
            mixRows(differences + row.first * length, differences + row.second * length, row.eighths, int(length),
                    mixed.get());
            // Alpha gains 0 and stays.
            addSpread(bits + y * stride, mixed.get(), width);
            if (next && y % kScale == kScale - 1) {
                const int sourceRow = y / kScale;
                const uchar* block[kScale];
                blockRows(bits, stride, sourceRow, block);
                blockResiduals(source.constScanLine(sourceRow), block, width, next + sourceRow * length);
            }
        }
    });
}

} // namespace

void backProject(const QImage& source, QImage& result, int rounds)
{
    std::unique_ptr<qint16[]> differences = residualRoom(source);
    residuals(source, result, differences.get());
    std::unique_ptr<qint16[]> next = rounds > 1 ? residualRoom(source) : nullptr;
    for (int round = 1; round <= rounds; ++round) {
        spreadRound(source, result, differences.get(), round < rounds ? next.get() : nullptr);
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
