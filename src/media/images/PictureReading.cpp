#include "media/images/PictureReading.h"

#include "media/documents/PdfPages.h"
#include "media/images/HeifImages.h"
#include "media/images/ImageConvert.h"
#include "media/images/ImageConvertPictures.h"
#include "media/images/PixelPrep.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/formats/PictureReadLimit.h"

#include <QImageReader>
#include <QSvgRenderer>

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>

namespace tarnwick::PictureReading {
namespace {

// Megabytes Qt may allocate for one picture. A format that cannot scale
// while reading (PNG) is decoded whole first, so this bounds the largest
// such picture read; JPEG is decoded straight at the smaller size.
constexpr int kAllocationLimit = 512;
// The largest HEIF or SVG file read whole.
constexpr qint64 kMostDocumentBytes = qint64(256) << 20;

QString lowerExtension(const QUrl& file)
{
    return pathExtension(file.fileName()).toLower();
}

// Read whole (only when regular) before libheif sees it, as libheif would
// open a pipe and wait.
std::optional<DecodedPicture> decodeHeif(const QByteArray& path, int maxSide)
{
    const WholeFile content = readWholeFile(path, kMostDocumentBytes);
    if (content.error != 0)
        return std::nullopt;
    std::optional<QImage> picture = HeifImages::decode(content.content);
    if (!picture || picture->isNull())
        return std::nullopt;
    // libheif gives the primary picture upright at its full size.
    const QSize shown = picture->size();
    return DecodedPicture{PixelPrep::downscaled(*picture, maxSide), shown};
}

std::optional<Rendering> renderSvg(const QUrl& file, int maxSide)
{
    const WholeFile content = readWholeFile(nativePath(file), kMostDocumentBytes);
    if (content.error != 0)
        return std::nullopt;
    const QSizeF points = QSvgRenderer(content.content).defaultSize();
    if (points.width() <= 0 || points.height() <= 0)
        return std::nullopt;
    try {
        const QImage drawn = ImageConvert::rasterizeVector(content.content, file.fileName(), maxSide);
        return Rendering{PixelPrep::downscaled(drawn, maxSide), points};
    } catch (const ImageConvert::ConvertError&) {
        return std::nullopt;
    }
}

std::optional<Rendering> renderPdf(const QUrl& file, int maxSide)
{
    const std::optional<OpenPdf> document = openPdf(file);
    if (!document)
        return std::nullopt;
    const std::unique_ptr<Poppler::Page> page = document->document->page(0);
    // The page's size as shown: a quarter turn swaps its sides.
    const QSizeF points = page ? page->pageSizeF() : QSizeF();
    if (points.width() < 1 || points.height() < 1)
        return std::nullopt;
    std::optional<QImage> picture = PdfPages::picture(file, 0, maxSide);
    if (!picture || picture->isNull())
        return std::nullopt;
    return Rendering{std::move(*picture), points};
}

} // namespace

std::optional<DecodedPicture> decodePicture(const QUrl& file, int maxSide)
{
    const QByteArray path = nativePath(file);
    const QString extension = lowerExtension(file);
    if (extension == u"heic" || extension == u"heif" || extension == u"avif")
        return decodeHeif(path, maxSide);
    QFile content;
    if (openRegularFile(content, path) != ContentOpen::opened)
        return std::nullopt;
    QImageReader reader(&content);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid())
        return std::nullopt;
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    // A format that cannot scale while reading would be scaled by the
    // reader without premultiplying, several times slower than the same
    // smooth scaling of premultiplied pixels.
    const bool scalesWhileReading = reader.supportsOption(QImageIOHandler::ScaledSize);
    if (const int longer = std::max(stored.width(), stored.height()); longer > maxSide && scalesWhileReading) {
        const double factor = double(maxSide) / longer;
        reader.setScaledSize({std::max(1, int(std::lround(stored.width() * factor))),
                              std::max(1, int(std::lround(stored.height() * factor)))});
    }
    QImage picture;
    if (!PictureReadLimit::allows(reader, kAllocationLimit) || !reader.read(&picture) || picture.isNull())
        return std::nullopt;
    if (!scalesWhileReading)
        picture = PixelPrep::downscaled(picture, maxSide);
    return DecodedPicture{std::move(picture), turned ? stored.transposed() : stored};
}

std::optional<Rendering> renderDocument(const QUrl& file, int maxSide)
{
    if (maxSide < 1)
        return std::nullopt;
    return lowerExtension(file) == u"svg" ? renderSvg(file, maxSide) : renderPdf(file, maxSide);
}

std::optional<OpenPdf> openPdf(const QUrl& pdf)
{
    // A damaged document is answered with nothing; the library's own
    // complaints about it would only fill the log of an indexing pass.
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
        return true;
    }();
    Q_UNUSED(quiet);
    OpenPdf open{std::make_unique<QFile>(), nullptr};
    if (openRegularFile(*open.file, nativePath(pdf)) != ContentOpen::opened)
        return std::nullopt;
    open.document = Poppler::Document::load(open.file.get());
    if (!open.document || open.document->isLocked() || open.document->numPages() < 1)
        return std::nullopt;
    return open;
}

} // namespace tarnwick::PictureReading
