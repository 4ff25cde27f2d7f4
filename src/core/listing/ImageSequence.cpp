/*
 * Builds a frame sequence from one file's URL and turns it back into file URLs and a title. The
 * constructor splits the file's own name with parseFrameName, then runs the same split over its
 * neighbours' names and keeps the numbers that fit. Everything afterwards works from the stored
 * prefix, padding, extension and frames without touching the disk. Padding 0 marks a single
 * picture, and url and displayName branch on it.
 */
#include "core/listing/ImageSequence.h"

#include "core/files/FolderPaths.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"


#include <algorithm>
#include <limits>

namespace tarnwick {
namespace {

// The name without its extension, as pathExtension splits it.
QString baseName(QStringView fileName)
{
    const QString ext = pathExtension(fileName);
    // The extra 1 is the dot: "shot.exr" has 8 characters, less 3 and 1 leaves "shot".
    return (ext.isEmpty() ? fileName : fileName.first(fileName.size() - ext.size() - 1)).toString();
}

QString numberText(qint64 number, int padding)
{
    // The padding is a minimum width: 7 at padding 4 gives "0007", while 12345 stays whole.
    return QStringLiteral("%1").arg(number, padding, 10, QLatin1Char('0'));
}

QString withExtension(const QString& stem, const QString& ext)
{
    return ext.isEmpty() ? stem : stem + u'.' + ext;
}

QStringList candidateNames(const QUrl& folder, const std::optional<QList<QUrl>>& siblings)
{
    // Siblings that are given but empty still count as given, so the folder is not listed then.
    if (!siblings) {
        return directoryContents(localPath(folder)).names;
    }
    QStringList names;
    names.reserve(siblings->size());
    for (const QUrl& sibling : *siblings)
        names.append(lastPathComponent(sibling));
    return names;
}

} // namespace

std::optional<ImageSequence::FrameName> ImageSequence::parseFrameName(QStringView fileName)
{
    // The test below covers both a missing dot (-1) and a leading one (0), as in ".0001".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= 0)
        return std::nullopt;
    const QStringView stem = fileName.first(dot);

    // The run of numerals may hold any script's digits; only ASCII ones read
    // as a frame number.
    qsizetype runStart = stem.size();
    int characters = 0;
    // Walks back from the end of the stem. A surrogate pair is read as one code point and counts
    // as one character, so a digit outside the basic plane is not cut in half.
    while (runStart > 0) {
        qsizetype at = runStart - 1;
        char32_t c = stem[at].unicode();
        if (stem[at].isLowSurrogate() && at > 0 && stem[at - 1].isHighSurrogate()) {
            --at;
            c = QChar::surrogateToUcs4(stem[at], stem[at + 1]);
        }
        if (!QChar::isNumber(c))
            break;
        runStart = at;
        ++characters;
    }
    if (characters < 2)
        return std::nullopt;

    // A single numeral that is not an ASCII digit rejects the whole name instead of shortening the
    // run, and so does a number too big for 64 bits. "1001" builds up as 1, 10, 100, 1001.
    const QStringView run = stem.sliced(runStart);
    qint64 number = 0;
    for (const QChar digit : run) {
        const char16_t unit = digit.unicode();
        if (unit < u'0' || unit > u'9'
            || __builtin_mul_overflow(number, qint64(10), &number)
            || __builtin_add_overflow(number, qint64(unit - u'0'), &number))
            return std::nullopt;
    }
    // The prefix may be empty: "0001.exr" gives "", 1, 4, "exr".
    return FrameName{stem.first(runStart).toString(), number, characters,
                     fileName.sliced(dot + 1).toString()};
}

ImageSequence::ImageSequence(QUrl folder, QString prefix, int padding, QString ext,
                             QList<qint64> frames)
    : folder(std::move(folder)), prefix(std::move(prefix)), padding(padding), ext(std::move(ext)),
      frames(std::move(frames))
{
}

ImageSequence::ImageSequence(const QUrl& url, const std::optional<QList<QUrl>>& siblings)
    : folder(fileURL(parentPath(url)))
{
    const QString name = lastPathComponent(url);
    const std::optional<FrameName> own = parseFrameName(name);
    // Padding keeps its default of 0 here, and the neighbours are never looked at.
    if (!own) {
        prefix = baseName(name);
        ext = pathExtension(name);
        frames = {0};
        return;
    }
    prefix = own->prefix;
    padding = own->padding;
    ext = own->ext;

    const QString lowerExt = ext.toLower();
    for (const QString& candidate : candidateNames(folder, siblings)) {
        const std::optional<FrameName> frame = parseFrameName(candidate);
        // Padding must agree too: beside shot_0001.exr, shot_0002.EXR joins but shot_00003.exr
        // does not.
        if (frame && frame->prefix == prefix && frame->padding == padding
            && frame->ext.toLower() == lowerExt)
            frames.append(frame->number);
    }
    // Names differing only in the case of their extension give the same number twice. Sorting
    // comes first because unique drops only adjacent duplicates.
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    // Reached when the folder could not be listed or the siblings hold no match; it keeps frames
    // from ever being empty, which displayName relies on.
    if (frames.isEmpty())
        frames = {own->number};
}

QUrl ImageSequence::url(qint64 frame) const
{
    const QString stem = padding >= 1 ? prefix + numberText(frame, padding) : prefix;
    // A picture without an extension is named by its stem alone, not with a
    // dot added.
    const QString name = padding >= 1 ? stem + u'.' + ext : withExtension(stem, ext);
    const QString folderPath = localPath(folder);
    // The root folder's path already ends in a slash, and a second one must not be added.
    return fileURL(folderPath.endsWith(u'/') ? folderPath + name
                                                          : folderPath + u'/' + name);
}

QString ImageSequence::displayName() const
{
    if (padding < 1)
        return withExtension(prefix, ext);
    return prefix + u'[' + numberText(frames.first(), padding) + u'-'
        + numberText(frames.last(), padding) + QStringLiteral("].") + ext;
}

qint64 ImageSequence::missingCount() const
{
    return missingCount(frames);
}

qint64 ImageSequence::missingCount(const QList<qint64>& sortedFrames)
{
    if (sortedFrames.size() < 2)
        return 0;
    qint64 span = 0;
    // A negative first frame with a huge last one can exceed 64 bits; the span is then capped.
    if (__builtin_sub_overflow(sortedFrames.last(), sortedFrames.first(), &span))
        span = std::numeric_limits<qint64>::max();
    // Counts value changes rather than entries, so duplicates do no harm.
    qint64 distinct = 1;
    for (qsizetype at = 1; at < sortedFrames.size(); ++at)
        distinct += sortedFrames[at] != sortedFrames[at - 1];
    // Frames 1, 2, 5 have span 4 and 3 distinct numbers: 4 - 3 + 1 = 2 missing, namely 3 and 4.
    // Subtracting before adding keeps a capped span from overflowing.
    return std::max<qint64>(0, span - distinct + 1);
}

const QSet<QString>& ImageSequence::playableExtensions()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QSet<QString> extensions{
        QStringLiteral("exr"), QStringLiteral("sxr"),  QStringLiteral("png"),
        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("tif"),
        QStringLiteral("tiff"), QStringLiteral("hdr"), QStringLiteral("psd"),
        QStringLiteral("tga"), QStringLiteral("bmp"),  QStringLiteral("gif"),
        QStringLiteral("heic"), QStringLiteral("webp"), QStringLiteral("dpx"),
        QStringLiteral("cin"),
    };
    return extensions;
}

} // namespace tarnwick
