/*
 * Reduces a PDF by redrawing its pages as JPEG pictures. The document is opened once, then written
 * again and again to the same file in a private work folder, at rungs picked by halving. The last
 * write must therefore be the chosen rung before the file is compared with the source and
 * published.
 */
#include "media/compressor/PdfAsImages.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "media/compressor/CompressError.h"
#include "media/compressor/PageImages.h"
#include "media/compressor/PdfOpening.h"
#include "media/compressor/ReducedCopy.h"
#include "platform/text/Localization.h"

#include <poppler-qt6.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {

Outcome reducePDFAsImages(const QUrl& source, qint64 target, const std::optional<QUrl>& destination,
                          const CancelFlag& cancel, const PageRungWriter& write)
{
    const PageRungWriter writer = write ? write : PageRungWriter(writePagesAsImages);
    const OpenedPDF opened = openPDF(source, destination);
    const ReductionFolder work(opened.folder, opened.name);
    const QByteArray written = work.file("pages.pdf");
    const auto writeRung = [&](int rung) {
        return writer(*opened.document, rung, written, opened.folder, opened.name, &cancel);
    };

    const int smallest = int(pageImageRungs().size()) - 1;
    int low = 0;
    int high = smallest;
    std::optional<int> best;
    int last = 0;
    qint64 size = 0;
    // Rungs run from best to smallest, so a fit moves the search to lower indexes and a miss to
    // higher ones. If rung 4 fits and then 1, 2 and 3 do not, `best` ends as 4 while the file
    // holds rung 3.
    while (low <= high) {
        last = (low + high) / 2;
        size = writeRung(last);
        if (size <= target) {
            best = last;
            high = last - 1;
        } else {
            low = last + 1;
        }
    }
    int result = last;
    // A miss on the last try has overwritten the best fit, so that rung is written again. A fit on
    // the last try is already the best one, and with no fit `last` is the smallest rung.
    if (size > target && best) {
        result = *best;
        size = writeRung(result);
    }

    const PageRung& rung = pageImageRungs().at(std::size_t(result));
    if (size >= opened.before)
        throw CompressError::failed(
            opened.name, localized(u"even as pictures at %1 dpi the pages come out %2 — not smaller than the original "
                                   "%3. The file is already as light as a preview can be."_s)
                             .arg(QString::number(rung.dpi), formatBytes(size), formatBytes(opened.before)));
    const QUrl output = publishCopy(written, source, destination, opened.name);
    // Not the locale's numbers: the note reads the same everywhere.
    const QString note = u"pages as images, %1 dpi, JPEG %2% · text is no longer selectable"_s.arg(
        QString::number(rung.dpi), QString::number(rung.quality * 100, 'f', 0));
    return {output, opened.before, size, note, size <= target};
}

} // namespace tarnwick::Compressor
