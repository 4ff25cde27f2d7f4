#include "platform/formats/PictureReadLimit.h"

#include <QImageReader>

#include <algorithm>

namespace tarnwick::PictureReadLimit {
namespace {

// Before main and before any thread reads a picture; a program that links
// no reader of this file never changes Qt's own default.
[[maybe_unused]] const bool kProcessLimitSet = [] {
    QImageReader::setAllocationLimit(kProcessMegabytes);
    return true;
}();

} // namespace

bool allows(QImageReader& reader, int megabytes)
{
    const QSize declared = reader.size();
    if (!declared.isValid())
        return true;
    qint64 pixels = qint64(declared.width()) * declared.height();
    // JPEG alone decodes at a reduced scale, at most twice the asked sides;
    // every other format of Qt's decodes the whole picture before scaling.
    if (const QSize scaled = reader.scaledSize(); scaled.isValid() && reader.format() == "jpeg")
        pixels = std::min(pixels, 4 * qint64(scaled.width()) * scaled.height());
    const QImage::Format format = reader.imageFormat();
    const int depth = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return pixels * std::max(depth, 1) / 8 <= qint64(megabytes) << 20;
}

} // namespace tarnwick::PictureReadLimit
