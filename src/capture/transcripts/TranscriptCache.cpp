/*
 * Keeps finished transcripts as JSON files that only their owner can read. cacheURL derives a file
 * name from the media's path, size and modification time, saveCache writes the segments there and
 * readCache brings them back. A changed media file gets another name, so its old entry is simply
 * no longer found. Failures are quiet on both sides: saving gives up, reading answers none.
 */
#include "capture/transcripts/TranscriptCache.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/store/AppFolders.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::ClipFinder {

namespace {

constexpr qsizetype kKeptDigits = 24;
// Far above any transcript: ten hours of speech is a few megabytes.
constexpr qint64 kMostBytes = qint64(64) << 20;

// The shortest decimal text that reads back as `value`, never with an
// exponent, and ".0" after a whole number, as the cache names have always
// been made.
QByteArray shortestText(double value)
{
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    // Fixed notation can outgrow the 64 characters: 1e300 needs 301 digits, fails here and becomes
    // "0.0".
    if (written.ec != std::errc())
        return "0.0";
    QByteArray shortest(text, qsizetype(written.ptr - text));
    // 1700000000 becomes "1700000000.0", while 1700000000.5 already has its point and stays as it
    // is.
    if (std::isfinite(value) && shortest.indexOf('.') < 0)
        shortest += ".0";
    return shortest;
}

// The transcript folder itself private, whatever made it.
bool makePrivateFolder(const QByteArray& folder)
{
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash > 0 && makeFolders(folder.left(slash)) != 0)
        return false;
    // A folder that exists already is accepted here and examined below.
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat entry {};
    // lstat does not follow links, so a symbolic link in the folder's place is refused, as is a
    // folder owned by another user.
    if (::lstat(folder.constData(), &entry) != 0 || !S_ISDIR(entry.st_mode) || entry.st_uid != ::geteuid())
        return false;
    // An existing folder with wider rights, such as 0755, is narrowed to 0700.
    return (entry.st_mode & 07777) == 0700 || ::chmod(folder.constData(), 0700) == 0;
}

} // namespace

QUrl cacheFolder() { return QUrl::fromLocalFile(AppFolders::applicationDataPath() + u"/transcripts"_s); }

QByteArray cacheKey(const QByteArray& path, qint64 size, double modified)
{
    // Joined without separators: "/a/b.mp4", 10 and 1.5 give "/a/b.mp4101.5". Any change to this
    // layout renames every entry, and transcripts already stored would not be found again.
    return path + QByteArray::number(size) + shortestText(modified);
}

QUrl cacheURL(const QUrl& media, const QUrl& folder)
{
    const QByteArray path = nativePath(media);
    struct stat entry {};
    qint64 size = 0;
    double modified = 0;
    if (::stat(path.constData(), &entry) == 0) {
        size = qint64(entry.st_size);
        modified = double(entry.st_mtim.tv_sec) + double(entry.st_mtim.tv_nsec) / 1e9;
    }
    const QByteArray digest =
        QCryptographicHash::hash(cacheKey(path, size, modified), QCryptographicHash::Sha256).toHex();
    return fileURL(nativePath(folder) + '/' + digest.left(kKeptDigits) + ".json");
}

void saveCache(const std::vector<Segment>& segments, const QUrl& file)
{
    if (segments.empty())
        return;
    const QByteArray path = nativePath(file);
    const qsizetype slash = path.lastIndexOf('/');
    // Refuses a path without a folder part and one directly under the root.
    if (slash <= 0 || !makePrivateFolder(path.left(slash)))
        return;
    QJsonArray list;
    for (const Segment& segment : segments)
        list.append(QJsonObject{{u"start"_s, segment.start}, {u"end"_s, segment.end}, {u"text"_s, segment.text}});
    QSaveFile saved(pathText(path));
    if (!saved.open(QIODevice::WriteOnly))
        return;
    // The mode is set while the temporary file is still empty, so no text is ever written under
    // wider rights. The target is replaced only by commit.
    if (::fchmod(saved.handle(), 0600) != 0) {
        saved.cancelWriting();
        return;
    }
    (void)saved.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
    (void)saved.commit();
}

std::optional<std::vector<Segment>> readCache(const QUrl& file)
{
    const WholeFile read = readWholeFile(nativePath(file), kMostBytes);
    if (read.error != 0)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(read.content);
    if (!document.isArray())
        return std::nullopt;
    std::vector<Segment> segments;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        const QJsonValue start = object.value(u"start"_s);
        const QJsonValue end = object.value(u"end"_s);
        const QJsonValue text = object.value(u"text"_s);
        // An array item that is not an object turns into an empty one, whose missing values fail
        // here too.
        if (!start.isDouble() || !end.isDouble() || !text.isString())
            return std::nullopt;
        segments.push_back({start.toDouble(), end.toDouble(), text.toString()});
    }
    // An empty array counts as no cache, matching saveCache, which never writes one.
    if (segments.empty())
        return std::nullopt;
    return segments;
}

} // namespace tarnwick::ClipFinder
