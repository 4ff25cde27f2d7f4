/*
 * Adds up the stored size of the pictures a PDF's pages draw, by walking its objects with qpdf and
 * without decoding pixels.
 */
#include "media/compressor/PdfImageBytes.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <set>

namespace tarnwick::Compressor {

qint64 pdfImageBytes(const QByteArray& content)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // qpdf reads from this memory without copying it, so `content` has to outlive `pdf`.
        pdf.processMemoryFile("source", content.constData(), size_t(content.size()));
        std::set<QPDFObjGen> counted;
        qint64 total = 0;
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            page.forEachImage(true, [&](QPDFObjectHandle& image, QPDFObjectHandle&, const std::string&) {
                // A logo drawn on ten pages is one object with one number, so its bytes are added
                // the first time only.
                if (!counted.insert(image.getObjGen()).second)
                    return;
                QPDFObjectHandle length = image.getDict().getKey("/Length");
                total += length.isInteger() ? length.getIntValue() : qint64(image.getRawStreamData()->getSize());
            });
        }
        return total;
    } catch (const std::exception&) {
        // A failure partway also drops the sum reached so far.
        return 0;
    }
}

} // namespace tarnwick::Compressor
