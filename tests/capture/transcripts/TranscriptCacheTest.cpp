/*
 * Checks how a media file's identity becomes the name of a private transcript file, and what is
 * accepted when that file is read again. The key is path, size and modification time run together;
 * its SHA-256 names the JSON file inside a folder the caller passes in. The tests work in a
 * temporary folder and pin modification times by hand, because the time is part of the hash and
 * would otherwise differ on each run. Modes and leftovers are read from the disk itself, not from
 * what the save reports.
 */
#include "capture/transcripts/TranscriptCache.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace tarnwick {
namespace {

using ClipFinder::Segment;

QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }

// Masks off the file type and keeps the twelve mode bits. A path that cannot be read gives 0, so a
// missing file fails a comparison with 0700 or 0600.
mode_t permissions(const QString& path)
{
    struct stat entry {};
    return ::stat(nativePath(path).constData(), &entry) == 0 ? entry.st_mode & 07777 : 0;
}

// Sets access and modification time together, to a whole second. The ASSERT leaves just this
// helper when it fails; the calling test goes on.
void setModified(const QString& path, time_t seconds)
{
    const utimbuf times{seconds, seconds};
    ASSERT_EQ(::utime(nativePath(path).constData(), &times), 0);
}

// The time is written as the shortest text that reads back, whole seconds
// with ".0", right after the size.
TEST(TranscriptCacheTest, TheKeyIsPathSizeAndShortestTime)
{
    // The three parts have no separator: "/m/a.mov", "1234" and "1700000000.0" simply follow each
    // other. Changing this text renames the cache of each file already transcribed.
    EXPECT_EQ(ClipFinder::cacheKey("/m/a.mov", 1234, 1700000000), "/m/a.mov12341700000000.0");
    EXPECT_EQ(ClipFinder::cacheKey("/m/a.mov", 0, 1700000000.25), "/m/a.mov01700000000.25");
    EXPECT_EQ(ClipFinder::cacheKey("/m/a.mov", 7, 0.1), "/m/a.mov70.1");
    EXPECT_EQ(ClipFinder::cacheKey("/m/a.mov", 0, 0), "/m/a.mov00.0");
}

TEST(TranscriptCacheTest, TheNameIsTheHashOfTheFilesKey)
{
    test::TempFolder temp;
    const QString media = temp.file(QStringLiteral("talk.mov"), QByteArray(100, 'x'));
    setModified(media, 1700000000);
    const QUrl folder = url(temp / QStringLiteral("transcripts"));
    const QUrl cache = ClipFinder::cacheURL(url(media), folder);
    // The file holds 100 bytes, so "100" and "1700000000.0" follow the path. The hash runs over
    // the native bytes of the path, not over its URL.
    const QByteArray digest =
        QCryptographicHash::hash(nativePath(media) + "1001700000000.0", QCryptographicHash::Sha256).toHex();
    // The first 24 hex digits are 96 bits of the digest.
    EXPECT_EQ(cache, url(folder.toLocalFile() + "/" + QString::fromLatin1(digest.left(24)) + ".json"));
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{24}\\.json$").match(cache.fileName()).hasMatch());
    // Named only: nothing is made.
    EXPECT_FALSE(QFileInfo::exists(folder.toLocalFile()));
}

TEST(TranscriptCacheTest, AnotherTimeNameOrFolderGivesAnotherName)
{
    test::TempFolder temp;
    const QString media = temp.file(QStringLiteral("talk.mov"), "same content");
    // Equal file name, size and time leave the folder as the sole difference, which shows that the
    // whole path is hashed.
    const QString twin = temp.file(QStringLiteral("other/talk.mov"), "same content");
    setModified(media, 1700000000);
    setModified(twin, 1700000000);
    const QUrl folder = url(temp / QStringLiteral("transcripts"));
    const QUrl before = ClipFinder::cacheURL(url(media), folder);
    EXPECT_EQ(ClipFinder::cacheURL(url(media), folder), before);
    EXPECT_NE(ClipFinder::cacheURL(url(twin), folder).fileName(), before.fileName());
    // Whole URLs are compared here: the target folder is no part of the key, so it changes where
    // the cache lies and not its file name.
    EXPECT_NE(ClipFinder::cacheURL(url(media), url(temp / QStringLiteral("elsewhere"))), before);
    // One second more with the size unchanged, so the time alone must change the name.
    setModified(media, 1700000001);
    EXPECT_NE(ClipFinder::cacheURL(url(media), folder).fileName(), before.fileName());
    // A file that is not there still gets a name, of size and time 0.
    const QUrl gone = ClipFinder::cacheURL(url(temp / QStringLiteral("gone.mov")), folder);
    const QByteArray digest = QCryptographicHash::hash(nativePath(temp / QStringLiteral("gone.mov")) + "00.0",
                                                       QCryptographicHash::Sha256)
                                  .toHex();
    EXPECT_EQ(gone.fileName(), QString::fromLatin1(digest.left(24)) + ".json");
}

