/*
 * Makes a resized copy of one picture beside its original. The format and extension are derived
 * from the source's name alone, so the copy's name can be worked out without opening the picture.
 * Writing goes in a fixed order: load, fit, redraw, find a free name, encode, create the file. A
 * failure in any step is thrown, and the source is only read.
 */
#include "agent/resize/ResizeCopies.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "media/compressor/Compressor.h"
#include "media/images/ImageConvert.h"
#include "platform/PosixError.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <limits>

namespace tarnwick::Agent {
namespace {

constexpr double kCopyQuality = 0.92;

bool isKept(ImageFormat format)
{
    switch (format) {
    case ImageFormat::jpeg: case ImageFormat::png: case ImageFormat::tiff: case ImageFormat::webp:
    case ImageFormat::heic: case ImageFormat::avif: case ImageFormat::bmp:
        return true;
    default:
        return false;
    }
}

QString withoutExtension(const QString& name)
{
    // The extra 1 removes the dot; a name without an extension has none to remove and is returned
    // whole.
    const QString ext = pathExtension(name);
    return ext.isEmpty() ? name : name.chopped(ext.size() + 1);
}

} // namespace

ResizeOutput resizeOutputFormat(const QUrl& source)
{
    const std::optional<ImageFormat> format = ImageFormat::fromURL(source);
    if (!format || !isKept(*format))
        return {ImageFormat::png, QStringLiteral("png")};
    const QString own = pathExtension(lastPathComponent(source));
    // The lookup ignores case, but the extension is returned as written, so the copy's name
    // matches its source.
    if (format->extensions().contains(own.toLower()))
        return {*format, own};
    return {*format, format->extensions().first()};
}

QUrl resizedURL(const QUrl& source, const ResizeSpec& spec)
{
    const QString name = withoutExtension(lastPathComponent(source)) + u' ' + spec.fileSuffix() + u'.'
        + resizeOutputFormat(source).extension;
    return fileURL(childPath(parentPath(source), name));
}

QUrl resizeImage(const QUrl& source, const ResizeSpec& spec)
{
    const ImageConvert::LoadedImage loaded = ImageConvert::loadImage(source);
    const ResizeSpec::Size size = spec.fittedSize(loaded.image.width(), loaded.image.height());
    // The fitted sides are checked before being narrowed to int; a side beyond that range is
    // reported as unreadable, like a failed redraw.
    const std::optional<QImage> scaled = size.width <= std::numeric_limits<int>::max()
            && size.height <= std::numeric_limits<int>::max()
        ? Compressor::redraw(loaded.image, int(size.width), int(size.height))
        : std::nullopt;
    if (!scaled)
        throw ImageConvert::ConvertError::unreadable(displayName(source));

    const ResizeOutput output = resizeOutputFormat(source);
    const QUrl wanted = resizedURL(source, spec);
    // The stem already holds the size suffix, so a taken "logo 512x512.png" leads to "logo 512x512
    // 2.png".
    const QString stem = withoutExtension(lastPathComponent(wanted));
    const QUrl destination = FileOps::firstFreeURL(
        wanted, 2, [&](qint64 number) { return stem + u' ' + QString::number(number) + u'.' + output.extension; });

    // Encoding comes before the file is created, so an encoder error leaves nothing on disk.
    const QByteArray data =
        ImageConvert::encode(*scaled, output.format, loaded.dpi, displayName(destination), kCopyQuality);
    if (const int error = createWholeFile(nativePath(destination), data))
        throw ImageConvert::ConvertError::writeFailed(displayName(destination), errorReason(error));
    return destination;
}

} // namespace tarnwick::Agent
