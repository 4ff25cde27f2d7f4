/*
 * Reads a file into one Layout by either of two paths. The PDF path collects text runs page by
 * page through poppler's GLib interface, under a budget that shrinks with each page, then opens
 * the file again through the Qt interface to draw page 1. The picture path decodes a reduced copy
 * and has its text recognised. A file for which the PDF path gives nothing falls through to the
 * picture path, so a picture with the wrong extension can still be read.
 */
#include "checks/brand/LayoutReading.h"

#include "checks/brand/PageRuns.h"
#include "checks/safezone/TextBoxes.h"
#include "core/jobs/CancelFlag.h"
#include "media/documents/ConvertError.h"
#include "media/documents/PdfPageRender.h"
#include "media/documents/PdfSource.h"
#include "media/documents/pdf/PdfShownText.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"

#include <poppler-qt6.h>
#include <poppler.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <unistd.h>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

// Pictures are made about this many pixels on their longer side.
constexpr double kPictureEdge = 1100;
// A PDF page is drawn with at most this many pixels per point.
constexpr double kMostPixelsPerPoint = 4;

// GLib objects are reference counted: the deleter gives back the one reference the pointer holds.
// A unique_ptr does not call it for null, so failed opens need no extra test.
struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Document = std::unique_ptr<PopplerDocument, GObjectRelease>;
using Page = std::unique_ptr<PopplerPage, GObjectRelease>;

Document openDocument(const QUrl& file)
{
    // Closes its own descriptor when the function returns, so the document is given a duplicate;
    // sharing one would close it twice.
    QFile content;
    if (openRegularFile(content, nativePath(file)) != ContentOpen::opened)
        return nullptr;
    // The document takes the descriptor it is given and closes it itself.
    const int descriptor = ::dup(content.handle());
    if (descriptor < 0)
        return nullptr;
    GError* error = nullptr;
    Document document(poppler_document_new_from_fd(descriptor, nullptr, &error));
    if (error)
        g_error_free(error);
    return document;
}

// The crop box's width and height as the text is laid out: a page turned a
// quarter lies on its side.
QSizeF cropSize(PopplerPage* page)
{
    double width = 0;
    double height = 0;
    poppler_page_get_size(page, &width, &height);
    return QSizeF(width, height);
}

// Characters and boxes are parallel lists, both counted in characters, and the runs' start and end
// indices point into them.
PageText pageText(PopplerPage* page, QSizeF crop)
{
    PageText text;
    text.width = crop.width();
    text.height = crop.height();
    gchar* characters = poppler_page_get_text(page);
    if (characters) {
        // UCS-4 gives one entry per character; in UTF-16 a character beyond U+FFFF would take two
        // and shift the indices after it.
        text.characters = QString::fromUtf8(characters).toUcs4();
        g_free(characters);
    }
    PopplerRectangle* rectangles = nullptr;
    guint count = 0;
    if (poppler_page_get_text_layout(page, &rectangles, &count)) {
        text.boxes.reserve(count);
        for (guint index = 0; index < count; ++index) {
            const PopplerRectangle& box = rectangles[index];
            // The corners may come in either order; normalising gives a width and height that are
            // not negative.
            text.boxes.append(QRectF(QPointF(box.x1, box.y1), QPointF(box.x2, box.y2)).normalized());
        }
        g_free(rectangles);
    }
    return text;
}

// Poppler's components have 16 bits: 32768 of 65535 is just over 0.5, which becomes 128 and so
// "80".
std::optional<QString> colorText(const PopplerColor& color)
{
    constexpr double kFull = 65535;
    return hex(color.red / kFull, color.green / kFull, color.blue / kFull);
}

QList<TextRun> pageRuns(PopplerPage* page, qsizetype limit)
{
    QList<TextRun> runs;
    const QSizeF crop = cropSize(page);
    // Written as a negated "greater than" so that a size that is not a number is refused too. A
    // spent budget also ends here, before the costly text layout.
    if (!(crop.width() > 0 && crop.height() > 0) || limit <= 0)
        return runs;
    const PageText text = pageText(page, crop);
    GList* attributes = poppler_page_get_text_attributes(page);
    for (GList* entry = attributes; entry && runs.size() < limit; entry = entry->next) {
        const auto* run = static_cast<const PopplerTextAttributes*>(entry->data);
        // The font name may be null, which is read as an empty name.
        collectRun(RunAttributes{run->start_index, run->end_index, QString::fromUtf8(run->font_name ? run->font_name : ""),
                                 run->font_size, colorText(run->color)},
                   text, runs);
    }
    // The list is freed as a whole from its head, also when the limit ended the loop early.
    poppler_page_free_text_attributes(attributes);
    return runs;
}

