#include "media/documents/PdfPictures.h"

#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "media/convert/ConvertError.h"
#include "media/convert/MediaOutput.h"
#include "media/documents/ConvertError.h"
#include "media/documents/PdfSource.h"
#include "media/documents/pdf/PDFImageAreas.h"
#include "media/images/ImageConvert.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <poppler-qt6.h>

#include <QFuture>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <exception>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentConvert {
namespace {

// Encoding a page costs several times its drawing, so pages are encoded on
// the pool while the next ones are drawn; this many pixels at most are
// held in pictures waiting for their encoder, so a long document never
// holds much more than two of its largest pages.
constexpr double kMostPixelsInFlight = 2 * kMostPagePixels;

struct Encoded {
    QByteArray bytes;
    std::exception_ptr failure;
};

// One page on its way: its picture being encoded, and the name it is for.
struct Pending {
    QString name;
    double pixels = 0;
    QFuture<Encoded> encoded;
};

} // namespace

QList<QUrl> pdfPages(const QUrl& pdf, ImageFormat format, const QUrl& folder, double quality, int dpi,
                     const std::shared_ptr<const CancelFlag>& cancel)
{
    const PdfSource source(pdf);
    const int count = source.document().numPages();
    if (count == 0)
        throw ConvertError::unreadable(source.name());
    const QString ext = format.extensions().value(0);
    const int mostPending = std::max(1, QThread::idealThreadCount());
    std::deque<Pending> pending;
    double pixelsInFlight = 0;
    QList<QUrl> written;

    // The oldest page is written once encoded, so names go in page order
    // and each picture is whole before it has its name.
    const auto writeOldest = [&] {
        Pending page = std::move(pending.front());
        pending.pop_front();
        pixelsInFlight -= page.pixels;
        const Encoded encoded = page.encoded.result();
        if (encoded.failure)
            std::rethrow_exception(encoded.failure);
        QUrl output = MediaConvert::outputURL(page.name, ext, folder);
        int code;
        // A name taken between the look and the write goes on to the next.
        while ((code = createWholeFile(nativePath(output), encoded.bytes)) == EEXIST)
            output = MediaConvert::outputURL(page.name, ext, folder);
        if (code != 0)
            throw ImageConvert::ConvertError::writeFailed(displayName(output), errorReason(code));
        written.append(output);
    };

    try {
        for (int index = 0; index < count; ++index) {
            if (cancel && cancel->isCancelled())
                throw MediaConvert::ConvertError::cancelled();
            const std::unique_ptr<Poppler::Page> page = source.document().page(index);
            if (!page)
                continue;
            std::optional<QImage> picture = PDFImageAreas::render(*page, dpi, kMostPagePixels);
            if (!picture)
                continue;
            const double pixels = double(picture->width()) * picture->height();
            while (!pending.empty() && (pending.size() >= size_t(mostPending) || pixelsInFlight + pixels > kMostPixelsInFlight))
                writeOldest();
            const QString name =
                count >= 2 ? source.base() + u" %1"_s.arg(index + 1, 2, 10, QChar(u'0')) : source.base();
            const QString shownName = displayName(MediaConvert::outputURL(name, ext, folder));
            pending.push_back({name, pixels, QtConcurrent::run([picture = std::move(*picture), format, dpi, shownName,
                                                                quality]() -> Encoded {
                                   try {
                                       return {ImageConvert::encode(picture, format, dpi, shownName, quality), {}};
                                   } catch (...) {
                                       return {{}, std::current_exception()};
                                   }
                               })});
            pixelsInFlight += pixels;
        }
        while (!pending.empty())
            writeOldest();
    } catch (...) {
        // The encoders still running hold their pictures; they finish with
        // nothing written before the failure goes on.
        for (Pending& page : pending)
            page.encoded.waitForFinished();
        // A stopped conversion leaves nothing: each picture was made new
        // by this call.
        if (cancel && cancel->isCancelled()) {
            for (const QUrl& made : written)
                MediaConvert::removeTemporary(made);
        }
        throw;
    }
    if (written.isEmpty())
        throw ConvertError::failed(source.name(), u"no page could be drawn — the PDF may be damaged."_s);
    return written;
}

} // namespace tarnwick::DocumentConvert
