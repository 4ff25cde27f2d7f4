/*
 * Turns one PDF, HEIF, video or picture file into a small QImage, or into a JSON object of facts
 * or text. The public functions share one path: open the file with openRegularFile, give an empty
 * result unless that answers `opened`, then hand the open file to the library. Poppler and
 * QImageReader read it as a device; libheif, the video thumbnailer and VideoFrames get its /proc
 * name from nameOfOpen(). The picture functions end in fitted(), which holds them to `edge`.
 * Nothing is kept between calls, but within a call the QFile must outlive the library objects that
 * read it, so it is declared first and destroyed last.
 */
#include "helpers/thumbnailer/Decoders.h"

#include "media/video/VideoFrames.h"
#include "platform/files/NativeFile.h"
#include "platform/formats/PictureReadLimit.h"

#include <libheif/heif.h>
#include <libffmpegthumbnailer/videothumbnailerc.h>
#include <poppler-qt6.h>

#include <QFile>
#include <QJsonArray>
#include <QImageReader>

#include <algorithm>
#include <memory>

namespace tarnwick::thumbnailer {
namespace {

// Shrinks and never enlarges: with an edge of 256, a 4000 × 3000 image becomes 256 × 192 and a 100
// × 50 one comes back as it is. A null image passes through, so callers can hand over a decoder's
// result without testing it.
QImage fitted(const QImage& image, int edge)
{
    if (image.isNull() || (image.width() <= edge && image.height() <= edge))
        return image;
    return image.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A deleter for C library objects. The release function is a template argument, so the deleter
// holds no state and an Owned pointer is built from the raw pointer alone. unique_ptr doesn't call
// it for null, which lets failed allocations be held and tested afterwards.
template <typename T, void (*release)(T*)>
struct Releaser {
    void operator()(T* object) const { release(object); }
};

template <typename T, void (*release)(T*)>
using Owned = std::unique_ptr<T, Releaser<T, release>>;

// libheif's two release functions take pointers to const, which don't match the void (*)(T*) that
// Releaser expects; these wrappers give them the exact type.
void releaseHandle(heif_image_handle* handle) { heif_image_handle_release(handle); }
void releaseImage(heif_image* image) { heif_image_release(image); }

// Libraries that open files by name are given the open file's own name in
// /proc, which leads to the regular file checked here and nothing else.
QByteArray nameOfOpen(const QFile& file)
{
    // The name holds only while `file` is open, since it goes by the descriptor's number:
    // descriptor 7 gives /proc/self/fd/7. Callers keep the QFile alive until the library is done
    // with the name.
    return "/proc/self/fd/" + QByteArray::number(file.handle());
}

// The largest image Qt may allocate here, in megabytes: the helper's own
// memory limit is the real bound.
constexpr int kImageAllocationLimit = 1024;

} // namespace

QImage pdfPage(const QByteArray& path, int edge, int index)
{
    QFile file;
    if (openRegularFile(file, path) != ContentOpen::opened)
        return {};
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(&file);
    // A locked document still needs its password. The index is checked against the page count here
    // because it comes straight from the caller; the last page of a document of 10 is 9.
    if (!document || document->isLocked() || index < 0 || index >= document->numPages())
        return {};
    const std::unique_ptr<Poppler::Page> page = document->page(index);
    if (!page)
        return {};
    const QSizeF points = page->pageSizeF();
    // Either side being zero or less counts as empty, which keeps the division below from having a
    // zero divisor.
    if (points.isEmpty())
        return {};
    // The resolution that makes the page's longer side `edge` pixels.
    const double dpi = 72.0 * edge / std::max(points.width(), points.height());
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    // An A4 page of 595 × 842 points at an edge of 256 is rendered at 72 × 256 / 842, about 21.9
    // dpi. Rounding to whole pixels may leave a side slightly over, which fitted() takes back.
    return fitted(page->renderToImage(dpi, dpi), edge);
}

QImage heifImage(const QByteArray& path, int edge)
{
    QFile file;
    if (openRegularFile(file, path) != ContentOpen::opened)
        return {};
    const Owned<heif_context, heif_context_free> context(heif_context_alloc());
    if (!context)
        return {};
    if (heif_context_read_from_file(context.get(), nameOfOpen(file).constData(), nullptr).code
        != heif_error_Ok)
        return {};
    heif_image_handle* primaryHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &primaryHandle).code != heif_error_Ok)
        return {};
    const Owned<heif_image_handle, releaseHandle> primary(primaryHandle);
    // Stays empty unless a thumbnail handle is really obtained, and an empty `chosen` means the
    // primary image is decoded. The thumbnail is taken whatever its size: one of 160 pixels stays
    // at 160 when `edge` is 256.
    Owned<heif_image_handle, releaseHandle> chosen;
    heif_item_id thumbnailId = 0;
    // There is room for one ID, so at most one is asked for; the call returns how many it filled
    // in.
    if (heif_image_handle_get_list_of_thumbnail_IDs(primary.get(), &thumbnailId, 1) == 1) {
        heif_image_handle* thumbnail = nullptr;
        if (heif_image_handle_get_thumbnail(primary.get(), thumbnailId, &thumbnail).code == heif_error_Ok)
            chosen.reset(thumbnail);
    }
    heif_image* decoded = nullptr;
    // Interleaved RGBA is asked for because the QImage below reads the plane as Format_RGBA8888;
    // the two must change together. The stride goes along too, as rows may be padded beyond width
    // × 4 bytes.
    if (heif_decode_image(chosen ? chosen.get() : primary.get(), &decoded, heif_colorspace_RGB,
                          heif_chroma_interleaved_RGBA, nullptr)
            .code
        != heif_error_Ok)
        return {};
    const Owned<heif_image, releaseImage> image(decoded);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0)
        return {};
    // copy(): the pixels belong to the decoded image, released on return.
    return fitted(QImage(pixels, width, height, stride, QImage::Format_RGBA8888).copy(), edge);
}

