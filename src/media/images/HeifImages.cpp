/*
 * Wraps libheif for counting, decoding, describing and encoding HEIF pictures. Reading follows one
 * path: open a context, take the primary image's handle, then either decode its pixels or, in
 * facts(), query its properties without decoding. Encoding goes the other way, from an encoder and
 * a filled image into the context, and from there through a writer callback into a byte array.
 * Every libheif object is put in an owning pointer as soon as the call that made it succeeds, so
 * the early returns release whatever exists so far. No state is kept between calls.
 */
#include "media/images/HeifImages.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tarnwick::HeifImages {
namespace {

// The owning pointers skip the deleter for null. Locals are destroyed in reverse order, so
// handles, images and encoders go before the context they were declared after.
struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct EncoderRelease {
    void operator()(heif_encoder* encoder) const { heif_encoder_release(encoder); }
};

using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;
using Image = std::unique_ptr<heif_image, ImageRelease>;
using Encoder = std::unique_ptr<heif_encoder, EncoderRelease>;

// Output callback for heif_context_write; `userdata` is the QByteArray to fill. It appends, so
// output arriving in several pieces stays in order.
heif_error appendTo(heif_context*, const void* data, size_t size, void* userdata)
{
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
}

// A picture's Exif block is held whole in memory; a larger one counts as
// none.
constexpr size_t kMostExifBytes = 4 << 20;

// The first Exif block of the picture, from the TIFF header on: the block
// opens with the big-endian offset of that header.
QByteArray exifBlock(const heif_image_handle* handle)
{
    heif_item_id id = 0;
    // Room for one id is offered, so a picture with several Exif blocks yields just the first.
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) < 1)
        return {};
    const size_t size = heif_image_handle_get_metadata_size(handle, id);
    // Tested before allocating; fewer than 4 bytes cannot hold the leading offset.
    if (size < 4 || size > kMostExifBytes)
        return {};
    QByteArray block(qsizetype(size), Qt::Uninitialized);
    if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok)
        return {};
    // Each byte goes through quint8 first, because a signed char of 0x80 or more would spread its
    // sign bit over the higher bytes.
    const quint32 offset = (quint32(quint8(block[0])) << 24) | (quint32(quint8(block[1])) << 16) |
                           (quint32(quint8(block[2])) << 8) | quint32(quint8(block[3]));
    // The offset counts from the end of its own 4 bytes: in a block of 100 with offset 6, the
    // result starts at byte 10 and is 90 long. An offset equal to size - 4 gives an empty result.
    if (offset > size - 4)
        return {};
    return block.sliced(4 + qsizetype(offset));
}

} // namespace

std::optional<int> topLevelCount(const QByteArray& data)
{
    const Context context(heif_context_alloc());
    // libheif reads straight from `data`, which therefore has to stay unchanged while the context
    // lives; here the context ends with the function.
    if (heif_context_read_from_memory_without_copy(context.get(), data.constData(), size_t(data.size()), nullptr).code
        != heif_error_Ok)
        return std::nullopt;
    return heif_context_get_number_of_top_level_images(context.get());
}

std::optional<QImage> decode(const QByteArray& data)
{
    const Context context(heif_context_alloc());
    if (heif_context_read_from_memory_without_copy(context.get(), data.constData(), size_t(data.size()), nullptr).code
        != heif_error_Ok)
        return std::nullopt;
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return std::nullopt;
    const Handle handle(rawHandle);
    // Alpha decides both the layout asked of libheif and the QImage format at the end; the two
    // must agree, or pixels would be read at the wrong width.
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr).code
        != heif_error_Ok)
        return std::nullopt;
    const Image image(rawImage);
    // Rows may be padded, so the stride libheif reports is passed on instead of width times
    // channels.
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || width < 1 || height < 1)
        return std::nullopt;
    // The plane belongs to libheif's image, so the picture takes a copy.
    return QImage(plane, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888).copy();
}

