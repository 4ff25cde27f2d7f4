#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

// CMYK pictures made at test time the way an editor writes them: TIFFs of
// separated inks with libtiff, JPEGs with Adobe's marker and inverted inks
// with libjpeg, and Photoshop files byte by byte. Inks are whole percent.
namespace tarnwick::test {

using Inks = std::array<int, 4>;
using InkPainting = std::function<Inks(int x, int y)>;

// A painting of one ink mixture everywhere.
InkPainting flat(Inks inks);

struct TiffLayout {
    bool planes = false;   // each ink in its own plane
    int rowsPerStrip = 0;  // 0: one strip
    int bits = 8;          // 8 or 16
    int tileSide = 0;      // square tiles of this side instead of strips
};

bool writeCmykTiff(const QString& path, int width, int height, const InkPainting& paint, TiffLayout layout = {});

// Quality 100 without subsampling for CMYK, so a flat 8 × 8 block keeps
// its inks exactly; YCCK takes libjpeg's subsampling.
bool writeCmykJpeg(const QString& path, int width, int height, const InkPainting& paint, bool ycck = false);

// A Photoshop file of version 1 in CMYK mode: four channels of `depth`
// bits (8 or 16), raw or each row packed with PackBits.
QByteArray cmykPsd(int width, int height, const InkPainting& paint, bool packBits, int depth = 8);

} // namespace tarnwick::test
