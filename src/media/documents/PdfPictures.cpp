#include "media/documents/PdfPictures.h"

#include "core/files/FolderPaths.h"
#include "media/convert/MediaOutput.h"
#include "media/documents/ConvertError.h"
#include "media/documents/PdfSource.h"
#include "media/documents/pdf/PDFImageAreas.h"
#include "media/images/ImageConvert.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <poppler-qt6.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentConvert {

QList<QUrl> pdfPages(const QUrl& pdf, ImageFormat format, const QUrl& folder, double quality, int dpi)
{
    const PdfSource source(pdf);
    const int count = source.document().numPages();
    if (count == 0)
        throw ConvertError::unreadable(source.name());
    const QString ext = format.extensions().value(0);
    QList<QUrl> written;
    for (int index = 0; index < count; ++index) {
        // One page at a time: its picture and bytes are gone before the next.
        const std::unique_ptr<Poppler::Page> page = source.document().page(index);
        if (!page)
            continue;
        const std::optional<QImage> picture = PDFImageAreas::render(*page, dpi, kMostPagePixels);
        if (!picture)
            continue;
        const QString name = count >= 2 ? source.base() + u" %1"_s.arg(index + 1, 2, 10, QChar(u'0')) : source.base();
        QUrl output = MediaConvert::outputURL(name, ext, folder);
        const QByteArray bytes =
            ImageConvert::encode(*picture, format, dpi, displayName(output), quality);
        int code;
        // A name taken between the look and the write goes on to the next.
        while ((code = createWholeFile(nativePath(output), bytes)) == EEXIST)
            output = MediaConvert::outputURL(name, ext, folder);
        if (code != 0)
            throw ImageConvert::ConvertError::writeFailed(displayName(output), errorReason(code));
        written.append(output);
    }
    if (written.isEmpty())
        throw ConvertError::failed(source.name(), u"no page could be drawn — the PDF may be damaged."_s);
    return written;
}

} // namespace tarnwick::DocumentConvert
