#include "media/upscaler/UpscaleTiles.h"

#include "media/upscaler/PixelLanes.h"
#include "media/upscaler/RowBands.h"
#include "media/upscaler/UpscalerFailure.h"

#include <algorithm>
#include <vector>

namespace tarnwick::Upscaler {
namespace {

constexpr int kTile = 224;
constexpr int kMargin = 16;
constexpr int kWindow = 256;
constexpr int kScale = 4;
constexpr int kOut = kWindow * kScale;
constexpr int kFade = 64;

// The window of one tile as the network's input: source pixels clamped to
// the picture's edges, each channel a plane of values 0 to 1.
void fillWindow(const QImage& source, int left, int top, cv::Mat& input)
{
    const int width = source.width();
    const int height = source.height();
    float* planes = input.ptr<float>();
    const std::size_t plane = std::size_t(kWindow) * kWindow;
    // A window wholly inside the picture across is read where it lies;
    // else its row is gathered first, the edge pixels repeated.
    const bool inside = left >= 0 && left + kWindow <= width;
    std::vector<quint32> gathered(inside ? 0 : kWindow);
    for (int r = 0; r < kWindow; ++r) {
        const uchar* row = source.constScanLine(std::clamp(top + r, 0, height - 1));
        if (!inside) {
            // The first pixel repeated before the picture, the last after,
            // what lies inside copied once.
            const quint32* pixels = reinterpret_cast<const quint32*>(row);
            const int start = std::clamp(-left, 0, kWindow);
            const int end = std::clamp(width - left, start, kWindow);
            std::fill(gathered.begin(), gathered.begin() + start, pixels[0]);
            std::copy(pixels + left + start, pixels + left + end, gathered.begin() + start);
            std::fill(gathered.begin() + end, gathered.end(), pixels[width - 1]);
            row = reinterpret_cast<const uchar*>(gathered.data());
        } else {
            row += std::size_t(left) * 4;
        }
        float* red = planes + std::size_t(r) * kWindow;
        windowRow(row, kWindow, red, red + plane, red + 2 * plane);
    }
}

// `count` values `step` bytes apart, from `at`, as 32-bit floats.
template <typename Element>
void readRow(const uchar* at, std::size_t step, int count, float* into)
{
    for (int i = 0; i < count; ++i)
        into[i] = float(*reinterpret_cast<const Element*>(at + std::size_t(i) * step));
}

bool readable(const cv::Mat& output)
{
    return output.dims == 4 && output.size[0] >= 1 && output.size[1] >= 3 && output.size[2] >= kOut
        && output.size[3] >= kOut && (output.depth() == CV_16F || output.depth() == CV_32F);
}

// One tile's output written into its window of the result, faded into
// what the tiles to the left and above wrote.
void writeTile(const cv::Mat& output, int tx, int ty, QImage& result)
{
    const int firstX = tx == 0 ? 0 : tx * 896 - 32;
    const int endX = std::min(tx * 896 + 928, result.width());
    const int firstY = ty == 0 ? 0 : ty * 896 - 32;
    const int endY = std::min(ty * 896 + 928, result.height());
    const int originX = tx * 896 - kFade;
    const int originY = ty * 896 - kFade;
    const int count = endX - firstX;
    std::vector<double> columnWeight(count);
    for (int i = 0; i < count; ++i) {
        const int x = firstX + i;
        columnWeight[i] = tx > 0 && x < tx * 896 + 32 ? double(x - (tx * 896 - 32)) / kFade : 1.0;
    }
    const bool half = output.depth() == CV_16F;
    // Floats side by side are read where they lie; others are copied out
    // as floats first.
    const bool inPlace = !half && output.step[3] == sizeof(float);
    // Rows found from the bits taken once: scanLine would detach on every
    // thread.
    uchar* const bits = result.bits();
    const qsizetype stride = result.bytesPerLine();
    // Columns before this lie in the fade from the tile to the left.
    const int fadeEnd = tx > 0 ? std::min(count, 64) : 0;
    inRowBands(firstY, endY, 64, [&](int bandTop, int bandEnd) {
        std::vector<float> values(inPlace ? 0 : std::size_t(count) * 3);
        for (int y = bandTop; y < bandEnd; ++y) {
            const float* planes[3];
            for (int c = 0; c < 3; ++c) {
                const uchar* at = output.data + std::size_t(c) * output.step[1]
                    + std::size_t(y - originY) * output.step[2] + std::size_t(firstX - originX) * output.step[3];
                if (inPlace) {
                    planes[c] = reinterpret_cast<const float*>(at);
                    continue;
                }
                float* into = values.data() + std::size_t(c) * count;
                if (half)
                    readRow<cv::float16_t>(at, output.step[3], count, into);
                else
                    readRow<float>(at, output.step[3], count, into);
                planes[c] = into;
            }
            const float* red = planes[0];
            const float* green = planes[1];
            const float* blue = planes[2];
            const double rowWeight = ty > 0 && y < ty * 896 + 32 ? double(y - (ty * 896 - 32)) / kFade : 1.0;
            uchar* row = bits + y * stride + std::size_t(firstX) * 4;
            const int blendEnd = rowWeight < 1.0 ? count : fadeEnd;
            fadeLevels(row, red, green, blue, columnWeight.data(), rowWeight, blendEnd);
            writeLevels(row + std::size_t(blendEnd) * 4, red + blendEnd, green + blendEnd, blue + blendEnd,
                        count - blendEnd);
        }
    });
}

} // namespace

void enlargeInTiles(const QImage& source, QImage& result, UpscaleNetwork& network, const QString& name,
                    const std::function<void(double)>& progress, const std::function<bool()>& isCancelled)
{
    const int across = (source.width() + kTile - 1) / kTile;
    const int down = (source.height() + kTile - 1) / kTile;
    const int shape[] = {1, 3, kWindow, kWindow};
    cv::Mat input(4, shape, CV_32F);
    int done = 0;
    for (int ty = 0; ty < down; ++ty) {
        for (int tx = 0; tx < across; ++tx) {
            if (isCancelled())
                throw Failure::cancelled();
            fillWindow(source, tx * kTile - kMargin, ty * kTile - kMargin, input);
            bool written = false;
            network.forward(input, [&](const cv::Mat& output) {
                if (!readable(output))
                    return;
                writeTile(output, tx, ty, result);
                written = true;
            });
            if (!written)
                throw Failure::failed(name);
            ++done;
            progress(double(done) / double(across * down));
        }
    }
}

} // namespace tarnwick::Upscaler
