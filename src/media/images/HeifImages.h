#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

// HEIC and AVIF pictures through libheif, which Qt's image plugins do not
// read or write. Any thread; each call has its own libheif context.
namespace tarnwick::HeifImages {

enum class Codec { hevc, av1 };

// The primary picture of HEIF data (HEIC or AVIF), upright, 8 bits per
// component with straight alpha where it has any; none when libheif cannot
// read it.
std::optional<QImage> decode(const QByteArray& data);

// The upright size of the primary picture of the HEIF file at native
// `path`, read from its boxes without decoding; none when libheif cannot
// read it.
std::optional<QSize> uprightSize(const QByteArray& path);

// What the file lists show of a HEIF file's primary picture, read from its
// boxes without decoding: the upright size, the bits per sample (none when
// the file does not say), whether it has alpha and its embedded ICC profile
// (empty without one), its Exif block from the TIFF header on (empty
// without one, or past 4 MiB) and the number of top-level pictures.
struct Facts {
    QSize size;
    std::optional<int> bitDepth;
    bool hasAlpha = false;
    QByteArray iccProfile;
    QByteArray exif;
    int pictures = 1;
};
// None when libheif cannot read the file at native `path`, or its picture
// has no size.
std::optional<Facts> facts(const QByteArray& path);

// How many top-level pictures HEIF data holds (a burst holds several);
// none when libheif cannot read it.
std::optional<int> topLevelCount(const QByteArray& data);

// Whether this machine's libheif has an encoder for the codec.
bool canEncode(Codec codec);

// The picture as a HEIF file of the codec at `quality` (0…100); none when
// this machine's libheif has no encoder for the codec or the encoder fails.
std::optional<QByteArray> encode(const QImage& picture, Codec codec, int quality);

} // namespace tarnwick::HeifImages
