#pragma once

#include "platform/RawValues.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>

// What the disk-image sheet and actions share about Apple disk images: the
// four formats with their titles, conversion, and the mount points the
// disk-image tool reports after attaching an image. No Debian program
// writes these formats, so conversion refuses clearly instead.
namespace tarnwick::DiskImage {

// An image format; the raw value is the tool's code for it, and only the
// exact code names a format ("udsp" names none).
class Format : public RawValueMembers<Format> {
public:
    enum Value { compressed, readWrite, readOnly, sparse };

    static constexpr std::array<Value, 4> allCases{compressed, readWrite, readOnly, sparse};

    constexpr Format(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The localised title ("Compressed (read-only)").
    QString title() const;
    // The extension of an image converted to it, without its dot.
    QString fileExtension() const;

private:
    Value value_;
};

// Converting an image into another format. Never on Linux: throws
// Archive::ArchiveError::toolFailed saying that converting to the format
// isn't supported here, and writes nothing. Any thread.
QUrl convert(const QUrl& image, Format format);

// The mount points in the property-list output of an attach request: the
// "mount-point" text of each dictionary in the root dictionary's
// "system-entities" array, in order. Output of any other shape gives none.
// Never fails; any thread.
QStringList mountPoints(const QString& plist);

} // namespace tarnwick::DiskImage

namespace tarnwick {

template <>
struct RawValueTable<DiskImage::Format> {
    static constexpr std::array<RawValue<DiskImage::Format>, 4> entries{{
        {DiskImage::Format::compressed, "UDZO"},
        {DiskImage::Format::readWrite, "UDRW"},
        {DiskImage::Format::readOnly, "UDRO"},
        {DiskImage::Format::sparse, "UDSP"},
    }};
};

} // namespace tarnwick