// Transcripts of calls are private: the folder is made 0700 with its
// parents, the file 0600, and read back as it was written.
TEST(TranscriptCacheTest, ASavedTranscriptIsPrivateAndReadsBack)
{
    test::TempFolder temp;
    // None of the three levels exists yet, so the save has to make them all.
    const QString folder = temp / QStringLiteral("data/Tarnwick/transcripts");
    const QUrl file = url(folder + "/0123456789abcdef01234567.json");
    // Cyrillic, a dash and quotation marks go through JSON escaping and UTF-8 and must come back
    // equal.
    const std::vector<Segment> segments{{0, 1.5, "Hello."}, {2.25, 4, "Второй — \"quoted\"."}};
    ClipFinder::saveCache(segments, file);
    EXPECT_EQ(permissions(folder), 0700u);
    EXPECT_EQ(permissions(file.toLocalFile()), 0600u);
    EXPECT_EQ(ClipFinder::readCache(file), segments);
    // Saved again: replaced whole, still private, nothing left beside it.
    const std::vector<Segment> again{{1, 2, "Only."}};
    ClipFinder::saveCache(again, file);
    EXPECT_EQ(ClipFinder::readCache(file), again);
    EXPECT_EQ(permissions(file.toLocalFile()), 0600u);
    // Hidden files are listed too, so a dot-named temporary file left by the replacement would be
    // counted.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(TranscriptCacheTest, AnEmptyTranscriptIsNeverWritten)
{
    test::TempFolder temp;
    const QString folder = temp / QStringLiteral("transcripts");
    ClipFinder::saveCache({}, url(folder + "/0123456789abcdef01234567.json"));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(TranscriptCacheTest, AnExistingFolderIsMadePrivate)
{
    test::TempFolder temp;
    const QString folder = temp.folder(QStringLiteral("transcripts"));
    // An explicit chmod, as the mode of a new folder depends on the umask of whoever runs the
    // test.
    ASSERT_EQ(::chmod(nativePath(folder).constData(), 0755), 0);
    ClipFinder::saveCache({{0, 1, "x"}}, url(folder + "/a.json"));
    EXPECT_EQ(permissions(folder), 0700u);
    EXPECT_TRUE(ClipFinder::readCache(url(folder + "/a.json")));
}

TEST(TranscriptCacheTest, WhatDoesNotReadAsSegmentsIsNoCache)
{
    test::TempFolder temp;
    struct Case {
        const char* name;
        QByteArray content;
    };
    // An empty list counts as no cache, in line with the save that refuses to write one. In the
    // last case a single segment without its start rejects the whole file, though the first one
    // reads well.
    for (const Case& c : {Case{"empty", "[]"}, Case{"object", "{\"start\":0}"}, Case{"broken", "[{\"start\":"},
                          Case{"noText", "[{\"start\":0,\"end\":1}]"},
                          Case{"textNumber", "[{\"start\":0,\"end\":1,\"text\":5}]"},
                          Case{"oneBad", "[{\"start\":0,\"end\":1,\"text\":\"a\"},{\"end\":2,\"text\":\"b\"}]"}}) {
        const QString path = temp.file(QString::fromLatin1(c.name) + ".json", c.content);
        EXPECT_FALSE(ClipFinder::readCache(url(path))) << c.name;
    }
    EXPECT_FALSE(ClipFinder::readCache(url(temp / QStringLiteral("missing.json"))));
    // A named pipe is not waited on.
    const QString pipe = temp / QStringLiteral("pipe.json");
    // Opening a pipe for reading normally blocks until a writer appears, so a reader that did not
    // look at the file type first would hang the test here.
    ASSERT_EQ(::mkfifo(nativePath(pipe).constData(), 0600), 0);
    EXPECT_FALSE(ClipFinder::readCache(url(pipe)));
}

} // namespace
} // namespace tarnwick
