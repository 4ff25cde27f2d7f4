/*
 * Averages blocks of source pixels into a small CMYK picture while rows stream in. The constructor
 * fixes which source columns belong to each sampled column, the two row methods add ink values to
 * one running sum per sampled pixel and ink, and picture() divides by the block's area. That area
 * assumes each source row was added once, in any order.
 */
#include "media/images/CmykPicture.h"

#include <algorithm>

namespace tarnwick {
namespace {

// The first source index that falls into sampled index `index`: the
// smallest x with x × sampled ÷ source ≥ index.
qint64 firstSource(qint64 index, qint64 source, qint64 sampled)
{
    // Division rounded up: with 10 source columns and 4 sampled ones, index 1 starts at (10 + 3) /
    // 4 = 3.
    return (index * source + sampled - 1) / sampled;
}

} // namespace

CmykArea::CmykArea(qint64 width, qint64 height, int side)
    : width_(width), height_(height), sampledWidth_(int(std::min<qint64>(width, side))),
      sampledHeight_(int(std::min<qint64>(height, side))),
      sums_(size_t(sampledWidth_) * size_t(sampledHeight_) * 4, 0)
{
    // The loop runs one past the last column, so that entry + 1 ends every block.
    for (qint64 column = 0; column <= sampledWidth_; ++column)
        columnStarts_.push_back(firstSource(column, width_, sampledWidth_));
}

template <int Stride>
void CmykArea::add(qint64 y, int ink, const std::uint8_t* values)
{
    if (y < 0 || y >= height_)
        return;
    quint64* row = sums_.data() + size_t(y * sampledHeight_ / height_) * size_t(sampledWidth_) * 4;
    for (int column = 0; column < sampledWidth_; ++column) {
        quint64* sum = row + size_t(column) * 4 + size_t(ink);
        for (qint64 x = columnStarts_[size_t(column)]; x < columnStarts_[size_t(column) + 1]; ++x) {
            const std::uint8_t* pixel = values + x * Stride;
            for (int channel = 0; channel < (Stride == 4 ? 4 : 1); ++channel)
                sum[channel] += pixel[channel];
        }
    }
}

void CmykArea::addRow(qint64 y, const std::uint8_t* cmyk)
{
    add<4>(y, 0, cmyk);
}

void CmykArea::addInkRow(qint64 y, int ink, const std::uint8_t* values)
{
    if (ink >= 0 && ink < 4)
        add<1>(y, ink, values);
}

CmykPicture CmykArea::picture() const
{
    CmykPicture picture{sampledWidth_, sampledHeight_, QByteArray(qsizetype(sums_.size()), Qt::Uninitialized)};
    for (int row = 0; row < sampledHeight_; ++row) {
        const quint64 rows = quint64(firstSource(row + 1, height_, sampledHeight_) - firstSource(row, height_, sampledHeight_));
        for (int column = 0; column < sampledWidth_; ++column) {
            // Never zero, because the sampled sides do not exceed the source sides.
            const quint64 count =
                rows * quint64(columnStarts_[size_t(column) + 1] - columnStarts_[size_t(column)]);
            for (int ink = 0; ink < 4; ++ink) {
                const size_t at = (size_t(row) * size_t(sampledWidth_) + size_t(column)) * 4 + size_t(ink);
                // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives 3.
                picture.pixels[qsizetype(at)] = char((sums_[at] + count / 2) / count);
            }
        }
    }
    return picture;
}

} // namespace tarnwick
