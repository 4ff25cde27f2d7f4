#include "media/photo/PhotoRenderer.h"

#include "core/files/FolderPaths.h"
#include "media/compressor/CarriedMetadata.h"
#include "media/images/ImageConvert.h"
#include "media/images/ImageConvertPictures.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"

#include <QBuffer>
#include <QImageReader>

namespace tarnwick::PhotoRenderer {
namespace {

// The largest source file read again for its depth, resolution and notes.
constexpr qint64 kMostSourceBytes = qint64(1) << 30;

// What the source file says of itself: 16 bits a component or 8, the
// resolution it states, and its notes.
struct SourceFacts {
    bool sixteenBit = false;
    std::optional<double> dpi;
    Compressor::CarriedMetadata metadata;
};

SourceFacts facts(const QUrl& url)
{
    SourceFacts found;
    const WholeFile file = readWholeFile(nativePath(url), kMostSourceBytes);
    if (file.error != 0)
        return found;
    QByteArray content = file.content;
    QBuffer buffer(&content);
    QImageReader reader(&buffer);
    const QImage::Format format = reader.imageFormat();
    found.sixteenBit = format == QImage::Format_RGBA64 || format == QImage::Format_RGBX64
                       || format == QImage::Format_RGBA64_Premultiplied || format == QImage::Format_Grayscale16;
    try {
        found.dpi = ImageConvert::decodeImage(content, lastPathComponent(url), 0, true).dpi;
    } catch (const ImageConvert::ConvertError&) {
        // Saved without a resolution.
    }
    found.metadata = Compressor::CarriedMetadata::of(content);
    return found;
}

} // namespace

std::pair<QByteArray, ImageFormat> encode(const PhotoEdit& edit, const QImage& source, const PhotoAssets& assets,
                                          const QUrl& url, qint64 budget)
{
    const SourceFacts known = facts(url);
    ImageFormat format = saveFormat(url);
    if (hasTransparency(edit) && (format == ImageFormat::jpeg || format == ImageFormat::png))
        format = ImageFormat::png;
    // Every colour space Qt reads from a picture is an RGB one.
    const QColorSpace space = source.colorSpace().isValid() ? source.colorSpace() : QColorSpace(QColorSpace::SRgb);
    const QString name = displayName(url);
    const std::optional<QImage> bitmap =
        render(edit, source, assets, space, known.sixteenBit && format != ImageFormat::jpeg, budget);
    if (!bitmap)
        throw ImageConvert::ConvertError::writeFailed(name, localized("the edited picture is too large to draw"));
    // JPEG is written opaque on white at 8 bits by the encoder.
    const QByteArray bytes = ImageConvert::encode(*bitmap, format, known.dpi, name, 0.92);
    return {known.metadata.writtenInto(bytes), format};
}

} // namespace tarnwick::PhotoRenderer
