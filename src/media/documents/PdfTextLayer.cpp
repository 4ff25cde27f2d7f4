/*
 * Gathers a PDF's text page by page, taking the text layer where there is one and falling back to
 * recognition where there is none.
 */
#include "media/documents/PdfTextLayer.h"

#include "media/documents/ConvertError.h"
#include "media/documents/PdfSource.h"
#include "media/documents/TextRecognition.h"

#include <poppler-qt6.h>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentConvert {

QString pdfText(const QUrl& pdf)
{
    const PdfSource source(pdf);
    QStringList kept;
    for (int index = 0; index < source.document().numPages(); ++index) {
        const std::unique_ptr<Poppler::Page> page = source.document().page(index);
        if (!page)
            continue;
        const QString layer = page->text(QRectF());
        // Trimming only decides whether the layer counts; the layer is kept with its own spacing.
        if (!layer.trimmed().isEmpty()) {
            kept.append(layer);
            continue;
        }
        // Recognition opens the PDF by its URL again, and a page without words adds no entry, so
        // no blank gap appears in the joined text.
        if (const std::optional<QString> words = TextRecognition::recognizePage(pdf, index))
            kept.append(*words);
    }
    const QString text = kept.join(u"\n\n"_s).trimmed();
    if (text.isEmpty())
        throw ConvertError::failed(source.name(), u"there is no text in it: no text layer, and no words could be "
                                                  u"recognised on the pages (a picture or a drawing?)."_s);
    return text;
}

} // namespace tarnwick::DocumentConvert
