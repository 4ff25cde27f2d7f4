/*
 * Decodes OpenEXR data held in memory through the OpenEXR library. The sizes in the already parsed
 * header are checked and the library's own limits set before the library sees any byte; it then
 * reads through a stream over the caller's data. The first part is decoded into four float planes,
 * R, G, B and A, which are moved into the resulting EXRImage. Library exceptions are turned into
 * EXRError, so callers deal with a single error type.
 */
#include "media/formats/ExrLibrary.h"

#include "media/formats/ExrHeader.h"
#include "media/formats/ExrScanlines.h"
#include "media/images/ExrError.h"

#include <Iex.h>
#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfIO.h>
#include <ImfInputPart.h>
#include <ImfMultiPartInputFile.h>
#include <ImfPartType.h>

#include <array>
#include <mutex>

namespace tarnwick::EXR {

namespace {

// The library reads from the bytes already mapped, never from the path
// again, so it sees the very file the header came from.
class MemoryStream : public Imf::IStream {
public:
    // Holds a view and no copy, so the bytes must outlive the stream and any file opened on it.
    explicit MemoryStream(QByteArrayView data) : Imf::IStream("memory"), data_(data) {}

    // Answering true lets the library take pointers into the data through readMemoryMapped instead
    // of copying.
    bool isMemoryMapped() const override { return true; }

    char* readMemoryMapped(int n) override
    {
        // The address is taken before advance moves the position; the cast is there only because
        // the interface asks for a non-const pointer.
        char* at = const_cast<char*>(data_.data()) + position_;
        advance(n);
        return at;
    }

    bool read(char c[], int n) override
    {
        const char* at = data_.data() + position_;
        // Checks the range before the copy, so a read past the end throws without touching the
        // target.
        advance(n);
        std::copy(at, at + n, c);
        // False once the last byte has been read, as the library's stream interface defines it; a
        // read that cannot be met throws instead.
        return position_ < static_cast<std::uint64_t>(data_.size());
    }

    std::uint64_t tellg() override { return position_; }
    // Any position is accepted here; one past the end makes the next read throw.
    void seekg(std::uint64_t position) override { position_ = position; }

private:
    void advance(int n)
    {
        const auto size = static_cast<std::uint64_t>(data_.size());
        // The position is compared first, since size - position_ would wrap around if a seek had
        // gone past the end.
        if (n < 0 || position_ > size || static_cast<std::uint64_t>(n) > size - position_)
            throw Iex::InputExc("Early end of file.");
        position_ += static_cast<std::uint64_t>(n);
    }

