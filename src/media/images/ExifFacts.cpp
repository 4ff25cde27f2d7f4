/*
 * Loads a file's EXIF data with libexif and copies two tags out; one that is missing leaves its
 * field unset without affecting the other.
 */
#include "media/images/ExifFacts.h"

#include <libexif/exif-data.h>

#include <memory>

namespace tarnwick {

namespace {

struct Unref {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

} // namespace

ExifFacts ExifFacts::read(const QByteArray& path)
{
    const std::unique_ptr<ExifData, Unref> data(exif_data_new_from_file(path.constData()));
    if (!data)
        return {};
    ExifFacts facts;
    if (ExifEntry* date = exif_content_get_entry(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL)) {
        char text[64] = {};
        if (exif_entry_get_value(date, text, sizeof text) && text[0] != '\0')
            facts.dateTimeOriginal = QString::fromLatin1(text);
    }
    ExifEntry* orientation = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // The value is stored as raw bytes in the block's own byte order, so type and count are
    // checked before it is read as one short.
    if (orientation && orientation->format == EXIF_FORMAT_SHORT && orientation->components == 1)
        facts.orientation = exif_get_short(orientation->data, exif_data_get_byte_order(data.get()));
    return facts;
}

} // namespace tarnwick
