#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <vector>

// A CMYK picture sampled small, and the area averaging that makes it from
// rows as a decoder reads them, so no decoder holds more than a row of a
// large picture. Values are ink, 0 none and 255 full. Any thread.
namespace tarnwick {

struct CmykPicture {
    int width = 0;
    int height = 0;
    // C, M, Y and K bytes of each pixel, row after row.
    QByteArray pixels;

    friend bool operator==(const CmykPicture&, const CmykPicture&) = default;
};

// Sums the source pixels of each sampled pixel: source column x falls in
// sampled column x × width' ÷ width (integer division), rows alike, where
// width' = min(width, side) and height' = min(height, side); the sides are
// capped apart, so the aspect ratio is not kept.
class CmykArea {
public:
    static constexpr int kSide = 96;

    // Both sides at least 1.
    CmykArea(qint64 width, qint64 height, int side = kSide);

    // A source row of `width` pixels of four interleaved inks.
    void addRow(qint64 y, const std::uint8_t* cmyk);
    // A source row of one ink (0 cyan to 3 black), for planar pictures.
    void addInkRow(qint64 y, int ink, const std::uint8_t* values);

    // The means, rounded to the nearest byte.
    CmykPicture picture() const;

private:
    template <int Stride>
    void add(qint64 y, int ink, const std::uint8_t* values);

    qint64 width_;
    qint64 height_;
    int sampledWidth_;
    int sampledHeight_;
    std::vector<qint64> columnStarts_;  // the first source column of each sampled one, and the width
    std::vector<quint64> sums_;
};

} // namespace tarnwick
