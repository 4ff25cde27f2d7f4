/*
 * Checks the folder that holds converted scenes: how a source file's state becomes a key, where
 * the entry for that key lies, which entries pruning removes, and how a new entry gets into place.
 * An entry is a folder named by its key. It is filled in a separate Staging folder and takes over
 * the entry's name only through place(), so a conversion that stops halfway leaves the entry as it
 * was.
 */
#include "media/scene/SceneCache.h"

#include "SceneFixture.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::SceneConverter {
namespace {

class SceneCacheTest : public test::TempHomeTest {};

// Works the key out independently: the first 24 hex digits, which are 12 bytes, of the SHA-256 of
// the text.
QString expectedKey(const QByteArray& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(24));
}

void setModified(const QString& path, time_t seconds, long nanoseconds)
{
    // UTIME_OMIT leaves the access time alone, so only the modification time changes.
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(path).constData(), times, 0), 0);
}

TEST_F(SceneCacheTest, TheKeyIsMadeOfPathSizeAndModificationTime)
{
    const QString whole = temp.file(u"whole.blend"_s, "12345");
    setModified(whole, 1'700'000'000, 0);
    const QString half = temp.file(u"half.blend"_s, "123");
    setModified(half, 1'700'000'000, 500'000'000);
    const QString missing = temp / u"missing.blend"_s;
    // A lone E9 byte isn't valid UTF-8. The key has to be made from the path's own bytes, because
    // a detour through text could change them.
    const QByteArray odd = nativePath(temp.path()) + "/caf\xe9.blend";
    QFile file;
    // The file is created through the native call to keep the odd byte in its name.
    // AutoCloseHandle passes the descriptor on, so close() below releases it.
    ASSERT_TRUE(file.open(::open(odd.constData(), O_CREAT | O_WRONLY, 0644), QIODevice::WriteOnly,
                          QFile::AutoCloseHandle));
    file.close();
    setModified(pathText(odd), 86'400, 250'000'000);

    EXPECT_EQ(cacheKey(fileURL(whole)), expectedKey(nativePath(whole) + "|5|1700000000.0"));
    // The time is written as decimal seconds, with .0 for whole ones; half a second, 500,000,000
    // ns, becomes .5. A missing file counts as size 0 and time 0.0 instead of failing.
    EXPECT_EQ(cacheKey(fileURL(half)), expectedKey(nativePath(half) + "|3|1700000000.5"));
    EXPECT_EQ(cacheKey(fileURL(missing)), expectedKey(nativePath(missing) + "|0|0.0"));
    EXPECT_EQ(cacheKey(fileURL(odd)), expectedKey(odd + "|0|86400.25"));
    EXPECT_EQ(cacheKey(fileURL(whole)).size(), 24);

    // Saving again makes a new version.
    const QString before = cacheKey(fileURL(whole));
    setModified(whole, 1'700'000'001, 0);
    EXPECT_NE(cacheKey(fileURL(whole)), before);
}

TEST_F(SceneCacheTest, TheRootLiesInTheUsersCacheFolder)
{
    EXPECT_EQ(cacheRoot(), home.path() + u"/.cache/io.local.moorcrest/ScenePreviews"_s);
    const QUrl scene = fileURL(temp / u"s.blend"_s);
    // The tool sets only the file name inside the entry; both paths share the folder named by the
    // key.
    EXPECT_EQ(localPath(cacheURL(scene, Tool::blender)), cacheRoot() + u'/' + cacheKey(scene) + u"/scene.glb"_s);
    EXPECT_EQ(localPath(cacheURL(scene, Tool::cinema4D)), cacheRoot() + u'/' + cacheKey(scene) + u"/scene.obj"_s);
    // Asking for paths must not create anything on disk.
    EXPECT_FALSE(QFile::exists(cacheRoot()));
}

TEST_F(SceneCacheTest, PruningGoesByTheLaterOfAccessAndModification)
{
    const struct {
        const char* name;
        bool folder;
        double accessed, modified;  // days ago
        bool kept;
    } cases[] = {
        {"both old", true, 31, 40, false},
        {"touched by a hit", true, 90, 2, true},
        {"read lately", true, 2, 90, true},
        {"fresh", true, 0, 0, true},
        {"an old plain file", false, 90, 90, true},
    };
    for (const auto& c : cases) {
        const QString path = cacheRoot() + u'/' + QString::fromUtf8(c.name);
        if (c.folder) {
            QDir().mkpath(path + u"/inner"_s);
            QFile(path + u"/inner/model.glb"_s).open(QIODevice::WriteOnly);
        } else {
            QDir().mkpath(cacheRoot());
            QFile(path).open(QIODevice::WriteOnly);
        }
        // Has to come last: making the inner folder gives the entry a new modification time, which
        // would undo the ageing.
        test::SceneAppsTest::age(path, c.accessed * test::kDays, c.modified * test::kDays);
    }
    // A link to a folder elsewhere is no folder of the cache: never followed.
    const QString outside = temp.folder(u"outside"_s);
    temp.file(u"outside/keep.txt"_s);
    ASSERT_TRUE(QFile::link(outside, cacheRoot() + u"/link"_s));

    pruneCache(kCacheAge);
    for (const auto& c : cases)
        EXPECT_EQ(QFile::exists(cacheRoot() + u'/' + QString::fromUtf8(c.name)), c.kept) << c.name;
    EXPECT_TRUE(QFile::exists(outside + u"/keep.txt"_s));
}

TEST_F(SceneCacheTest, AStagingFolderReplacesTheEntryOnlyWhenPlaced)
{
    const QString entry = cacheRoot() + u"/abc"_s;
    {
        Staging staging(u"abc"_s);
        ASSERT_FALSE(staging.path().isEmpty());
        EXPECT_TRUE(staging.path().startsWith(cacheRoot() + u"/abc.part-"_s));
        QFile(staging.file(u"old.txt"_s)).open(QIODevice::WriteOnly);
        // place() returns 0 on success.
        EXPECT_EQ(staging.place(), 0);
    }
    EXPECT_TRUE(QFile::exists(entry + u"/old.txt"_s));
    {
        Staging staging(u"abc"_s);
        QFile(staging.file(u"new.txt"_s)).open(QIODevice::WriteOnly);
        // A second staging folder for the same key gets a path of its own, so two conversions
        // don't write into each other. It isn't placed and is gone after the block, as the last
        // check shows.
        Staging unplaced(u"abc"_s);
        QFile(unplaced.file(u"other.txt"_s)).open(QIODevice::WriteOnly);
        EXPECT_NE(staging.path(), unplaced.path());
        EXPECT_EQ(staging.place(), 0);
    }
    EXPECT_TRUE(QFile::exists(entry + u"/new.txt"_s));
    // Placing swaps the whole folder and doesn't merge, so files of the earlier version don't
    // linger.
    EXPECT_FALSE(QFile::exists(entry + u"/old.txt"_s));
    EXPECT_EQ(QDir(cacheRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"abc"_s});
}

} // namespace
} // namespace tarnwick::SceneConverter
