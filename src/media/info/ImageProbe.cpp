#include "media/info/ImageProbe.h"

#include "media/formats/ExrHeader.h"
#include "media/images/HeifImages.h"
#include "media/images/ImageConvertPictures.h"
#include "media/images/MetadataLibrary.h"
#include "media/images/PictureColorModel.h"
#include "media/images/PictureHeaders.h"
#include "media/info/IccProfileName.h"
#include "media/info/PngHeaderProbe.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageReader>

// The library of this release hands its objects out as std::auto_ptr, which
// C++20 marks deprecated; every use in this file is taken over at once.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include <array>
#include <cmath>
#include <memory>
#include <string_view>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The head the header readers look at: a camera's Exif (at most 64 KiB)
// and colour profile come before the frame header.
constexpr qint64 kHeadBytes = 256 * 1024;
constexpr double kInchesPerMetre = 0.0254;
constexpr double kCentimetresPerInch = 2.54;

// Qt's format names and the type identifiers of their formats.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kTypes{{
    {"jpeg", "public.jpeg"},
    {"png", "public.png"},
    {"tiff", "public.tiff"},
    {"gif", "com.compuserve.gif"},
    {"webp", "org.webmproject.webp"},
    {"bmp", "com.microsoft.bmp"},
    {"ico", "com.microsoft.ico"},
    {"cur", "com.microsoft.cur"},
    {"icns", "com.apple.icns"},
    {"tga", "com.truevision.tga-image"},
    {"jp2", "public.jpeg-2000"},
    {"svg", "public.svg-image"},
    {"pbm", "public.pbm"},
    {"pgm", "public.pgm"},
    {"ppm", "public.ppm"},
    {"xbm", "public.xbitmap-image"},
    {"xpm", "public.xpixmap-image"},
}};

// The formats whose Exif and profile libexiv2 reads.
bool carriesMetadata(const QByteArray& format)
{
    return format == "jpeg" || format == "png" || format == "tiff" || format == "webp";
}

QString typeIdentifier(const QByteArray& format)
{
    for (const auto& [name, identifier] : kTypes) {
        if (format == QByteArrayView(name.data(), qsizetype(name.size())))
            return QString::fromLatin1(identifier.data(), qsizetype(identifier.size()));
    }
    return u"unknown"_s;
}

QString colorModel(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Invalid: return QStringLiteral("—");
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_Alpha8: return QStringLiteral("Gray");
    default: return QStringLiteral("RGB");
    }
}

std::optional<qint64> bitsPerSample(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Invalid: return std::nullopt;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    case QImage::Format_RGB30:
    case QImage::Format_BGR30:
    case QImage::Format_A2RGB30_Premultiplied:
    case QImage::Format_A2BGR30_Premultiplied: return 10;
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied: return 16;
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied: return 32;
    default: return 8;
    }
}

bool hasAlpha(QImage::Format format)
{
    return format != QImage::Format_Invalid
        && QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha;
}

// Qt gives a picture that stores no resolution the default of a new image,
// so that value counts as none.
std::optional<double> dpiOf(const QImage& image)
{
    const QImage fresh(1, 1, QImage::Format_ARGB32);
    for (const auto& [stored, unset] : {std::pair{image.dotsPerMeterX(), fresh.dotsPerMeterX()},
                                        std::pair{image.dotsPerMeterY(), fresh.dotsPerMeterY()}}) {
        if (stored > 0 && stored != unset)
            return std::round(stored * kInchesPerMetre);
    }
    return std::nullopt;
}

