/*
 * Turns each page of a PDF that can be drawn into a picture and hands the pictures to
 * PresentationWriter as slides. PdfSource opens the document and throws if it cannot. The loop
 * renders and encodes page by page, so encoded pictures pile up in memory, and nothing goes to the
 * output folder until at least one slide exists.
 */
#include "media/documents/PdfSlides.h"

#include "media/documents/ConvertError.h"
#include "media/documents/DocumentOutput.h"
#include "media/documents/PdfSource.h"
#include "media/documents/PresentationWriter.h"
#include "media/documents/pdf/PDFImageAreas.h"
#include "media/images/ImageConvert.h"
#include "platform/files/NativePath.h"

#include <poppler-qt6.h>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentConvert {
namespace {

constexpr double kMostSlideSide = 3000;
constexpr qsizetype kMostPngBytes = 3'000'000;

} // namespace

QUrl pdfSlides(const QUrl& pdf, bool slideShow, const QUrl& folder)
{
    const PdfSource source(pdf);
    const int count = source.document().numPages();
    if (count == 0)
        throw ConvertError::unreadable(source.name());
    QList<PresentationWriter::Slide> slides;
    for (int index = 0; index < count; ++index) {
        const std::unique_ptr<Poppler::Page> page = source.document().page(index);
        // A page that will not load or draw is left out, and the slides after it close the gap.
        if (!page)
            continue;
        const QSizeF points = page->pageSizeF();
        const double longer = std::max(points.width(), points.height());
        // Pixels per point: 842 points long gives min(3.56, 2) = 2, so 1684 pixels; 2000 points
        // long gives 1.5, so 3000 pixels. A side of 1 point or less skips the division.
        const double scale = longer <= 1 ? 2 : std::min(kMostSlideSide / longer, 2.0);
        const std::optional<QImage> picture =
            PDFImageAreas::render(*page, 72 * scale, std::numeric_limits<double>::infinity());
        if (!picture)
            continue;
        PresentationWriter::Slide slide{
            ImageConvert::encode(*picture, ImageFormat::png, std::nullopt, source.name(), 1),
            u"png"_s, points.width(), points.height()};
        // A photographic page is far smaller as JPEG; a page of text stays
        // sharp as PNG.
        if (slide.image.size() > kMostPngBytes) {
            try {
                slide.image = ImageConvert::encode(*picture, ImageFormat::jpeg, std::nullopt, source.name(), 0.9);
                // Set only after the JPEG encoding has succeeded, so that bytes and extension
                // still match when it throws.
                slide.imageExtension = u"jpeg"_s;
            } catch (const ImageConvert::ConvertError&) {
                // The page keeps its PNG.
            }
        }
        slides.append(std::move(slide));
    }
    if (slides.isEmpty())
        throw ConvertError::unreadable(source.name());
    const QString ext = slideShow ? u"ppsx"_s : u"pptx"_s;
    const QString outputName = displayText(nativePath(source.base())) + u'.' + ext;
    const OutputFolder out(folder, outputName, u"couldn’t write in this folder."_s);
    const QString made = out.file(source.base() + u'.' + ext);
    PresentationWriter::write(slides, slideShow, displayText(nativePath(source.base())), fileURL(made));
    return out.place(made, source.base(), ext);
}

} // namespace tarnwick::DocumentConvert
