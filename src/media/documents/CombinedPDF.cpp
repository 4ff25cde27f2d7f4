/*
 * Writes a list of pictures into one new PDF, a page for each. combineToPDF draws inside the
 * callback of createFileWith, straight into the descriptor it is given. An SVG is drawn by a
 * renderer from drawing, anything else as a bitmap from the image converter, and the size in
 * points of either sets its page. The callback can only return an error number, so the causes of a
 * stop are kept in variables outside it and turned into exceptions afterwards.
 */
#include "media/documents/CombinedPDF.h"

#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "media/convert/ConvertError.h"
#include "media/documents/ConvertError.h"
#include "media/images/ImageConvert.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>

#include <cerrno>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentConvert {
namespace {

// The whole file of an SVG drawing, up to this size.
constexpr qint64 kMostDrawingBytes = qint64(64) << 20;

QPageSize pageSize(QSizeF points)
{
    // ExactMatch keeps Qt from swapping the size for a standard paper size close to it.
    return QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch);
}

QSizeF bitmapPoints(const ImageConvert::LoadedImage& loaded)
{
    // At 300 dpi a picture of 2550×3300 pixels takes 612×792 points. A missing or non-positive
    // resolution counts as 72, which makes a pixel a point.
    const double dpi = loaded.dpi && *loaded.dpi > 0 ? *loaded.dpi : 72;
    return QSizeF(loaded.image.width() * 72 / dpi, loaded.image.height() * 72 / dpi);
}

// An SVG file as vector shapes; none when it cannot be read or drawn, or
// has no size.
std::unique_ptr<QSvgRenderer> drawing(const QUrl& url)
{
    // A null result is no error for the caller: it then loads the same file as a bitmap.
    if (pathExtension(lastPathComponent(url)).toLower() != u"svg")
        return nullptr;
    const WholeFile file = readWholeFile(nativePath(url), kMostDrawingBytes);
    if (file.error != 0)
        return nullptr;
    auto renderer = std::make_unique<QSvgRenderer>(file.content);
    const QSizeF size = renderer->defaultSize();
    if (!renderer->isValid() || !(size.width() > 0) || !(size.height() > 0))
        return nullptr;
    return renderer;
}

} // namespace

void combineToPDF(const QList<QUrl>& pictures, const QUrl& output, const std::shared_ptr<const CancelFlag>& cancel)
{
    const auto isCancelled = [&cancel] { return cancel && cancel->isCancelled(); };
    const QString outputName = displayName(output);
    if (pictures.isEmpty())
        throw ConvertError::failed(outputName, u"no images"_s);
    // Loaded before the output is created, so an unreadable first picture throws at once. This
    // holds for an SVG too, even when its bitmap is not drawn later.
    const ImageConvert::LoadedImage first = ImageConvert::loadImage(pictures.first());
    std::optional<ImageConvert::ConvertError> unreadable;
    bool cancelled = false;
    const int code = createFileWith(nativePath(output), [&](int fd) {
        QFile file;
        // The descriptor belongs to createFileWith, so QFile must leave it open when it is
        // destroyed.
        if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            return EIO;
        QPdfWriter writer(&file);
        // Points are the page's units, so a picture is laid out in its own
        // size at any resolution the writer keeps.
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF());
        writer.setPageSize(pageSize(bitmapPoints(first)));
        QPainter painter;
        for (qsizetype index = 0; index < pictures.size(); ++index) {
            if (isCancelled()) {
                cancelled = true;
                return ECANCELED;
            }
            const QUrl& url = pictures.at(index);
            const std::unique_ptr<QSvgRenderer> vector = drawing(url);
            std::optional<ImageConvert::LoadedImage> bitmap;
            if (!vector) {
                try {
                    // The first picture is already in memory and is not decoded a second time.
                    bitmap = index == 0 ? first : ImageConvert::loadImage(url);
                } catch (const ImageConvert::ConvertError& error) {
                    // The error is kept and thrown after createFileWith has returned, so no
                    // exception of this kind passes through it; the non-zero code reports the
                    // failure to it.
                    unreadable = error;
                    return ECANCELED;
                }
            }
            const QSizeF points = vector ? vector->defaultSize() : bitmapPoints(*bitmap);
            if (index > 0) {
                // The size must be set before newPage, because it applies to the page that starts
                // next.
                writer.setPageSize(pageSize(points));
                writer.newPage();
            } else if (vector) {
                // The first page exists without newPage. Its size was set from the bitmap and is
                // replaced by the drawing's own before the painter begins.
                writer.setPageSize(pageSize(points));
            }
            // The painter starts once, on the first page, after that page has its final size.
            if (!painter.isActive() && !painter.begin(&writer))
                return EIO;
            const QRectF box(QPointF(0, 0), points);
            if (vector)
                vector->render(&painter, box);
            else
                painter.drawImage(box, bitmap->image);
        }
        // Ending the painter completes the PDF, so the flush has to come after it; a failure of
        // either discards the file.
        if (!painter.end() || !file.flush())
            return EIO;
        return 0;
    });
    // Cancelling and an unreadable picture both return ECANCELED, so they are told apart here,
    // before the general check of the code would hide them.
    if (cancelled)
        throw MediaConvert::ConvertError::cancelled();
    if (unreadable)
        throw *unreadable;
    if (code != 0)
        throw ConvertError::failed(outputName, u"cannot create PDF"_s);
}

} // namespace tarnwick::DocumentConvert