// The text of an Exif entry of type ASCII, without its closing zeros and
// blanks; none for an entry of another type or one that holds no text.
std::optional<QString> text(const Exiv2::ExifData& exif, const char* key)
{
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    if (found == exif.end() || found->typeId() != Exiv2::asciiString)
        return std::nullopt;
    const std::string stored = found->toString();
    const QString value = QString::fromUtf8(stored.c_str()).trimmed();
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

// One SHORT of an Exif entry; none for another type or count.
std::optional<quint16> shortValue(const Exiv2::ExifData& exif, const char* key)
{
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    if (found == exif.end() || found->typeId() != Exiv2::unsignedShort || found->count() != 1)
        return std::nullopt;
    return quint16(found->toLong());
}

// XResolution in its unit: inches unless ResolutionUnit says centimetres;
// a unit of "none" (1) or an unknown one states no resolution.
std::optional<double> exifResolution(const Exiv2::ExifData& exif)
{
    const auto found = exif.findKey(Exiv2::ExifKey("Exif.Image.XResolution"));
    if (found == exif.end() || found->typeId() != Exiv2::unsignedRational || found->count() < 1)
        return std::nullopt;
    const Exiv2::Rational ratio = found->toRational();
    if (ratio.first <= 0 || ratio.second <= 0)
        return std::nullopt;
    const double resolution = double(ratio.first) / ratio.second;
    const auto unit = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
    if (unit == exif.end())
        return resolution;
    switch (shortValue(exif, "Exif.Image.ResolutionUnit").value_or(0)) {
    case 2: return resolution;
    case 3: return resolution * kCentimetresPerInch;
    default: return std::nullopt;
    }
}

void readExif(const Exiv2::ExifData& exif, ImageProbe& probe)
{
    if (const std::optional<quint16> orientation = shortValue(exif, "Exif.Image.Orientation");
        orientation && *orientation >= 1 && *orientation <= 8)
        probe.orientation = *orientation;
    probe.make = text(exif, "Exif.Image.Make");
    probe.model = text(exif, "Exif.Image.Model");
    probe.software = text(exif, "Exif.Image.Software");
    probe.dateTimeOriginal = text(exif, "Exif.Photo.DateTimeOriginal");
    // The pointer to the GPS directory sits in the image's own; only an
    // entry inside the directory counts.
    for (const Exiv2::Exifdatum& datum : exif) {
        if (datum.groupName() == "GPSInfo") {
            probe.hasGPS = true;
            break;
        }
    }
    if (const std::optional<double> resolution = exifResolution(exif))
        probe.dpi = resolution;
}

// The Exif and the embedded profile of the file behind `descriptor`; a
// file libexiv2 refuses keeps the facts of its head.
void readMetadata(const QByteArray& descriptor, bool profileFromMetadata, ImageProbe& probe)
{
    MetadataLibrary::prepare();
    try {
        const std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(descriptor.toStdString()).release());
        if (!image)
            return;
        image->readMetadata();
        readExif(image->exifData(), probe);
        if (profileFromMetadata && image->iccProfileDefined()) {
            const Exiv2::DataBuf* profile = image->iccProfile();
            probe.picture.profile = iccProfileName(
                QByteArrayView(reinterpret_cast<const char*>(profile->pData_), qsizetype(profile->size_)));
        }
    } catch (const std::exception&) {
        // The library's refusals of a damaged or hostile file, and the
        // standard errors its checks end in (an allocation refused).
    }
}

void readExifBlock(const QByteArray& block, ImageProbe& probe)
{
    if (block.isEmpty())
        return;
    MetadataLibrary::prepare();
    try {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(block.constData()),
                                  uint32_t(block.size()));
        readExif(exif, probe);
    } catch (const std::exception&) {
        // A block libexiv2 refuses tells nothing.
    }
}

bool readHeif(const QByteArray& descriptor, const QByteArray& head, ImageProbe& probe)
{
    const std::optional<HeifImages::Facts> facts = HeifImages::facts(descriptor);
    if (!facts)
        return false;
    const QByteArrayView brand = head.size() >= 12 ? QByteArrayView(head).sliced(8, 4) : QByteArrayView();
    probe.typeIdentifier = brand == "avif" || brand == "avis" ? u"public.avif"_s : u"public.heic"_s;
    probe.picture.pixelWidth = facts->size.width();
    probe.picture.pixelHeight = facts->size.height();
    probe.picture.colorModel = QStringLiteral("RGB");
    probe.picture.profile = iccProfileName(facts->iccProfile);
    if (facts->bitDepth)
        probe.picture.bitDepth = *facts->bitDepth;
    probe.picture.hasAlpha = facts->hasAlpha;
    probe.frames = facts->pictures;
    readExifBlock(facts->exif, probe);
    return true;
}

// A Photoshop file, which Qt does not read: the size from its header
// (PictureHeaders), its model and bits too, its Exif and profile from its
// image resources.
bool readPhotoshop(const QByteArray& descriptor, const QByteArray& head, ImageProbe& probe)
{
    if (!head.startsWith("8BPS"))
        return false;
    const std::optional<QSize> size = PictureHeaders::storedSize(descriptor);
    if (!size)
        return false;
    probe.typeIdentifier = u"com.adobe.photoshop-image"_s;
    probe.picture.pixelWidth = size->width();
    probe.picture.pixelHeight = size->height();
    probe.picture.colorModel = PictureColorModel::of(head).value_or(QStringLiteral("—"));
    if (const std::optional<int> bits = PictureColorModel::bitsPerComponent(head))
        probe.picture.bitDepth = *bits;
    readMetadata(descriptor, true, probe);
    return true;
}

