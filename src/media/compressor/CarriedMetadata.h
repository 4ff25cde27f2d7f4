#pragma once

#include <QByteArray>

#include <memory>

namespace tarnwick::Compressor {

// The notes of a source picture that a lighter copy keeps: its Exif
// without the pixel sizes, its GPS and IPTC, and its TIFF tags without
// orientation, compression, colour model and resolution (the copy is
// upright and states its own). Any thread; cheap to copy.
class CarriedMetadata {
public:
    CarriedMetadata();
    ~CarriedMetadata();
    CarriedMetadata(const CarriedMetadata&);
    CarriedMetadata& operator=(const CarriedMetadata&);

    // The notes of the picture file `content`; none for data no reader
    // knows or that holds none.
    static CarriedMetadata of(const QByteArray& content);

    // Whether the source is a TIFF stored compressed (any scheme but
    // none), so that a lossless re-save is compressed too.
    bool compressedTIFF() const;

    // `encoded` (a JPEG, PNG or TIFF file) with these notes written in.
    // Data of a kind that holds no such notes comes back as it is, and so
    // does data the writer fails on: a copy without its notes is still the
    // lighter picture asked for.
    QByteArray writtenInto(const QByteArray& encoded) const;

private:
    struct Fields;
    std::shared_ptr<const Fields> fields_;
};

} // namespace tarnwick::Compressor
