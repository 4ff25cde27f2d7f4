#pragma once

#include "media/formats/ExrImage.h"

#include <QString>
#include <QUrl>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace tarnwick {

class Frame;
// Frames are shared between the decoding threads, the player's caches and
// the window: made whole once, then only read.
using FramePtr = std::shared_ptr<const Frame>;

// One decoded picture of a frame sequence: linear, unclamped RGBA floats,
// four per pixel, rows from the top.
class Frame {
public:
    Frame(int width, int height, std::vector<float> pixels, QUrl url, double decodeTime,
          std::shared_ptr<const EXRImage> exr = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<float>& pixels() const { return pixels_; }
    // The OpenEXR picture the frame came from, with its header's facts
    // (channels, layers, compression, windows, attributes) but without its
    // planes: the frame's pixels hold the layer shown, and a second copy of
    // every channel would double what the player's byte budget counts.
    const std::shared_ptr<const EXRImage>& exr() const { return exr_; }
    const QUrl& url() const { return url_; }
    // Seconds from the start of the load to the end of decoding.
    double decodeTime() const { return decodeTime_; }
    // Bytes of the pixels: four bytes per float.
    qint64 byteCount() const { return qint64(pixels_.size()) * qint64(sizeof(float)); }

    // Red, green, blue and alpha of the pixel in column `x`, row `y`;
    // nothing outside the picture.
    std::optional<std::array<float, 4>> pixel(int x, int y) const;

    // Decodes the frame file at `url`; blocking, any thread. OpenEXR files
    // (by extension or by their magic) show `layer` when the file has it,
    // else its first layer; then DPX and Cineon; then any picture Qt reads,
    // its sRGB curve removed unless it says it is linear. Throws the
    // readers' errors unchanged, a PosixError when the file cannot be
    // opened, and EXR::EXRError unsupported with the extension when no
    // reader gives pixels.
    static FramePtr load(const QUrl& url, const QString& layer);

private:
    int width_;
    int height_;
    std::vector<float> pixels_;
    QUrl url_;
    double decodeTime_;
    std::shared_ptr<const EXRImage> exr_;
};

} // namespace tarnwick
