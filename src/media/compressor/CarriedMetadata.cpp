/*
 * Copies the Exif and IPTC notes of a source picture into a re-encoded copy, working on bytes in
 * memory through Exiv2. `of` parses the source, filters its Exif through `carried` and keeps the
 * result in a shared, read-only Fields; `writtenInto` later puts that into an encoded file and
 * returns the new bytes. A null `fields_` stands for a source with nothing to carry. Exiv2 errors
 * end in both methods: reading then yields no notes, and writing yields the encoded bytes
 * unchanged.
 */
#include "media/compressor/CarriedMetadata.h"

#include "media/images/MetadataLibrary.h"

// The library of this release hands its objects out as std::auto_ptr, which
// C++20 marks deprecated; every use in this file is taken over at once.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include <array>
#include <string_view>

namespace tarnwick::Compressor {
namespace {

// What the copy states for itself, or what points into the source's own
// layout, and so must never be copied over.
constexpr std::array<std::string_view, 30> kNotCarried{
    "Exif.Photo.PixelXDimension", "Exif.Photo.PixelYDimension", "Exif.Image.Orientation",
    "Exif.Image.Compression", "Exif.Image.PhotometricInterpretation", "Exif.Image.XResolution",
    "Exif.Image.YResolution", "Exif.Image.ResolutionUnit", "Exif.Image.ImageWidth", "Exif.Image.ImageLength",
    "Exif.Image.BitsPerSample", "Exif.Image.SamplesPerPixel", "Exif.Image.StripOffsets",
    "Exif.Image.StripByteCounts", "Exif.Image.RowsPerStrip", "Exif.Image.PlanarConfiguration",
    "Exif.Image.TileWidth", "Exif.Image.TileLength", "Exif.Image.TileOffsets", "Exif.Image.TileByteCounts",
    "Exif.Image.NewSubfileType", "Exif.Image.SubIFDs", "Exif.Image.Predictor", "Exif.Image.ExtraSamples",
    "Exif.Image.SampleFormat", "Exif.Image.FillOrder", "Exif.Image.ColorMap", "Exif.Image.JPEGTables",
    "Exif.Image.YCbCrSubSampling", "Exif.Image.YCbCrPositioning",
};

// Two filters in turn: the group must be one of four, then the full key must not be listed in
// `kNotCarried`. So "Exif.Image.Make" passes, "Exif.Image.Orientation" passes the group test but
// falls to the list, and a key of the "Thumbnail" group falls at the first test.
bool carried(const Exiv2::Exifdatum& datum)
{
    const std::string group = datum.groupName();
    if (group != "Image" && group != "Photo" && group != "GPSInfo" && group != "Iop")
        return false;  // thumbnails and maker layouts belong to the source
    const std::string key = datum.key();
    for (const std::string_view dropped : kNotCarried) {
        if (key == dropped)
            return false;
    }
    return true;
}

const auto* bytes(const QByteArray& data) { return reinterpret_cast<const Exiv2::byte*>(data.constData()); }

} // namespace

// TIFF's own value for pixels stored as they are.
constexpr long kUncompressedTIFF = 1;

// Filled once in `of` and held through a pointer to const from then on, so copies of a
// CarriedMetadata can share one instance.
struct CarriedMetadata::Fields {
    Exiv2::ExifData exif;
    Exiv2::IptcData iptc;
    bool compressedTIFF = false;
};

CarriedMetadata::CarriedMetadata() = default;
CarriedMetadata::~CarriedMetadata() = default;
CarriedMetadata::CarriedMetadata(const CarriedMetadata&) = default;
CarriedMetadata& CarriedMetadata::operator=(const CarriedMetadata&) = default;

CarriedMetadata CarriedMetadata::of(const QByteArray& content)
{
    CarriedMetadata metadata;
    if (content.isEmpty())
        return metadata;
    MetadataLibrary::prepare();
    try {
        // `release` hands the object from the library's auto_ptr to the unique_ptr, leaving one
        // owner that frees it on each way out, exceptions included.
        const std::unique_ptr<Exiv2::Image> image(
            Exiv2::ImageFactory::open(bytes(content), long(content.size())).release());
        if (!image.get())
            return metadata;
        image->readMetadata();
        auto fields = std::make_shared<Fields>();
        for (const Exiv2::Exifdatum& datum : image->exifData()) {
            if (carried(datum))
                fields->exif.add(datum);
        }
        fields->iptc = image->iptcData();
        // Looked up in the image's full Exif, because `carried` has already dropped this tag from
        // `fields->exif`. A tag value of 1 gives false, 5 gives true, and a TIFF without the tag
        // gives false.
        if (image->imageType() == Exiv2::ImageType::tiff) {
            const Exiv2::ExifData& all = image->exifData();
            const auto compression = all.findKey(Exiv2::ExifKey("Exif.Image.Compression"));
            fields->compressedTIFF = compression != all.end() && compression->toLong() != kUncompressedTIFF;
        }
        // Assigned last, so an exception part way leaves no half-filled notes. The flag alone is
        // enough to keep the fields, which is why `writtenInto` tests the two lists again.
        if (!fields->exif.empty() || !fields->iptc.empty() || fields->compressedTIFF)
            metadata.fields_ = std::move(fields);
    } catch (const Exiv2::AnyError&) {
        // A source whose notes cannot be read gives a copy without them.
    }
    return metadata;
}

bool CarriedMetadata::compressedTIFF() const { return fields_ && fields_->compressedTIFF; }

QByteArray CarriedMetadata::writtenInto(const QByteArray& encoded) const
{
    if (!fields_ || (fields_->exif.empty() && fields_->iptc.empty()) || encoded.isEmpty())
        return encoded;
    MetadataLibrary::prepare();
    try {
        const std::unique_ptr<Exiv2::Image> image(
            Exiv2::ImageFactory::open(bytes(encoded), long(encoded.size())).release());
        const int type = image->imageType();
        if (type != Exiv2::ImageType::jpeg && type != Exiv2::ImageType::png && type != Exiv2::ImageType::tiff)
            return encoded;
        // The encoder's own metadata is loaded before the write; its Exif and IPTC are then
        // replaced as a whole, not merged with the source's.
        image->readMetadata();
        image->setExifData(fields_->exif);
        image->setIptcData(fields_->iptc);
        image->writeMetadata();
        // The finished file lies in the image's own buffer, not in `encoded`, and has to be opened
        // before it can be read from the start.
        Exiv2::BasicIo& io = image->io();
        if (io.open() != 0)
            return encoded;
        const Exiv2::DataBuf written = io.read(long(io.size()));
        io.close();
        // Copies the bytes, as `written` frees its buffer on return.
        return QByteArray(reinterpret_cast<const char*>(written.pData_), int(written.size_));
    } catch (const Exiv2::AnyError&) {
        return encoded;
    }
}

} // namespace tarnwick::Compressor

#pragma GCC diagnostic pop
