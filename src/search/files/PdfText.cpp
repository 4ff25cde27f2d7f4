#include "search/files/PdfText.h"

#include <poppler-qt6.h>

#include <memory>

namespace tarnwick {

std::optional<QString> pdfText(QIODevice& file)
{
    // A damaged document is answered with no text; the library's own
    // complaints about it would only fill the log of a long search.
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
        return true;
    }();
    Q_UNUSED(quiet);
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(&file);
    if (!document || document->isLocked())
        return std::nullopt;
    QString text;
    for (int index = 0; index < document->numPages(); ++index) {
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        if (!page)
            continue;
        if (index > 0)
            text += u'\n';
        text += page->text(QRectF());
    }
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

} // namespace tarnwick
