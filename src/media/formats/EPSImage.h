#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// The picture an Encapsulated PostScript file carries in picture form,
// read without interpreting any PostScript: an `%ImageData` raster, a
// `%%BeginPreview` bitmap, or the TIFF preview a DOS EPS header names, in
// that order. Pure functions over the file's bytes; any thread. The file is
// hostile input: every size it declares is checked against what the bytes
// can hold before anything is allocated for it.
namespace tarnwick::EPSImage {

// Pixels of a raster or preview: width × height words 0xAARRGGBB, row by
// row from the top, alpha always 0xFF.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The bytes of the TIFF preview exactly as stored, for the picture decoder.
struct TIFF {
    QByteArray bytes;
};

using Picture = std::variant<Bitmap, TIFF>;

// Why a file gives no picture. The message is the sentence shown.
class ReadError : public Error {
public:
    enum class Kind { unsupported, notEPS, vectorWithoutPreview };

    // "Unsupported EPS data: " + detail + ".".
    static ReadError unsupported(const QString& detail);
    static ReadError notEPS();
    static ReadError vectorWithoutPreview();

    Kind kind() const { return kind_; }
    // The detail of `unsupported`; empty for the others.
    const QString& detail() const { return detail_; }

private:
    ReadError(Kind kind, const QString& detail, const QString& message)
        : Error(message), kind_(kind), detail_(detail) {}

    Kind kind_;
    QString detail_;
};

// The `%ImageData:` comment: width, height, bits per component, colour mode
// (1 grey, 3 RGB, 4 CMYK: also the components per pixel), pad bytes after
// the components, block (1 = interleaved), encoding (1 binary, 2 hex,
// 3 ASCII85) and the token after which the data begins.
struct ImageDataHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t depth = 0;
    std::int64_t mode = 0;
    std::int64_t pad = 0;
    std::int64_t block = 0;
    std::int64_t encoding = 0;
    QByteArray token;

    // One comment line (without its line break); none when it does not
    // start "%ImageData:", has fewer than eight fields, or one of the first
    // seven is no decimal 64-bit integer.
    static std::optional<ImageDataHeader> parse(QByteArrayView line);

    bool operator==(const ImageDataHeader&) const = default;
};

// The byte ranges a DOS EPS binary header names (offset and length of the
// PostScript section and of the TIFF preview, from the first byte given),
// not checked against the data's length.
struct DosHeader {
    std::uint64_t postScriptStart = 0;
    std::uint64_t postScriptLength = 0;
    std::uint64_t tiffStart = 0;
    std::uint64_t tiffLength = 0;

    // The header at the start of `data`: at least 30 bytes beginning
    // C5 D0 D3 C6; none otherwise.
    static std::optional<DosHeader> parse(QByteArrayView data);
};

// The picture in the whole file's bytes. Throws ReadError.
Picture read(QByteArrayView data);

// The `%ImageData` raster of a PostScript section; none when the section has
// no usable header line, its size is out of range or the data token is
// missing. Throws `unsupported` for data it recognises but cannot convert,
// and "truncated image data" when the section cannot hold what the header
// declares — decided from the section's length before decoding.
std::optional<Bitmap> imageData(QByteArrayView section);

// The `%%BeginPreview` bitmap (1 or 8 bits of grey) of a PostScript section;
// none when there is none or it is malformed or short.
std::optional<Bitmap> previewBitmap(QByteArrayView section);

// Hexadecimal digits decoded two to a byte, other bytes skipped, up to
// `limit` bytes or a ">"; a lone last digit is dropped.
QByteArray hexBytes(QByteArrayView bytes, std::int64_t limit);

// ASCII85 decoded up to `limit` bytes or a "~", with "z" for four zero
// bytes at a group start and a short final group completed with "u".
QByteArray ascii85Bytes(QByteArrayView bytes, std::int64_t limit);

} // namespace tarnwick::EPSImage
