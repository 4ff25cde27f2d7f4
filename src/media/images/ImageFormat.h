#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QStringList>
#include <QUrl>

#include <array>
#include <optional>

namespace tarnwick {

// The picture formats a conversion can write, in the order they are looked
// up by extension and offered; stored by raw value.
class ImageFormat : public RawValueMembers<ImageFormat> {
public:
    enum Value { jpeg, png, tiff, psd, webp, heic, avif, bmp, ico, eps, gif, tga, jp2, icns, exr };

    static constexpr std::array<Value, 15> allCases{
        jpeg, png, tiff, psd, webp, heic, avif, bmp, ico, eps, gif, tga, jp2, icns, exr,
    };

    constexpr ImageFormat(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The format of a file by its extension, in any letter case; none for a
    // file without one or with an unknown one. Never reads the file.
    static std::optional<ImageFormat> fromURL(const QUrl& url);
    // The same for an extension without its dot, in any letter case.
    static std::optional<ImageFormat> fromExtension(QStringView extension);
    // Whether an encoder of the format takes a quality: JPEG, WebP, HEIC,
    // AVIF and JPEG 2000.
    bool hasQuality() const;
    // The one line the convert tool shows under a chosen target; none for
    // JPEG, PNG, TIFF, BMP and JPEG 2000. Not localised here.
    std::optional<QString> note() const;

    // The format's name as the tools show it: "JPEG", "WebP", "JPEG 2000".
    // Not localised.
    QString displayName() const;

    // The extensions of the format, lower case; the first is the one a
    // written file gets.
    QStringList extensions() const;

private:
    Value value_;
};

inline size_t qHash(ImageFormat value, size_t seed = 0)
{
    return ::qHash(int(ImageFormat::Value(value)), seed);
}

template <>
struct RawValueTable<ImageFormat> {
    static constexpr std::array<RawValue<ImageFormat>, 15> entries{{
        {ImageFormat::jpeg, "jpeg"},
        {ImageFormat::png, "png"},
        {ImageFormat::tiff, "tiff"},
        {ImageFormat::psd, "psd"},
        {ImageFormat::webp, "webp"},
        {ImageFormat::heic, "heic"},
        {ImageFormat::avif, "avif"},
        {ImageFormat::bmp, "bmp"},
        {ImageFormat::ico, "ico"},
        {ImageFormat::eps, "eps"},
        {ImageFormat::gif, "gif"},
        {ImageFormat::tga, "tga"},
        {ImageFormat::jp2, "jp2"},
        {ImageFormat::icns, "icns"},
        {ImageFormat::exr, "exr"},
    }};
};

} // namespace tarnwick
