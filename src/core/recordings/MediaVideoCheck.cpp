/*
 * Decides from the extension whether a file is a video, and opens it only for "ts", a name that
 * alone does not settle the matter. The shorter overload derives the lower-cased extension and
 * passes it to the longer one, which does the test. A file that cannot be opened or is too short
 * counts as no transport stream.
 */
#include "core/recordings/MediaVideoCheck.h"

#include "platform/files/FileResources.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace tarnwick::MediaConvert {
namespace {

constexpr std::array<QLatin1StringView, 20> kVideoExtensions{
    QLatin1StringView("mov"),  QLatin1StringView("mp4"),  QLatin1StringView("m4v"),
    QLatin1StringView("mxf"),  QLatin1StringView("avi"),  QLatin1StringView("mkv"),
    QLatin1StringView("webm"), QLatin1StringView("mpg"),  QLatin1StringView("mpeg"),
    QLatin1StringView("mts"),  QLatin1StringView("m2ts"), QLatin1StringView("3gp"),
    QLatin1StringView("hevc"), QLatin1StringView("ts"),   QLatin1StringView("vob"),
    QLatin1StringView("dv"),   QLatin1StringView("mod"),  QLatin1StringView("tod"),
    QLatin1StringView("3g2"),  QLatin1StringView("m2v"),
};

constexpr qint64 kPacketSize = 188;
constexpr char kSyncByte = 0x47;

bool isTransportStream(const QUrl& url)
{
    QFile file;
    if (!openForReading(file, nativePath(url)))
        return false;
    // One byte more than a packet reaches the sync byte of the second one, at offset 188; a file
    // of exactly 188 bytes therefore fails the size test.
    const QByteArray start = file.read(kPacketSize + 1);
    return start.size() == kPacketSize + 1 && start.front() == kSyncByte
        && start.at(kPacketSize) == kSyncByte;
}

} // namespace

bool isVideo(const QUrl& url, const PlaceholderTest& isPlaceholder)
{
    return isVideo(url, pathExtension(url.fileName()).toLower(), isPlaceholder);
}

bool isVideo(const QUrl& url, const QString& lowerExtension, const PlaceholderTest& isPlaceholder)
{
    if (std::find(kVideoExtensions.cbegin(), kVideoExtensions.cend(), lowerExtension) == kVideoExtensions.cend())
        return false;
    // The order matters: other extensions pass without a read, and a placeholder passes before its
    // file would be opened. The namespace is spelled out because the parameter hides the function
    // of the same name.
    return lowerExtension != u"ts" || tarnwick::isPlaceholder(isPlaceholder, url) || isTransportStream(url);
}

} // namespace tarnwick::MediaConvert
