#include "media/images/OrientedCopy.h"

#include <QList>
#include <QtConcurrentMap>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tarnwick {
namespace {

// A side of the tiles: 64 rows of 64 pixels of 8 bytes stay in the cache.
constexpr int kTile = 64;

// Where the shown pixel (x, y) is stored: at origin + x · alongX + y · alongY.
struct Walk {
    int originX, originY;
    int xOfX, yOfX;  // the stored step for one shown column
    int xOfY, yOfY;  // the stored step for one shown row
};

Walk walkOf(int orientation, int width, int height)
{
    const int right = width - 1;
    const int bottom = height - 1;
    switch (orientation) {
    case 2: return {right, 0, -1, 0, 0, 1};
    case 3: return {right, bottom, -1, 0, 0, -1};
    case 4: return {0, bottom, 1, 0, 0, -1};
    case 5: return {0, 0, 0, 1, 1, 0};
    case 6: return {0, bottom, 0, -1, 1, 0};
    case 7: return {right, bottom, 0, -1, -1, 0};
    default: return {right, 0, 0, 1, -1, 0};
    }
}

template <typename Pixel>
void copyBand(const QImage& image, const Walk& walk, QImage& upright, int top, int bottom)
{
    const uchar* const stored = image.constBits();
    const qsizetype storedLine = image.bytesPerLine();
    uchar* const shown = upright.bits();
    const qsizetype shownLine = upright.bytesPerLine();
    const int width = upright.width();
    for (int left = 0; left < width; left += kTile) {
        const int right = std::min(width, left + kTile);
        for (int y = top; y < bottom; ++y) {
            auto* to = reinterpret_cast<Pixel*>(shown + y * shownLine);
            const qsizetype x0 = walk.originX + left * walk.xOfX + y * walk.xOfY;
            const qsizetype y0 = walk.originY + left * walk.yOfX + y * walk.yOfY;
            // One shown column on is one step of bytes in the stored picture.
            const uchar* from = stored + y0 * storedLine + x0 * qsizetype(sizeof(Pixel));
            const qsizetype step = walk.xOfX * qsizetype(sizeof(Pixel)) + walk.yOfX * storedLine;
            for (int x = left; x < right; ++x, from += step)
                std::memcpy(&to[x], from, sizeof(Pixel));
        }
    }
}

template <typename Pixel>
void copyAll(const QImage& image, int orientation, QImage& upright)
{
    const Walk walk = walkOf(orientation, image.width(), image.height());
    QList<int> bands;
    for (int top = 0; top < upright.height(); top += kTile)
        bands.append(top);
    // The calling thread copies bands too, so this never waits for a free
    // pool thread.
    QtConcurrent::blockingMap(bands, [&](int top) {
        copyBand<Pixel>(image, walk, upright, top, std::min(upright.height(), top + kTile));
    });
}

} // namespace

bool copyOriented(const QImage& image, int orientation, QImage& upright)
{
    if (orientation < 2 || orientation > 8 || upright.format() != image.format())
        return false;
    switch (image.depth()) {
    case 8:
        copyAll<std::uint8_t>(image, orientation, upright);
        return true;
    case 16:
        copyAll<std::uint16_t>(image, orientation, upright);
        return true;
    case 32:
        copyAll<std::uint32_t>(image, orientation, upright);
        return true;
    case 64:
        copyAll<std::uint64_t>(image, orientation, upright);
        return true;
    default:
        return false;
    }
}

} // namespace tarnwick