// Page 1 drawn so that its longer side comes to about 1100 pixels, with at
// most four pixels per point; a page of a point or less at 288 dpi.
QImage firstPagePicture(const QUrl& file, double longerSide)
{
    // A longer side of 842 points gives 1100 / 842 × 72, about 94 dpi. One of 100 points would
    // need 11 pixels per point, is held to 4, and comes out 400 pixels long at 288 dpi. The test
    // for 1 also keeps a zero side out of the division.
    const double dpi = longerSide <= 1 ? 288 : std::min(kPictureEdge / longerSide, kMostPixelsPerPoint) * 72;
    try {
        const DocumentConvert::PdfSource source(file);
        const std::unique_ptr<Poppler::Page> page = source.document().page(0);
        if (!page)
            return {};
        return PdfPageRender::render(*page, dpi).value_or(QImage());
    } catch (const DocumentConvert::ConvertError&) {
        return {};
    }
}

// None means that there is no document or no first page. Once page 1 is open a layout is returned,
// even if it has no runs or its picture could not be drawn.
std::optional<Layout> pdfLayout(const QUrl& file, const CancelFlag* cancel, RunLimits limits)
{
    const Document document = openDocument(file);
    if (!document)
        return std::nullopt;
    const int count = poppler_document_get_n_pages(document.get());
    const Page first(count > 0 ? poppler_document_get_page(document.get(), 0) : nullptr);
    if (!first)
        return std::nullopt;
    const int read = std::min(count, kReadPages);
    // Without the bounds (a file QPDF cannot read but poppler can), pages
    // are laid out unchecked.
    const std::optional<QList<qint64>> shown = PdfContent::shownGlyphBounds(nativePath(file), read);
    // The run budget is shared by the pages in order. With the default limits five pages of 20,000
    // runs use it up; later pages then get a limit of 0 and empty lists.
    qsizetype left = limits.perDocument;
    const auto runsOf = [&](PopplerPage* page, int index) {
        // Judged from the page's content before poppler lays it out, as the layout is the slow
        // part. A page beyond the list of bounds counts as not crowded.
        const bool crowded = shown && index < shown->size() && shown->at(index) > limits.shownPerPage;
        QList<TextRun> runs = crowded ? QList<TextRun>() : pageRuns(page, std::min(limits.perPage, left));
        left -= runs.size();
        return runs;
    };
    Layout layout;
    layout.runs = runsOf(first.get(), 0);
    for (int index = 1; index < read; ++index) {
        // The flag is first looked at here, after page 1 has been read, so even a reading
        // cancelled from the start has that page's runs.
        if (cancel && cancel->isCancelled())
            break;
        const Page page(poppler_document_get_page(document.get(), index));
        if (page)
            layout.pages.append(runsOf(page.get(), index));
    }
    PopplerRectangle box;
    poppler_page_get_crop_box(first.get(), &box);
    layout.width = std::abs(box.x2 - box.x1);
    layout.height = std::abs(box.y2 - box.y1);
    if (!(cancel && cancel->isCancelled()))
        layout.image = firstPagePicture(file, std::max(layout.width, layout.height));
    return layout;
}

std::optional<Layout> pictureLayout(const QUrl& file)
{
    QFile content;
    if (openRegularFile(content, nativePath(file)) != ContentOpen::opened)
        return std::nullopt;
    QImageReader reader(&content);
    // size() reports the picture as stored, and the scaled size applies before the turn, so width
    // and height match each other below even for a picture stored on its side.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    const int longer = std::max(size.width(), size.height());
    // Scaling while reading spares holding the full picture: 4400 × 2200 is read as 1100 × 550.
    // The lower bound of 1 serves thin strips, as 11000 × 3 would round to a height of 0. An
    // unknown size is negative and leaves the picture unscaled.
    if (longer > kPictureEdge) {
        const double scale = kPictureEdge / longer;
        reader.setScaledSize(QSize(std::max(1, int(std::lround(size.width() * scale))),
                                   std::max(1, int(std::lround(size.height() * scale)))));
    }
    const QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    Layout layout;
    layout.image = picture;
    layout.width = picture.width();
    layout.height = picture.height();
    layout.boxes = textBoxes(picture);
    return layout;
}

} // namespace

// The extension only decides what is tried first. The cancel flag and the run limits concern the
// PDF path; a picture is read whole.
std::optional<Layout> readLayout(const QUrl& file, const CancelFlag* cancel, RunLimits limits)
{
    const QString extension = QFileInfo(file.path()).suffix().toLower();
    if (extension == u"pdf"_s || extension == u"ai"_s) {
        if (std::optional<Layout> layout = pdfLayout(file, cancel, limits))
            return layout;
    }
    return pictureLayout(file);
}

QString hex(double red, double green, double blue)
{
    // Clamped first, so that a component slightly outside 0 to 1 still gives two hex digits.
    const auto byte = [](double component) { return int(std::round(std::clamp(component, 0.0, 1.0) * 255)); };
    return QString::asprintf("#%02X%02X%02X", byte(red), byte(green), byte(blue));
}

QList<QRectF> textBoxes(const QImage& picture)
{
    return TextBoxes::recognizedTextBoxes(picture);
}

} // namespace tarnwick::BrandCheck
