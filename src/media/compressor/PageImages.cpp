/*
 * Rebuilds a PDF as pictures. Poppler draws each page, the drawing is encoded as JPEG, and qpdf
 * puts it as the only content on a new page of the same size, so text and links become mere
 * pixels. The caller chooses a rung of resolution and quality and gets the size of the written
 * file back. The pages gather in memory and reach the disk in one write at the end; a cancel or a
 * failure on the way removes whatever is at the path.
 */
#include "media/compressor/PageImages.h"

#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "media/compressor/CompressError.h"
#include "media/compressor/FileSize.h"
#include "media/compressor/ImageEncoder.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <poppler-qt6.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <unistd.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

// Points are 1/72 inch; two decimals keep a page's size to a 7,200th.
std::string numberText(double value)
{
    // Fixed notation with a point, whatever the locale: a PDF number allows neither an exponent
    // nor a comma.
    return QString::number(value, 'f', 2).toStdString();
}

// One page whose whole content is the picture, stretched over its size.
void addPicturePage(QPDF& pdf, const PagePicture& picture)
{
    QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf);
    // The JPEG bytes go in as they are, and DCTDecode tells the viewer to decode them, so the
    // picture isn't encoded a second time. The null means no decoding parameters.
    image.replaceStreamData(picture.jpeg.toStdString(), QPDFObjectHandle::newName("/DCTDecode"),
                            QPDFObjectHandle::newNull());
    QPDFObjectHandle imageDict = image.getDict();
    imageDict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    imageDict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    imageDict.replaceKey("/Width", QPDFObjectHandle::newInteger(picture.pixels.width()));
    imageDict.replaceKey("/Height", QPDFObjectHandle::newInteger(picture.pixels.height()));
    // Colour space and depth must describe the JPEG: they fit the RGB888 picture that pageAsJPEG
    // encodes.
    imageDict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
    imageDict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));

    const std::string width = numberText(picture.points.width());
    const std::string height = numberText(picture.points.height());
    // An image is drawn into a square of 1 by 1, so the matrix scales it to the page: 595 by 842
    // points give "595.00 0 0 842.00 0 0 cm". The name "/Page" is only a label here and must match
    // the key in the XObject dictionary below.
    const QPDFObjectHandle content =
        QPDFObjectHandle::newStream(&pdf, "q " + width + " 0 0 " + height + " 0 0 cm /Page Do Q\n");

    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Page", image);
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                     0, 0, picture.points.width(), picture.points.height())));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", content);
    // False adds the page at the end, which keeps the pages in the order they are drawn.
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
}

// The result is ignored, since before the writer runs there may be no file at the path.
void removeQuietly(const QByteArray& path)
{
    ::unlink(path.constData());
}

} // namespace

// Resolution and quality fall together from the first rung to the last, so a higher index asks for
// a lighter file.
const std::array<PageRung, 10>& pageImageRungs()
{
    static const std::array<PageRung, 10> rungs{{{300, 0.90},
                                                 {220, 0.85},
                                                 {200, 0.80},
                                                 {170, 0.76},
                                                 {150, 0.72},
                                                 {130, 0.68},
                                                 {110, 0.62},
                                                 {96, 0.58},
                                                 {80, 0.52},
                                                 {72, 0.45}}};
    return rungs;
}

std::optional<PagePicture> pageAsJPEG(const Poppler::Page& page, double dpi, double quality)
{
    const QSizeF shown = page.pageSizeF();
    // Written as a negation so that a side that is not a number is refused as well.
    if (!(shown.width() > 0 && shown.height() > 0))
        return std::nullopt;
    // The library rounds each side up to whole pixels, which the cap must
    // allow for.
    const auto pixelsAt = [&](double resolution) {
        // A page of 595 by 842 points at 150 dpi is 1240 by 1755 pixels, from 1239.58 and 1754.17,
        // or 2,176,200 in all.
        return std::ceil(shown.width() * resolution / 72) * std::ceil(shown.height() * resolution / 72);
    };
    double drawn = dpi;
    // The pixel count grows with the square of the resolution, hence the root: a page at four
    // times the cap is drawn at half the dpi.
    if (pixelsAt(drawn) > double(kMostPagePixels))
        drawn = dpi * std::sqrt(double(kMostPagePixels) / pixelsAt(dpi));
    // Rounding up can leave the page just above the cap after the scaling, so the resolution goes
    // down by a thousandth at a time until it fits.
    while (pixelsAt(drawn) > double(kMostPagePixels))
        drawn *= 0.999;
    const QImage rendered = page.renderToImage(drawn, drawn);
    if (rendered.isNull())
        return std::nullopt;
    // Drawn on white already; JPEG keeps no alpha.
    const QImage opaque = rendered.convertToFormat(QImage::Format_RGB888);
    std::optional<QByteArray> jpeg = encodePicture(opaque, ImageFormat::jpeg, quality, drawn, CarriedMetadata());
    if (!jpeg)
        return std::nullopt;
    // The size in points is the page's own, so a lower resolution makes the picture coarser but
    // not the page smaller.
    return PagePicture{std::move(*jpeg), opaque.size(), shown};
}

qint64 writePagesAsImages(const Poppler::Document& document, int rung, const QByteArray& path, const QUrl& folder,
                          const QString& name, const CancelFlag* cancel)
{
    // A rung outside 0 to 9 throws std::out_of_range before anything is drawn; a negative one
    // turns into a huge index by the cast.
    const PageRung& chosen = pageImageRungs().at(std::size_t(rung));
    QPDF pdf;
    pdf.emptyPDF();
    for (int index = 0; index < document.numPages(); ++index) {
        if (cancel && cancel->isCancelled()) {
            removeQuietly(path);
            throw CompressError::cancelled();
        }
        const std::unique_ptr<Poppler::Page> page = document.page(index);
        if (!page)
            continue;
        const std::optional<PagePicture> picture = pageAsJPEG(*page, chosen.dpi, chosen.quality);
        if (!picture) {
            removeQuietly(path);
            throw CompressError::failed(
                name, localized(u"page %1 couldn’t be drawn as a picture — it may be damaged; open the PDF in a "
                                "viewer to check that page."_s)
                          .arg(index + 1));
        }
        addPicturePage(pdf, *picture);
    }
    try {
        // The constructor already opens the file, so it has to stand inside the try for a missing
        // folder to be reported as a CompressError.
        QPDFWriter writer(pdf, path.constData());
        writer.write();
    } catch (const std::exception&) {
        removeQuietly(path);
        throw CompressError::failed(name, localized(u"Tarnwick couldn’t create a PDF in “%1” — the folder is "
                                                    "missing or read-only. Choose another destination."_s)
                                              .arg(lastPathComponent(folder)));
    }
    return fileSize(fileURL(path));
}

} // namespace tarnwick::Compressor
