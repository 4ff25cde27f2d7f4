/*
 * Decodes a picture file into a Frame by trying readers in turn: OpenEXR, then DPX and Cineon,
 * then Qt's. A reader that does not recognise the file passes it on by returning nothing, while a
 * real failure is thrown and ends the load. Only pictures read through Qt go through linearise;
 * the other readers' pixels are used as they come. One clock, started before the first reader is
 * tried, gives each frame its decode time.
 */
#include "media/formats/Frame.h"

#include "media/formats/ExrHeader.h"
#include "media/formats/ExrLoad.h"
#include "media/formats/FloatPixels.h"
#include "media/images/ExrError.h"
#include "media/images/FilmFrames.h"
#include "media/images/TransferCurves.h"
#include "platform/PosixError.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/formats/PictureReadLimit.h"

#include <QColorSpace>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>
#include <cmath>

namespace tarnwick {

namespace {

// Frames are render outputs up to 8K and more at 16 bits a channel: 8K RGBA
// at 16 bits is 265 MB. A header claiming more than this is refused by the
// reader before it allocates.
constexpr int kAllocationLimitMB = 1024;

// Integer pictures hold at most 16 bits a channel, so their values, as
// floats, are k / 65535 (8-bit k / 255 is 257·k / 65535): the curve for
// each is looked up rather than raised to a power per sample.
const std::vector<float>& srgbDecodeTable()
{
    // A static local is initialised once even when several threads arrive together, so decoding
    // threads can share the table without a lock.
    static const std::vector<float> table = [] {
        std::vector<float> values(65536);
        for (std::size_t k = 0; k < values.size(); ++k)
            values[k] = TransferCurves::srgbDecode(float(double(k) / 65535.0));
        return values;
    }();
    return table;
}

// Removes the sRGB curve from red, green and blue, unless the picture says
// its values are linear already.
void linearise(std::vector<float>& pixels, const QImage& picture)
{
    const QColorSpace space = picture.colorSpace();
    if (space.isValid() && space.transferFunction() == QColorSpace::TransferFunction::Linear)
        return;
    // This has to be asked of the picture, since the samples are floats by now whatever they were
    // read from.
    const bool integer = !EXR::isFloatPicture(picture);
    const std::vector<float>& table = srgbDecodeTable();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Every fourth value is alpha, which carries no curve.
        if (i % 4 == 3)
            continue;
        float& value = pixels[i];
        // Rounding recovers the exact index despite float error: an 8-bit 128 is about 0.50196
        // here, and times 65535 it gives entry 32896. The range test keeps the index within the
        // table's 65536 entries. Float pictures may hold values between the entries or outside 0
        // to 1, so theirs are computed.
        if (integer && value >= 0.0F && value <= 1.0F)
            value = table[std::size_t(std::lround(value * 65535.0F))];
        else
            value = TransferCurves::srgbDecode(value);
    }
}

FramePtr loadOpenEXR(const QUrl& url, const QByteArray& path, const QString& layer, const QElapsedTimer& clock)
{
    auto image = std::make_shared<EXRImage>(EXR::load(path));
    const QStringList layers = image->layers();
    // An unknown layer name falls back to the first layer, or to an empty name when the file lists
    // none.
    const QString chosen = layers.contains(layer) ? layer : layers.value(0);
    std::vector<float> pixels = image->rgba(chosen);
    // The planes can go only after rgba() has built the pixels from them.
    image->planes.clear();
    const int width = image->width;
    const int height = image->height;
    return std::make_shared<const Frame>(width, height, std::move(pixels), url, clock.nsecsElapsed() / 1e9,
                                         std::move(image));
}

// The picture is returned beside its pixels because linearise still needs its colour space and
// format. Nothing is returned for a file that is not regular, is over the limit or cannot be
// decoded, and load then reports it as unsupported.
std::optional<std::pair<QImage, std::vector<float>>> readPicture(const QByteArray& path)
{
    QFile file;
    switch (openRegularFile(file, path)) {
    case ContentOpen::opened:
        break;
    case ContentOpen::notRegular:
        return std::nullopt;
    case ContentOpen::failed: {
        // errno is copied at once, before another call can overwrite it.
        const int code = errno;
        throw PosixError(code, errorReason(code));
    }
    }
    QImageReader reader(&file);
    if (!PictureReadLimit::allows(reader, kAllocationLimitMB))
        return std::nullopt;
    const QImage picture = reader.read();
    std::optional<std::vector<float>> pixels = EXR::floatPixels(picture);
    if (!pixels)
        return std::nullopt;
    return std::pair{picture, std::move(*pixels)};
}

} // namespace

Frame::Frame(int width, int height, std::vector<float> pixels, QUrl url, double decodeTime,
             std::shared_ptr<const EXRImage> exr)
    : width_(width), height_(height), pixels_(std::move(pixels)), url_(std::move(url)), decodeTime_(decodeTime),
      exr_(std::move(exr))
{
}

std::optional<std::array<float, 4>> Frame::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return std::nullopt;
    // Widening before multiplying keeps large pictures from overflowing int. At width 10, column 3
    // of row 2 starts at (3 + 20) × 4 = 92.
    const std::size_t at = (std::size_t(x) + std::size_t(y) * std::size_t(width_)) * 4;
    // The constructor does not compare the array's length with width and height, so a short array
    // is caught here.
    if (at + 4 > pixels_.size())
        return std::nullopt;
    return std::array<float, 4>{pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

FramePtr Frame::load(const QUrl& url, const QString& layer)
{
    QElapsedTimer clock;
    clock.start();
    const QByteArray path = nativePath(url);
    const QString extension = QFileInfo(url.fileName()).suffix();
    // The extension is tested first, so the file's own bytes are checked only when its name does
    // not settle the matter.
    if (EXR::extensions().contains(extension.toLower()) || EXR::isOpenEXR(path))
        return loadOpenEXR(url, path, layer, clock);
    if (std::optional<FilmFrame> film = readDPXOrCineon(url))
        return std::make_shared<const Frame>(film->width, film->height, std::move(film->rgba), url,
                                             clock.nsecsElapsed() / 1e9);
    if (auto picture = readPicture(path)) {
        linearise(picture->second, picture->first);
        return std::make_shared<const Frame>(picture->first.width(), picture->first.height(),
                                             std::move(picture->second), url, clock.nsecsElapsed() / 1e9);
    }
    // The extension is passed on as the file name spells it; the lower-case form serves only the
    // comparison above.
    throw EXR::EXRError::unsupported(extension);
}

} // namespace tarnwick