std::optional<QSize> uprightSize(const QByteArray& path)
{
    // Goes through facts(), so a picture without a usable size gives none here too.
    const std::optional<Facts> found = facts(path);
    return found ? std::optional(found->size) : std::nullopt;
}

std::optional<Facts> facts(const QByteArray& path)
{
    const Context context(heif_context_alloc());
    if (heif_context_read_from_file(context.get(), path.constData(), nullptr).code != heif_error_Ok)
        return std::nullopt;
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return std::nullopt;
    const Handle handle(rawHandle);
    Facts found;
    // libheif gives the size with the file's rotation already applied.
    found.size = QSize(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()));
    if (found.size.isEmpty())
        return std::nullopt;
    // libheif reports a negative number when the depth is unknown, so the field is set for
    // positive values only.
    if (const int bits = heif_image_handle_get_luma_bits_per_pixel(handle.get()); bits > 0)
        found.bitDepth = bits;
    found.hasAlpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(handle.get());
    // Only these two types carry ICC bytes; an nclx profile is a set of coded values and is left
    // out.
    if (profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) {
        QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle.get())), Qt::Uninitialized);
        // A failed read leaves the profile unset but does not fail the other facts.
        if (!icc.isEmpty() && heif_image_handle_get_raw_color_profile(handle.get(), icc.data()).code == heif_error_Ok)
            found.iccProfile = std::move(icc);
    }
    found.exif = exifBlock(handle.get());
    // A primary picture was found above, so the count is never given as less than 1.
    found.pictures = std::max(heif_context_get_number_of_top_level_images(context.get()), 1);
    return found;
}

bool canEncode(Codec codec)
{
    return heif_have_encoder_for_format(codec == Codec::hevc ? heif_compression_HEVC : heif_compression_AV1) != 0;
}

// Encodes in memory, returning none as soon as a checked libheif step fails, for instance when no
// encoder for the codec is available.
std::optional<QByteArray> encode(const QImage& picture, Codec codec, int quality)
{
    const Context context(heif_context_alloc());
    heif_encoder* rawEncoder = nullptr;
    const heif_compression_format format = codec == Codec::hevc ? heif_compression_HEVC : heif_compression_AV1;
    if (heif_context_get_encoder_for_format(context.get(), format, &rawEncoder).code != heif_error_Ok)
        return std::nullopt;
    const Encoder encoder(rawEncoder);
    heif_encoder_set_lossy_quality(encoder.get(), quality);

    const bool alpha = picture.hasAlphaChannel();
    // Brings any source format to 8-bit RGB or RGBA in the byte order of the interleaved plane, so
    // rows can be copied unchanged.
    const QImage pixels = picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    heif_image* rawImage = nullptr;
    if (heif_image_create(pixels.width(), pixels.height(), heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &rawImage).code
        != heif_error_Ok)
        return std::nullopt;
    const Image image(rawImage);
    if (heif_image_add_plane(image.get(), heif_channel_interleaved, pixels.width(), pixels.height(), 8).code
        != heif_error_Ok)
        return std::nullopt;
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    if (!plane)
        return std::nullopt;
    const size_t rowBytes = size_t(pixels.width()) * (alpha ? 4 : 3);
    // Copied row by row because the strides can differ: 5 RGB pixels are 15 bytes, while QImage
    // aligns its rows to 16. Only the pixel bytes are copied, not the padding.
    for (int row = 0; row < pixels.height(); ++row)
        std::memcpy(plane + size_t(row) * size_t(stride), pixels.constScanLine(row), rowBytes);

    // No output handle is requested; the encoded picture stays in the context, which the write
    // below serializes.
    if (heif_context_encode_image(context.get(), image.get(), encoder.get(), nullptr, nullptr).code != heif_error_Ok)
        return std::nullopt;
    QByteArray encoded;
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = appendTo;
    // A write that succeeds but produces no bytes also counts as a failure.
    if (heif_context_write(context.get(), &writer, &encoded).code != heif_error_Ok || encoded.isEmpty())
        return std::nullopt;
    return encoded;
}

} // namespace tarnwick::HeifImages
