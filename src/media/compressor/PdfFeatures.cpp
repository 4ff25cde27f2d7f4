/*
 * Counts a PDF's outline entries, links and form fields so that a re-saved copy can be held
 * against its source. Both documents go through the same count before the two are compared.
 */
#include "media/compressor/PdfFeatures.h"

#include <poppler-qt6.h>

namespace tarnwick::Compressor {

PDFFeatures pdfFeatures(const Poppler::Document& document)
{
    PDFFeatures found;
    // This is the number of top-level outline entries; entries nested below them are not added.
    found.bookmarks = int(document.outline().size());
    for (int index = 0; index < document.numPages(); ++index) {
        const std::unique_ptr<Poppler::Page> page = document.page(index);
        if (!page)
            continue;
        for (const std::unique_ptr<Poppler::Annotation>& annotation : page->annotations()) {
            if (annotation->subType() == Poppler::Annotation::ALink)
                ++found.links;
            else if (annotation->subType() == Poppler::Annotation::AWidget)
                ++found.formFields;
        }
    }
    return found;
}

bool lostFeatures(const PDFFeatures& original, const PDFFeatures& copy)
{
    // Each kind is compared by itself, so a gain in one does not hide a loss in another.
    return copy.bookmarks < original.bookmarks || copy.links < original.links
           || copy.formFields < original.formFields;
}

} // namespace tarnwick::Compressor
