#include "support/CmykPictures.h"

#include "platform/files/NativePath.h"
#include "support/StillPictures.h"

#include <tiffio.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarnwick::test {
namespace {

int inkByte(int percent)
{
    return int(std::lround(percent * 255.0 / 100.0));
}

void appendNumber(QByteArray& bytes, quint32 value, int size)
{
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
}

// Repeats of two or more as runs, everything else as literals.
QByteArray packBits(const QByteArray& row)
{
    QByteArray packed;
    qsizetype at = 0;
    while (at < row.size()) {
        qsizetype run = 1;
        while (at + run < row.size() && run < 128 && row[at + run] == row[at])
            ++run;
        if (run >= 2) {
            packed.append(char(1 - run));
            packed.append(row[at]);
            at += run;
            continue;
        }
        qsizetype literal = 1;
        while (at + literal < row.size() && literal < 128
               && !(at + literal + 1 < row.size() && row[at + literal] == row[at + literal + 1]))
            ++literal;
        packed.append(char(literal - 1));
        packed.append(row.sliced(at, literal));
        at += literal;
    }
    return packed;
}

// The picture as tiles (8-bit), each tile's samples in rows, the
// picture's edges padded.
bool writeTiles(TIFF* tiff, int width, int height, const InkPainting& paint, const TiffLayout& layout, int samples)
{
    const int side = layout.tileSide;
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, uint32_t(side));
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, uint32_t(side));
    std::vector<uint8_t> tile(size_t(side) * size_t(side) * size_t(samples));
    bool written = true;
    for (int plane = 0; plane < (layout.planes ? 4 : 1); ++plane) {
        for (int top = 0; top < height; top += side) {
            for (int left = 0; left < width; left += side) {
                for (int y = 0; y < side; ++y) {
                    for (int x = 0; x < side; ++x) {
                        const Inks inks = paint(std::min(left + x, width - 1), std::min(top + y, height - 1));
                        for (int sample = 0; sample < samples; ++sample)
                            tile[size_t((y * side + x) * samples + sample)] =
                                uint8_t(inkByte(inks[size_t(layout.planes ? plane : sample)]));
                    }
                }
                written = written && TIFFWriteTile(tiff, tile.data(), uint32_t(left), uint32_t(top), 0, uint16_t(plane)) > 0;
            }
        }
    }
    TIFFClose(tiff);
    EXPECT_TRUE(written);
    return written;
}

} // namespace

InkPainting flat(Inks inks)
{
    return [inks](int, int) { return inks; };
}

bool writeCmykTiff(const QString& path, int width, int height, const InkPainting& paint, TiffLayout layout)
{
    TIFF* tiff = TIFFOpen(nativePath(path).constData(), "w");
    EXPECT_TRUE(tiff) << path.toStdString();
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(layout.bits));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_SEPARATED));
    TIFFSetField(tiff, TIFFTAG_INKSET, uint16_t(INKSET_CMYK));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(layout.planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    const int samples = layout.planes ? 1 : 4;
    if (layout.tileSide > 0)
        return writeTiles(tiff, width, height, paint, layout, samples);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(layout.rowsPerStrip > 0 ? layout.rowsPerStrip : height));
    std::vector<uint8_t> eight(size_t(width) * size_t(samples));
    std::vector<uint16_t> sixteen(size_t(width) * size_t(samples));
    bool written = true;
    for (int plane = 0; plane < (layout.planes ? 4 : 1); ++plane) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Inks inks = paint(x, y);
                for (int sample = 0; sample < samples; ++sample) {
                    const int byte = inkByte(inks[size_t(layout.planes ? plane : sample)]);
                    eight[size_t(x * samples + sample)] = uint8_t(byte);
                    sixteen[size_t(x * samples + sample)] = uint16_t(byte * 257);
                }
            }
            void* row = layout.bits == 16 ? static_cast<void*>(sixteen.data()) : static_cast<void*>(eight.data());
            written = written && TIFFWriteScanline(tiff, row, uint32_t(y), uint16_t(plane)) == 1;
        }
    }
    TIFFClose(tiff);
    EXPECT_TRUE(written) << path.toStdString();
    return written;
}

bool writeCmykJpeg(const QString& path, int width, int height, const InkPainting& paint, bool ycck)
{
    // Adobe's writers store each ink inverted, 255 meaning none.
    return writeJpegRows(path, width, height, {4, 100, ycck}, [&](int y, unsigned char* samples) {
        for (int x = 0; x < width; ++x) {
            const Inks inks = paint(x, y);
            for (size_t ink = 0; ink < 4; ++ink)
                samples[size_t(x) * 4 + ink] = static_cast<unsigned char>(255 - inkByte(inks[ink]));
        }
    });
}

QByteArray cmykPsd(int width, int height, const InkPainting& paint, bool packBits, int depth)
{
    QByteArray psd = "8BPS";
    appendNumber(psd, 1, 2);
    psd.append(6, '\0');
    appendNumber(psd, 4, 2);
    appendNumber(psd, quint32(height), 4);
    appendNumber(psd, quint32(width), 4);
    appendNumber(psd, quint32(depth), 2);
    appendNumber(psd, 4, 2);
    for (int section = 0; section < 3; ++section)  // colour mode data, resources, layers
        appendNumber(psd, 0, 4);
    appendNumber(psd, packBits ? 1 : 0, 2);
    QList<QByteArray> rows;
    for (size_t ink = 0; ink < 4; ++ink) {
        for (int y = 0; y < height; ++y) {
            QByteArray row;
            for (int x = 0; x < width; ++x) {
                // Photoshop keeps inks inverted.
                const int value = 255 - inkByte(paint(x, y)[ink]);
                if (depth == 16)
                    appendNumber(row, quint32(value * 257), 2);
                else
                    row.append(char(value));
            }
            rows.append(packBits ? test::packBits(row) : row);
        }
    }
    if (packBits) {
        for (const QByteArray& row : rows)
            appendNumber(psd, quint32(row.size()), 2);
    }
    for (const QByteArray& row : rows)
        psd.append(row);
    return psd;
}

} // namespace tarnwick::test
