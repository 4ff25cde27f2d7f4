#include "platform/thumbnails/ThumbnailGenerator.h"

#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/thumbnails/DecodingBudget.h"
#include "platform/thumbnails/DecodingHelper.h"
#include "platform/formats/PictureReadLimit.h"

#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarnwick {
namespace {

// The largest image Qt may allocate for one decode, in megabytes.
constexpr int kImageAllocationLimit = 256;
constexpr qint64 kMostBytesInProcess = qint64(kImageAllocationLimit) << 20;
// More pixels than this are decoded by the helper, whatever their file.
constexpr qint64 kMostPixelsInProcess = qint64(8192) * 8192;
// Deflate, the densest coding of the usual formats, packs at most about a
// thousand bytes into one, and a byte holds at most eight one-bit pixels: a
// picture that declares more pixels per byte of its file than this leaves
// most of them unwritten, and its reader would invent them.
constexpr qint64 kMostPixelsPerByte = 8192;

enum class Decoder { image, pdf, heif, video, none };

// By name and content; `file` is the open file.
Decoder decoderFor(const QString& path, QFile& file)
{
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFileNameAndData(path, &file);
    file.seek(0);
    if (type.inherits(QStringLiteral("application/pdf")))
        return Decoder::pdf;
    if (type.inherits(QStringLiteral("image/heif")) || type.inherits(QStringLiteral("image/heic"))
        || type.name() == u"image/heic-sequence" || type.name() == u"image/heif-sequence")
        return Decoder::heif;
    if (type.name().startsWith(u"video/"))
        return Decoder::video;
    static const QList<QByteArray> imageTypes = QImageReader::supportedMimeTypes();
    if (imageTypes.contains(type.name().toLatin1()))
        return Decoder::image;
    for (const QString& alias : type.aliases()) {
        if (imageTypes.contains(alias.toLatin1()))
            return Decoder::image;
    }
    return Decoder::none;
}

ThumbnailGenerator::Result picture(QImage image)
{
    if (image.isNull())
        return {ThumbnailGenerator::Outcome::failed, {}};
    return {ThumbnailGenerator::Outcome::thumbnail, std::move(image)};
}

// The in-process decodes of every thread share one budget.
DecodingBudget& decodingBudget()
{
    static DecodingBudget budget(ThumbnailGenerator::kDecodingBudget);
    return budget;
}

// Whether QImage scales a picture of `format` smoothly as it is, without a
// converted copy first.
bool scalesAsItIs(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64_Premultiplied:
        return true;
    default:
        return false;
    }
}

// The bytes decoding `reader`'s picture at `scaled` holds at its peak, or
// none when the picture is one for the helper.
std::optional<qint64> decodingCost(QImageReader& reader, QSize declared, QSize scaled,
                                   qint64 fileSize)
{
    const qint64 result = qint64(scaled.width()) * scaled.height() * 4;
    const QByteArray format = reader.format();
    // Drawings are rendered at the size asked for, whatever they declare.
    if (format == "svg" || format == "svgz")
        return result;
    if (!declared.isValid() || !ThumbnailGenerator::decodesInProcess(declared, fileSize))
        return std::nullopt;
    qint64 decoded = qint64(declared.width()) * declared.height();
    if (format == "jpeg") {
        // libjpeg decodes at one to eight eighths of the full size, the
        // smallest that is at least as large as the size asked for.
        const double factor = std::min(double(declared.width()) / scaled.width(),
                                       double(declared.height()) / scaled.height());
        const int eighths = std::clamp(int(std::ceil(8 / factor)), 1, 8);
        const auto side = [&](int length) { return (qint64(length) * eighths + 7) / 8; };
        decoded = side(declared.width()) * side(declared.height());
    }
    const QImage::Format imageFormat = reader.imageFormat();
    const int bits = QImage::toPixelFormat(imageFormat).bitsPerPixel();
    const qint64 bytesPerPixel = bits > 0 ? (bits + 7) / 8 : 4;
    // The decoded picture, and the copy smooth scaling converts it to.
    const qint64 cost = decoded * bytesPerPixel
        + (scalesAsItIs(imageFormat) ? 0 : decoded * std::max<qint64>(bytesPerPixel, 4));
    if (cost > kMostBytesInProcess)
        return std::nullopt;
    return cost + result;
}

ThumbnailGenerator::Result runHelper(const QString& kind, const QString& path, int edge)
{
    const std::optional<QByteArray> png =
        DecodingHelper::run({kind, QString::number(edge), QStringLiteral("--"), path});
    if (!png)
        return {};
    QImage image;
    image.loadFromData(*png, "PNG");
    return picture(std::move(image));
}

ThumbnailGenerator::Result decodeImage(QFile& file, const QString& path, int edge)
{
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize declared = reader.size();
    QSize scaled = declared;
    if (declared.isValid() && (declared.width() > edge || declared.height() > edge))
        scaled = declared.scaled(edge, edge, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    else if (!declared.isValid())
        scaled = QSize(edge, edge);
    const std::optional<qint64> cost = decodingCost(reader, declared, scaled, file.size());
    if (!cost)
        return runHelper(QStringLiteral("image"), path, edge);
    const DecodingBudget::Reservation room = decodingBudget().reserve(*cost);
    if (scaled != declared)
        reader.setScaledSize(scaled);
    if (!PictureReadLimit::allows(reader, kImageAllocationLimit))
        return {};
    return picture(reader.read());
}

} // namespace

ThumbnailGenerator::~ThumbnailGenerator() = default;

ThumbnailGenerator::Result ThumbnailGenerator::generate(const QString& path, int edge) const
{
    // Opened by its bytes, as QFile would not find a name that is not UTF-8.
    QFile file;
    switch (openRegularFile(file, nativePath(path))) {
    case ContentOpen::opened:
        break;
    case ContentOpen::notRegular:
        return {Outcome::iconOnly, {}};
    case ContentOpen::failed:
        return {};
    }
    switch (decoderFor(path, file)) {
    case Decoder::image:
        return decodeImage(file, path, edge);
    case Decoder::pdf:
        return runHelper(QStringLiteral("pdf"), path, edge);
    case Decoder::heif:
        return runHelper(QStringLiteral("heif"), path, edge);
    case Decoder::video:
        return runHelper(QStringLiteral("video"), path, edge);
    case Decoder::none:
        break;
    }
    return {Outcome::iconOnly, {}};
}

bool ThumbnailGenerator::decodesInProcess(QSize declared, qint64 fileSize)
{
    const qint64 pixels = qint64(declared.width()) * declared.height();
    return pixels <= kMostPixelsInProcess && pixels <= std::max<qint64>(fileSize, 1) * kMostPixelsPerByte;
}

std::shared_ptr<const ThumbnailGenerator> ThumbnailGenerator::system()
{
    static const auto generator = std::make_shared<const ThumbnailGenerator>();
    return generator;
}

} // namespace tarnwick