    QByteArrayView data_;
    std::uint64_t position_ = 0;
};

// Builds the text of an unsupported error, for example "DWAA, tiled".
QString refusalDetail(const Header& header)
{
    QString detail = compressionName(header.compression);
    if (header.tiled)
        detail += QStringLiteral(", tiled");
    if (header.deep)
        detail += QStringLiteral(", deep");
    if (header.multipart)
        detail += QStringLiteral(", multipart");
    return detail;
}

// These limits belong to the whole process, not to one file, so they are set once and also apply
// to other uses of the library. They allow 1048576 pixels per side of an image and 65536 per side
// of a tile.
void limitLibrarySizes()
{
    // The library checks these on every header it reads, before it sizes a
    // line or tile buffer from it.
    static std::once_flag once;
    std::call_once(once, [] {
        Imf::Header::setMaxImageSize(1 << 20, 1 << 20);
        Imf::Header::setMaxTileSize(1 << 16, 1 << 16);
    });
}

// Sizes are checked again here because they now come from the library's own parse of the header,
// which is also what the buffers are made from.
EXRImage readPart(Imf::MultiPartInputFile& file, const Header& header)
{
    const Imf::Header& partHeader = file.header(0);
    if (partHeader.hasType() && Imf::isDeepData(partHeader.type()))
        throw EXRError::unsupported(refusalDetail(header));
    const Imath::Box2i window = partHeader.dataWindow();
    // Widened before subtracting, since the difference of two 32-bit corners may not fit 32 bits.
    const std::int64_t width = std::int64_t{window.max.x} - window.min.x + 1;
    const std::int64_t height = std::int64_t{window.max.y} - window.min.y + 1;
    if (width <= 0 || height <= 0 || width > maxPixels || width * height > maxPixels)
        throw EXRError::corrupt(QStringLiteral("size"));
    const auto pixels = static_cast<std::uint64_t>(width * height);
    // Four float planes take 16 bytes per pixel, so 1920 by 1080 needs 33177600 bytes.
    if (pixels * 4 * sizeof(float) > planeBudget)
        throw EXRError::unsupported(QStringLiteral("image too large"));

    const Imf::ChannelList& channels = partHeader.channels();
    // One of R, G or B is enough to count as colour; Y is used only when all three are absent.
    // Other channels are not read.
    const bool colour = channels.findChannel("R") || channels.findChannel("G") || channels.findChannel("B");
    const bool grey = !colour && channels.findChannel("Y");
    static const std::array<const char*, 4> names{"R", "G", "B", "A"};
    std::array<std::vector<float>, 4> planes;
    Imf::FrameBuffer frame;
    for (std::size_t k = 0; k < 4; ++k) {
        planes[k].assign(pixels, k == 3 ? 1.0F : 0.0F);
        if (grey && (k == 1 || k == 2))
            continue;
        // The slice holds a raw pointer into the plane, so the planes must not be resized before
        // readPixels is done. Passing the window lets its top-left pixel land on element 0, and a
        // row stride of 0 is worked out from the width. The library converts samples to float and
        // fills an absent channel with the last argument, 1 for alpha and 0 otherwise.
        frame.insert(grey && k == 0 ? "Y" : names[k],
                     Imf::Slice::Make(Imf::FLOAT, planes[k].data(), window, sizeof(float), 0, 1, 1,
                                      k == 3 ? 1.0 : 0.0));
    }
    Imf::InputPart part(file, 0);
    part.setFrameBuffer(frame);
    // Takes absolute line numbers, both inclusive, and needs the frame buffer to be set first.
    part.readPixels(window.min.y, window.max.y);
    if (grey) {
        // Copied only after the pixels are read and before the planes are moved into the image
        // below.
        planes[1] = planes[0];
        planes[2] = planes[0];
    }

    EXRImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    // Both windows start at 0,0 with the data window's size; the original corners remain only in
    // the attribute texts.
    image.dataWindow = {0, 0, width, height};
    image.displayWindow = image.dataWindow;
    for (std::size_t k = 0; k < 4; ++k) {
        // Grey pictures list R, G, B and A as well, so rgba finds every plane of the plain layer
        // by its letter.
        image.channels.push_back({QLatin1String(names[k]), EXRImage::Channel::PixelType::float_, 1, 1});
        image.planes.insert(QLatin1String(names[k]), std::move(planes[k]));
    }
    image.compression = compressionName(header.compression);
    image.pixelAspect = header.pixelAspect;
    image.framesPerSecond = header.fps;
    image.attributes = header.attributes;
    image.decoder = QLatin1String(libraryDecoder);
    return image;
}

// What the library would size from the header alone, checked before it
// sees the file: the planes against the budget, and a tiled file's offset
// table (one 8-byte entry per tile) against the bytes there are.
void checkSizes(QByteArrayView data, const Header& header)
{
    const EXRWindow& window = header.dataWindow;
    if (window.w <= 0 || window.h <= 0 || window.w > maxPixels || window.w * window.h > maxPixels)
        throw EXRError::corrupt(QStringLiteral("size"));
    if (static_cast<std::uint64_t>(window.w * window.h) * 4 * sizeof(float) > planeBudget)
        throw EXRError::unsupported(QStringLiteral("image too large"));
    if (header.tiled && header.tileWidth > 0 && header.tileHeight > 0) {
        // Rounds up, so partly covered tiles count. A 1000 by 500 picture with 64 by 64 tiles has
        // 16 * 8 = 128 tiles and needs at least 1024 bytes for their offsets. A tile size of 0
        // skips the test and with it the division.
        const std::uint64_t tiles = ((static_cast<std::uint64_t>(window.w) + header.tileWidth - 1) / header.tileWidth)
                                    * ((static_cast<std::uint64_t>(window.h) + header.tileHeight - 1) / header.tileHeight);
        if (tiles > static_cast<std::uint64_t>(data.size()) / 8)
            throw EXRError::corrupt(QStringLiteral("offset table"));
    }
}

} // namespace

EXRImage decodeWithLibrary(QByteArrayView data, const Header& header)
{
    checkSizes(data, header);
    limitLibrarySizes();
    // Declared before the file, and so destroyed after it, because the file keeps using the
    // stream.
    MemoryStream stream(data);
    std::unique_ptr<Imf::MultiPartInputFile> file;
    try {
        // Opening already reads the headers. A failure here is reported as unsupported, while one
        // during reading of the pixels becomes corrupt with the library's own message.
        file = std::make_unique<Imf::MultiPartInputFile>(stream);
    } catch (const std::exception&) {
        throw EXRError::unsupported(refusalDetail(header));
    }
    if (file->parts() < 1)
        throw EXRError::unsupported(refusalDetail(header));
    try {
        // An EXRError thrown inside readPart passes on unchanged, which keeps its distinction
        // between unsupported and corrupt.
        return readPart(*file, header);
    } catch (const EXRError&) {
        throw;
    } catch (const std::exception& error) {
        throw EXRError::corrupt(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace tarnwick::EXR
