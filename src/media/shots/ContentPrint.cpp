/*
 * Turns a picture into a short row of numbers and measures how far apart two such rows lie. The
 * picture is shrunk once, and that copy feeds both halves of the print: brightness goes through a
 * cosine transform, and the average colour of each grid cell is converted to Lab. The structure
 * values come first and the colour values after them, an order both prints must share because the
 * comparison pairs them by index. The only state kept between calls is the cosine table and the
 * one shared instance, both built on first use and then only read.
 */
#include "media/shots/ContentPrint.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tarnwick::ShotDetect {

namespace {

constexpr int kSide = 32;  // the grey copy, pixels a side
constexpr int kBand = 8;   // coefficients kept a side
constexpr int kGrid = 4;   // colour cells a side
// Weights that give structure and colour a like say in the distance: the
// transform's coefficients of a busy picture reach a few units, the centred
// Lab values a fraction of one.
constexpr float kStructureWeight = 0.25f;
constexpr float kColourWeight = 2.0f;

// cos(π (2x + 1) u / 2N) with the orthonormal factors, for the kept band.
const std::array<std::array<float, kSide>, kBand>& cosines()
{
    // A function-local static is initialised once even when several threads arrive together, which
    // lets make run on any thread without a lock.
    static const auto table = [] {
        std::array<std::array<float, kSide>, kBand> made{};
        for (int u = 0; u < kBand; ++u) {
            // The constant row u = 0 gets √(1/32), about 0.177, and the others √(2/32) = 0.25, so
            // that each row has length 1.
            const double factor = u == 0 ? std::sqrt(1.0 / kSide) : std::sqrt(2.0 / kSide);
            for (int x = 0; x < kSide; ++x)
                made[u][x] = float(factor * std::cos(std::numbers::pi * (2 * x + 1) * u / (2.0 * kSide)));
        }
        return made;
    }();
    return table;
}

// Undoes the sRGB transfer curve: a channel of 0 to 255 becomes linear light of 0 to 1, as the
// matrix in centredLab needs.
double linear(double channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The cube root is too steep near 0, so small values take a straight line that meets it at
// 216/24389; at t = 0 the line gives 16/116, which makes L exactly 0 for black.
double labCurve(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; }

// The CIE Lab colour (D65) of an sRGB colour, L/100 − 0.5, a/100, b/100.
std::array<float, 3> centredLab(double red, double green, double blue)
{
    const double r = linear(red), g = linear(green), b = linear(blue);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const double fx = labCurve(x), fy = labCurve(y), fz = labCurve(z);
    // Black comes out at −0.5 and white near 0.5 in the first value. For greys fx, fy and fz
    // nearly agree, which leaves the other two near 0.
    return {float((116 * fy - 16) / 100 - 0.5), float(5 * (fx - fy)), float(2 * (fy - fz))};
}

class CosinePrint final : public ContentPrint {
public:
    std::optional<Print> make(const QImage& picture) const override
    {
        if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
            return std::nullopt;
        // The shape is ignored so that prints of wide and tall pictures have the same length and
        // cells; RGB32 lets the rows be read as QRgb below.
        const QImage small = picture.convertToFormat(QImage::Format_RGB32)
                                 .scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        std::array<std::array<float, kSide>, kSide> grey{};
        std::array<std::array<double, 3>, kGrid * kGrid> sums{};
        for (int y = 0; y < kSide; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(small.constScanLine(y));
            for (int x = 0; x < kSide; ++x) {
                const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
                grey[y][x] = float(0.299 * r + 0.587 * g + 0.114 * b) / 255.0f;
                // Integer division picks the cell: y = 9, x = 20 gives row 1, column 2, so index
                // 6.
                auto& cell = sums[(y * kGrid / kSide) * kGrid + x * kGrid / kSide];
                cell[0] += r;
                cell[1] += g;
                cell[2] += b;
            }
        }
        Print print;
        // 63 structure values and 48 colour values, 111 in all.
        print.reserve(kBand * kBand - 1 + 3 * kGrid * kGrid);
        const auto& table = cosines();
        // Rows first: the kept band of every row, then down the columns.
        std::array<std::array<float, kBand>, kSide> rows{};
        for (int y = 0; y < kSide; ++y)
            for (int u = 0; u < kBand; ++u) {
                float sum = 0;
                for (int x = 0; x < kSide; ++x)
                    sum += grey[y][x] * table[u][x];
                rows[y][u] = sum;
            }
        for (int v = 0; v < kBand; ++v)
            for (int u = 0; u < kBand; ++u) {
                if (u == 0 && v == 0)
                    continue;
                float sum = 0;
                for (int y = 0; y < kSide; ++y)
                    sum += rows[y][u] * table[v][y];
                print.push_back(kStructureWeight * sum);
            }
        // Each cell covers 8 × 8 = 64 pixels, which holds only while kGrid divides kSide.
        const double perCell = double(kSide / kGrid) * (kSide / kGrid);
        for (const auto& cell : sums)
            for (const float value : centredLab(cell[0] / perCell, cell[1] / perCell, cell[2] / perCell))
                print.push_back(kColourWeight * value);
        return print;
    }

    std::optional<float> distance(const Print& a, const Print& b) const override
    {
        if (a.size() != b.size() || a.empty())
            return std::nullopt;
        double dot = 0, aa = 0, bb = 0;
        for (size_t k = 0; k < a.size(); ++k) {
            dot += double(a[k]) * b[k];
            aa += double(a[k]) * a[k];
            bb += double(b[k]) * b[k];
        }
        // A print of all zeros has no direction and would divide by zero: two of them count as
        // equal, one against any other print as 1 apart.
        if (aa == 0 || bb == 0)
            return aa == bb ? 0.0f : 1.0f;
        const double similarity = dot / std::sqrt(aa * bb);
        // Rounding can lift the similarity just above 1, and the clamp keeps the root real. A
        // similarity of 0.64 gives 0.6, and opposite prints reach about 1.41, so 1 is not the
        // upper end.
        return float(std::sqrt(std::max(0.0, 1.0 - similarity)));
    }
};

} // namespace

ContentPrint::~ContentPrint() = default;

const ContentPrint& ContentPrint::standard()
{
    static const CosinePrint print;
    return print;
}

} // namespace tarnwick::ShotDetect
