/*
 * Collects a PDF's text page by page through Poppler and adds recognised lines to pages that hold
 * little text of their own. The loop goes through the pages in order: it asks the cancel flag,
 * takes the page's text, and for a short page with budget left draws the picture, recognises it
 * and mends the result. Drawing is capped in pixels, so an oversized page costs resolution rather
 * than memory. The font names come from a separate reader and share no state with the page loop.
 */
#include "checks/brand/PageTexts.h"

#include "checks/brand/ColourSpecs.h"
#include "media/documents/PdfPageRender.h"
#include "media/documents/TextRecognition.h"
#include "media/documents/pdf/PdfFontNames.h"
#include "platform/text/Graphemes.h"

#include <poppler-qt6.h>

#include <cmath>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandImport {
namespace {

// The resolution at which the page is drawn with at most
// kMostRecognizedPixels.
double recognitionDpi(const Poppler::Page& page)
{
    const QSizeF points = page.pageSizeF();
    const auto pixels = [&](double dpi) {
        return std::round(points.width() * dpi / 72) * std::round(points.height() * dpi / 72);
    };
    double dpi = kRecognitionDpi;
    if (pixels(dpi) > kMostRecognizedPixels) {
        // Pixels grow with the square of the resolution, hence the root. A page of 200 × 200
        // inches at 110 dpi has 484 million pixels; the factor 0.2875 gives about 31.62 dpi, whose
        // sides round up to 6325 and just overshoot 40 million, so one step of the loop follows.
        dpi *= std::sqrt(kMostRecognizedPixels / pixels(dpi));
        // Rounding a side up may still overshoot by a row or a column.
        while (dpi > 1 && pixels(dpi) > kMostRecognizedPixels)
            dpi *= 0.999;
    }
    return dpi;
}

} // namespace

QStringList recognizedLines(const QImage& picture)
{
    QStringList lines;
    for (const TextRecognition::Line& line : TextRecognition::recognizeLines(picture)) {
        if (TextRecognition::isConfident(line))
            lines.append(line.text);
    }
    return lines;
}

QStringList pageTexts(const Poppler::Document& document, int ocrBudget, const CancelFlag& stop,
                      const Recognizer& recognize, int mostPages)
{
    QStringList texts;
    int budget = ocrBudget;
    for (int index = 0; index < std::min(document.numPages(), mostPages); ++index) {
        if (stop.isCancelled())
            break;
        const std::unique_ptr<Poppler::Page> page = document.page(index);
        // A null rectangle asks Poppler for the text of the whole page. A page that cannot be
        // loaded still yields an empty text, so the list's indexes stay the page indexes.
        QString text = page ? page->text(QRectF()) : QString();
        if (budget > 0 && characterCount(text) < kShortPageCharacters) {
            // Spent by a page that cannot be drawn too.
            --budget;
            const std::optional<QImage> picture =
                page ? PdfPageRender::render(*page, recognitionDpi(*page)) : std::nullopt;
            if (picture)
                text += u'\n' + cleanOCR(recognize(*picture).join(u'\n'));
        }
        texts.append(text);
    }
    return texts;
}

QStringList baseFonts(const QUrl& pdf)
{
    return PdfFontNames::baseFonts(pdf);
}

} // namespace tarnwick::BrandImport
