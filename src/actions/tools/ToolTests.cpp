/*
 * Maps each readiness test of the catalogue to a check on file URLs. passes() picks the check and
 * runs it through any(), which stops at the first URL that qualifies; isConvertible() is both one
 * of those checks and a question callers can ask about a single file.
 */
#include "actions/tools/ToolTests.h"

#include "checks/preflight/PreflightKind.h"
#include "core/files/ArchiveExtensions.h"
#include "core/listing/ImageSequence.h"
#include "core/recordings/MediaVideoCheck.h"
#include "fonts/convert/FontConvert.h"
#include "media/audio/AudioExtensions.h"
#include "media/compressor/CompressGroup.h"
#include "media/documents/DocumentConvert.h"
#include "media/images/ImageConvertFiles.h"
#include "media/models/ModelConvert.h"
#include "media/subtitles/SubtitleConvert.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::ToolTests {
namespace {

// Lower-cased so that "SHOT.EXR" and "shot.exr" are looked up alike in the extension sets.
QString extensionOf(const QUrl& url) { return pathExtension(url.fileName()).toLower(); }

// The image converter filters a list, so the URL goes in as a list of one and counts if it comes
// back.
bool isPicture(const QUrl& url) { return !ImageConvert::images({url}).isEmpty(); }

bool isFolderOnDisk(const QUrl& url)
{
    // No status, as for a path that does not exist, counts as not a folder.
    const std::optional<EntryStatus> status = targetStatus(nativePath(url));
    return status && status->isFolder();
}

template <typename Predicate>
bool any(const QList<QUrl>& urls, Predicate qualifies)
{
    return std::ranges::any_of(urls, qualifies);
}

} // namespace

bool isConvertible(const QUrl& url, const PlaceholderTest& isPlaceholder)
{
    const QString extension = extensionOf(url);
    // The first test that holds ends the chain, so a picture is never put to the later tests that
    // may read the file.
    return isPicture(url) || MediaConvert::isVideo(url, isPlaceholder)
           || MediaConvert::audioExtensions().contains(extension) || DocumentConvert::kind(url, isPlaceholder)
           || FontConvert::extensions().contains(extension) || SubtitleConvert::isSubtitle(url, isPlaceholder)
           || isModelFile(url);
}

bool passes(AllTools::Readiness test, const QList<QUrl>& urls, const PlaceholderTest& isPlaceholder,
            const FolderTest& isFolder)
{
    using T = AllTools::Readiness;
    switch (test) {
    case T::anyFile: return !urls.isEmpty();
    case T::comparePair:
    case T::recorderIdle: return false;
    case T::preflightSource:
        // Folders are looked at only when preflight can check none of the URLs itself. An empty
        // `isFolder` must not be called, since std::function would throw, so the disk test stands
        // in for it.
        return Preflight::anyCheckable(urls, isPlaceholder)
               || (isFolder ? any(urls, isFolder) : any(urls, isFolderOnDisk));
    case T::convertible: return any(urls, [&](const QUrl& url) { return isConvertible(url, isPlaceholder); });
    case T::compressible:
        return any(urls, [&](const QUrl& url) { return Compressor::group(url, isPlaceholder).has_value(); });
    case T::picture: return any(urls, isPicture);
    case T::video: return any(urls, [&](const QUrl& url) { return MediaConvert::isVideo(url, isPlaceholder); });
    case T::frameFile:
        return any(urls, [](const QUrl& url) { return ImageSequence::playableExtensions().contains(extensionOf(url)); });
    case T::archive:
        return any(urls, [](const QUrl& url) { return ArchiveEngines::isArchiveName(url.fileName()); });
    }
    // The switch has no default, so compilers can warn about a new Readiness value without a case.
    // Coming here is undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace tarnwick::ToolTests