QImage videoFrame(const QByteArray& path, int edge)
{
    QFile file;
    if (openRegularFile(file, path) != ContentOpen::opened)
        return {};
    const Owned<video_thumbnailer, video_thumbnailer_destroy> thumbnailer(video_thumbnailer_create());
    const Owned<image_data, video_thumbnailer_destroy_image_data> data(video_thumbnailer_create_image_data());
    if (!thumbnailer || !data)
        return {};
    // Just the width is given here. A frame that comes back taller than `edge` is brought down by
    // fitted() at the end.
    video_thumbnailer_set_size(thumbnailer.get(), edge, 0);
    thumbnailer->seek_percentage = 10;
    // Must agree with the "PNG" that loadFromData is told below.
    thumbnailer->thumbnail_image_type = Png;
    thumbnailer->maintain_aspect_ratio = 1;
    if (video_thumbnailer_generate_thumbnail_to_buffer(thumbnailer.get(), nameOfOpen(file).constData(),
                                                       data.get())
        != 0)
        return {};
    // Stays null when the buffer can't be read as PNG, and fitted() hands that null on as the
    // answer.
    QImage image;
    image.loadFromData(data->image_data_ptr, data->image_data_size, "PNG");
    return fitted(image, edge);
}

QImage picture(const QByteArray& path, int edge)
{
    QFile file;
    if (openRegularFile(file, path) != ContentOpen::opened)
        return {};
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize declared = reader.size();
    // The scaled size is set before reading, so that the reader can deliver the small picture
    // directly. It applies before the turn asked for by setAutoTransform, which is harmless as the
    // box is square: 6000 × 4000 at 256 becomes 256 × 170, or 170 × 256 once turned. A very thin
    // picture would round to nothing, 10000 × 10 giving a height of 0, so both sides are raised to
    // at least 1.
    if (declared.isValid() && (declared.width() > edge || declared.height() > edge))
        reader.setScaledSize(declared.scaled(edge, edge, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    // Asked before read(), so a refused picture is never decoded.
    if (!PictureReadLimit::allows(reader, kImageAllocationLimit))
        return {};
    return fitted(reader.read(), edge);
}

std::optional<QJsonObject> videoFacts(const QByteArray& path)
{
    QFile file;
    if (openRegularFile(file, path) != ContentOpen::opened)
        return std::nullopt;
    const std::optional<VideoFrames::Facts> facts = VideoFrames::facts(nameOfOpen(file));
    if (!facts)
        return std::nullopt;
    QJsonObject object{{"width", facts->size.width()},
                       {"height", facts->size.height()},
                       {"fps", facts->fps},
                       {"duration", facts->duration}};
    // The key is left out, not set to null, when the codec is unknown.
    if (facts->codec)
        object.insert("codec", QString::fromLatin1(*facts->codec));
    return object;
}

std::optional<QJsonObject> pdfFacts(const QByteArray& path)
{
    QFile file;
    if (openRegularFile(file, path) != ContentOpen::opened)
        return std::nullopt;
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(&file);
    if (!document || document->isLocked())
        return std::nullopt;
    QJsonObject object{{"pages", document->numPages()}};
    // A document without pages still answers, with {"pages": 0} and no size.
    if (document->numPages() < 1)
        return object;
    if (const std::unique_ptr<Poppler::Page> page = document->page(0)) {
        // Poppler turns the size with the page's rotation.
        const QSizeF points = page->pageSizeF();
        if (points.width() > 0 && points.height() > 0) {
            object.insert("width", points.width());
            object.insert("height", points.height());
        }
    }
    return object;
}

std::optional<QJsonObject> pdfTexts(const QByteArray& path)
{
    QFile file;
    if (openRegularFile(file, path) != ContentOpen::opened)
        return std::nullopt;
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(&file);
    if (!document || document->isLocked())
        return std::nullopt;
    QJsonArray pages;
    qsizetype total = 0;
    // The total is tested before a page is read, and a page is added whole. With pages of 600000
    // characters, the second brings the total to 1200000 and ends the list, so the result can pass
    // the limit by part of one page.
    for (int index = 0; index < document->numPages() && total < kPdfTextLimit; ++index) {
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        // The empty rectangle asks for the text of the whole page. A page that can't be loaded
        // adds an empty string, which keeps a text's place in the list equal to its page index.
        const QString text = page ? page->text(QRectF()) : QString();
        total += text.size();
        pages.append(text);
    }
    return QJsonObject{{"pages", pages}};
}

} // namespace tarnwick::thumbnailer
