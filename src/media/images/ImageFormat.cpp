/*
 * Maps each picture format to its file extensions, display name, quality support and note, and
 * finds the format for an extension. The lookup table is built from the extension lists, so a
 * spelling added there is recognised on reading too. The table is filled once, on the first
 * lookup, and only read afterwards.
 */
#include "media/images/ImageFormat.h"

#include "platform/files/FileResources.h"

#include <QHash>

namespace tarnwick {

QStringList ImageFormat::extensions() const
{
    switch (value_) {
    case jpeg: return {"jpg", "jpeg", "jpe"};
    case tiff: return {"tif", "tiff"};
    case heic: return {"heic", "heif"};
    case jp2: return {"jp2", "j2k", "jpf", "jpx"};
    // The raw value doubles as the only extension here, as with "png". A new format whose raw
    // value is not its extension needs its own case.
    default: return {rawValue()};
    }
}

QString ImageFormat::displayName() const
{
    switch (value_) {
    case jpeg: return QStringLiteral("JPEG");
    case png: return QStringLiteral("PNG");
    case webp: return QStringLiteral("WebP");
    case tiff: return QStringLiteral("TIFF");
    case psd: return QStringLiteral("PSD");
    case heic: return QStringLiteral("HEIC");
    case avif: return QStringLiteral("AVIF");
    case bmp: return QStringLiteral("BMP");
    case ico: return QStringLiteral("ICO");
    case eps: return QStringLiteral("EPS");
    case gif: return QStringLiteral("GIF");
    case tga: return QStringLiteral("TGA");
    case jp2: return QStringLiteral("JPEG 2000");
    case icns: return QStringLiteral("ICNS");
    case exr: return QStringLiteral("OpenEXR");
    }
    // Each enumerator returns above. Arriving here is undefined behaviour, so a new format needs a
    // case first.
    Q_UNREACHABLE();
}

std::optional<ImageFormat> ImageFormat::fromURL(const QUrl& url)
{
    return fromExtension(pathExtension(url.fileName()));
}

std::optional<ImageFormat> ImageFormat::fromExtension(QStringView extension)
{
    // Every extension belongs to one format; the first format that lists it
    // wins should two ever share one.
    static const QHash<QString, Value> formats = [] {
        QHash<QString, Value> byExtension;
        for (const Value format : allCases) {
            for (const QString& extension : ImageFormat(format).extensions()) {
                // QHash::insert replaces the value of a key already present, so without this check
                // the last format would win.
                if (!byExtension.contains(extension))
                    byExtension.insert(extension, format);
            }
        }
        return byExtension;
    }();
    // The keys are lower case, so "JPE" is looked up as "jpe" and gives jpeg. An empty extension
    // matches no key.
    const auto found = formats.constFind(extension.toString().toLower());
    if (found == formats.cend())
        return std::nullopt;
    return ImageFormat(*found);
}

bool ImageFormat::hasQuality() const
{
    // A format not named here counts as having no quality.
    return value_ == jpeg || value_ == webp || value_ == heic || value_ == avif || value_ == jp2;
}

std::optional<QString> ImageFormat::note() const
{
    switch (value_) {
    case psd: return QStringLiteral("Flattened");
    case webp: return QStringLiteral("Quality 100 % keeps every pixel (lossless)");
    case heic: return QStringLiteral("About half the size of JPEG; opens on Apple devices");
    case avif: return QStringLiteral("The smallest files; opens in current browsers");
    case ico: return QStringLiteral("Square, 16–256 px in one file");
    case eps: return QStringLiteral("Raster, Photoshop-compatible");
    case gif: return QStringLiteral("One frame, 256 colours");
    case tga: return QStringLiteral("For games and video tools");
    case icns: return QStringLiteral("macOS icon, 16–512 px in one file");
    case exr: return QStringLiteral("For compositing and 3D");
    case jpeg: case png: case tiff: case bmp: case jp2: return std::nullopt;
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick
