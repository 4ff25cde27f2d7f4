#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarnwick {

// What a picture's EXIF data says of when and how it was taken, read with
// libexif from JPEG files (and bare EXIF blocks); other files give nothing.
// Blocking; any thread.
struct ExifFacts {
    std::optional<QString> dateTimeOriginal;  // as written: "2019:07:14 18:30:00"
    std::optional<int> orientation;           // 1 to 8; 5 and above turn the picture a quarter

    // The facts of the file at native `path` (NativePath.h).
    static ExifFacts read(const QByteArray& path);
};

} // namespace tarnwick
