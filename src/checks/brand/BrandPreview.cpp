/*
 * Draws a layout's first page and prepares what its colour markers are searched on. analyze runs
 * the steps in order: picture, document colours, marker page, then the judged spots. It asks the
 * cancel flag after each slow step up to the marker page, so a cancelled job gives no result
 * instead of a partial one.
 */
#include "checks/brand/BrandPreview.h"

#include "core/files/FolderPaths.h"
#include "platform/files/FileResources.h"
#include "media/documents/ConvertError.h"
#include "media/documents/PdfSource.h"
#include "media/documents/pdf/PDFImageAreas.h"
#include "media/images/PictureReading.h"

#include <poppler-qt6.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandPreview {
namespace {

bool isPdfKind(const QUrl& file)
{
    const QString extension = pathExtension(lastPathComponent(file)).toLower();
    return extension == u"pdf"_s || extension == u"ai"_s;
}

} // namespace

std::optional<QImage> pageImage(const QUrl& file)
{
    if (isPdfKind(file)) {
        std::unique_ptr<DocumentConvert::PdfSource> source;
        try {
            source = std::make_unique<DocumentConvert::PdfSource>(file);
        } catch (const DocumentConvert::ConvertError&) {
        }
        // A document that failed to open or has no pages falls through to the picture decoder
        // below. One that has pages but does not hand over its first gives nothing, without that
        // second try.
        if (source && source->document().numPages() > 0) {
            const std::unique_ptr<Poppler::Page> page = source->document().page(0);
            if (!page)
                return std::nullopt;
            return PDFImageAreas::render(*page, kPictureDpi, BrandCheck::kMostPagePixels);
        }
    }
    std::optional<PictureReading::DecodedPicture> decoded = PictureReading::decodePicture(file, kThumbnailSide);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded->picture);
}

MarkerPage markerPage(const QImage& picture, const QList<QRectF>& imageAreas, const Swatches& swatches)
{
    // Swatches are taken from the erased picture too, so the colours of a placed photo do not
    // become visible colours that a marker could snap to.
    const QImage erased = BrandCheck::eraseImageAreas(picture, imageAreas);
    MarkerPage page{BrandCheck::rgbaPixels(erased, kMarkerSide), imageAreas, {}};
    // Without a swatch reader the visible list stays empty, and snap then returns each colour
    // unchanged.
    if (swatches) {
        for (const BrandCheck::Swatch& swatch : swatches(erased, kVisibleColours))
            page.visible.append(swatch.hex);
    }
    return page;
}

std::optional<Result> analyze(const QUrl& file, const BrandGuide& guide, int limit, const Swatches& swatches,
                              const CancelFlag& stop)
{
    if (!isPdfKind(file) || stop.isCancelled())
        return std::nullopt;
    std::optional<QImage> picture = pageImage(file);
    if (!picture || stop.isCancelled())
        return std::nullopt;
    const std::optional<DocumentColor> colour = DocumentColor::analyze(file);
    if (stop.isCancelled())
        return std::nullopt;
    if (!colour || !colour->hasUses())
        return Result{std::move(*picture), {}};
    // The areas are those of page 0, the page that pageImage draws, so both describe the same
    // surface. The picture is moved into the result only after this use.
    const MarkerPage page = markerPage(*picture, PDFImageAreas::areas(file, 0), swatches);
    if (stop.isCancelled())
        return std::nullopt;
    return Result{std::move(*picture), spots(*colour, guide, limit, page)};
}

} // namespace tarnwick::BrandPreview