// An OpenEXR file by its header's attributes: the data window, the
// channels' names and sample types.
bool readOpenEXR(const QByteArray& head, ImageProbe& probe)
{
    EXR::Header header;
    try {
        header = EXR::readHeader(head);
    } catch (const std::exception&) {
        // Not OpenEXR, or a head that lies about its own sizes.
        return false;
    }
    if (header.dataWindow.w <= 0 || header.dataWindow.h <= 0)
        return false;
    probe.typeIdentifier = u"com.ilm.openexr-image"_s;
    probe.picture.pixelWidth = header.dataWindow.w;
    probe.picture.pixelHeight = header.dataWindow.h;
    bool colour = false;
    qint64 bits = 0;
    for (const EXRImage::Channel& channel : header.channels) {
        const QString letter = channel.letter();
        colour = colour || letter == u"R" || letter == u"G" || letter == u"B";
        probe.picture.hasAlpha = probe.picture.hasAlpha || letter == u"A";
        bits = std::max<qint64>(bits, channel.sampleBytes() * 8);
    }
    probe.picture.colorModel = colour ? QStringLiteral("RGB") : QStringLiteral("Gray");
    if (bits > 0)
        probe.picture.bitDepth = bits;
    return true;
}

// An Apple icon file, whose entries Qt sizes only by decoding them: its
// largest entry decoded through the one picture decoder, the file whole in
// memory as icon files are small; a larger one is not read.
bool readIcon(QFile& file, int entries, ImageProbe& probe)
{
    constexpr qint64 kMostIconBytes = 32 << 20;
    if (file.size() > kMostIconBytes || !file.seek(0))
        return false;
    const QByteArray data = file.read(kMostIconBytes);
    try {
        const QImage entry = ImageConvert::decodeImage(data, u"icon.icns"_s, 0, true).image;
        if (entry.isNull())
            return false;
        probe.typeIdentifier = typeIdentifier("icns");
        probe.picture.pixelWidth = entry.width();
        probe.picture.pixelHeight = entry.height();
        probe.picture.colorModel = colorModel(entry.format());
        probe.picture.bitDepth = bitsPerSample(entry.format());
        probe.picture.hasAlpha = entry.hasAlphaChannel();
        probe.frames = std::max(entries, 1);
        return true;
    } catch (const std::exception&) {
        // No entry decodes.
        return false;
    }
}

bool readWithQt(QImageReader& reader, QFile& file, const QByteArray& head, const QByteArray& descriptor,
                ImageProbe& probe)
{
    // First: the TIFF handler counts its directories from where the file
    // stands, which its other answers move.
    const int count = reader.imageCount();
    const QByteArray format = reader.format();
    if (format == "icns")
        return readIcon(file, count, probe);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return false;
    const QImage::Format pixels = reader.imageFormat();
    probe.typeIdentifier = typeIdentifier(format);
    probe.picture.pixelWidth = size.width();
    probe.picture.pixelHeight = size.height();
    probe.picture.colorModel = PictureColorModel::of(head).value_or(colorModel(pixels));
    if (const std::optional<int> bits = PictureColorModel::bitsPerComponent(head))
        probe.picture.bitDepth = *bits;
    else
        probe.picture.bitDepth = bitsPerSample(pixels);
    probe.picture.hasAlpha = PictureColorModel::alpha(head).value_or(hasAlpha(pixels));
    probe.frames = std::max(count, 1);
    if (format == "jpeg")
        probe.dpi = PictureColorModel::jfifDensity(head);
    // A PNG's resolution and profile come from its head, at any size; this
    // reads the file from its start, so it comes after the reader's calls.
    const bool png = format == "png";
    if (png) {
        if (const std::optional<QImage> pngHead = pngHeaderProbe(file)) {
            probe.dpi = dpiOf(*pngHead);
            if (const QColorSpace space = pngHead->colorSpace(); space.isValid() && !space.description().isEmpty())
                probe.picture.profile = space.description();
        }
    }
    if (carriesMetadata(format))
        readMetadata(descriptor, !png, probe);
    return true;
}

} // namespace

std::optional<ImageProbe> ImageProbe::read(const QString& path)
{
    QFile file;
    if (openRegularFile(file, nativePath(path)) != ContentOpen::opened)
        return std::nullopt;
    const QByteArray head = file.peek(kHeadBytes);
    // The readers that take a path read the descriptor opened here: the
    // same file, whatever has become of its name since.
    const QByteArray descriptor = "/proc/self/fd/" + QByteArray::number(file.handle());
    ImageProbe probe;
    QImageReader reader(&file);
    // The size as stored, like the file's own header says it.
    reader.setAutoTransform(false);
    const bool read = reader.canRead() ? readWithQt(reader, file, head, descriptor, probe)
                                       : readPhotoshop(descriptor, head, probe) || readOpenEXR(head, probe) ||
                                             readHeif(descriptor, head, probe);
    if (!read)
        return std::nullopt;
    if (probe.dpi && !(std::isfinite(*probe.dpi) && std::abs(*probe.dpi) < 9e15))
        probe.dpi.reset();
    if (probe.dpi)
        probe.picture.dpi = qint64(std::round(*probe.dpi));
    return probe;
}

} // namespace tarnwick

#pragma GCC diagnostic pop
