#include "platform/files/PathSet.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// Paths the filter finds hardest: the same last bytes behind different
// heads, every length around its eight- and sixteen-byte loads, bytes that
// are not UTF-8, and the empty path.
TEST(PathSetTest, AnswersAsASetOfTheSameBytesWouldForPathsThatShareTheirEnds)
{
    const QList<QByteArray> members{
        "",           "/",           "/a",          "/b/c.txt",    "/b/cd.txt",    "/x/0123456.txt",
        "/y/0123456.txt",            "/m/n/caf\xE9 #1?.txt",      "/m/o/caf\xE9 #1?.txt",
        "/deep/folder/name/100% sure.txt",          "a/12345678",  "b/123456789abcdef0",
    };
    const QList<QByteArray> outsiders{
        "//",        "/A",          "/b/c.tx",     "/c/c.txt",     "/z/0123456.txt", "/m/p/caf\xE9 #1?.txt",
        "/m/n/caf\xC3\xA9 #1?.txt", "/deep/folder/nam/100% sure.txt", "c/12345678",  "c/123456789abcdef0",
        "123456789abcdef0",         QByteArray("/b/c.txt\0", 9),
    };
    // Only every other member in the set: the rest are outsiders that share
    // the set's ends.
    QSet<QByteArray> kept;
    for (qsizetype index = 0; index < members.size(); index += 2)
        kept.insert(members[index]);
    const PathSet set(kept);
    EXPECT_EQ(set.size(), kept.size());
    for (const QByteArray& path : members + outsiders)
        EXPECT_EQ(set.contains(path), kept.contains(path)) << path.toPercentEncoding().toStdString();
}

TEST(PathSetTest, AnEmptySetHoldsNothingNotEvenTheEmptyPath)
{
    const PathSet empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.contains(QByteArray()));
    EXPECT_FALSE(empty.contains("/a"));
    EXPECT_FALSE(PathSet(QSet<QByteArray>{}).contains(""));
}

// Seeded random paths over a few folders and names, so that many share
// their lengths and last bytes, in sets small and large (a large one
// outgrows the filter's least size).
TEST(PathSetTest, SeededRandomPathsAreFoundExactlyAsBySet)
{
    QRandomGenerator random(2027);
    const QList<QByteArray> folders{"/home/u/Documents/", "/home/u/Documents/old/", "/mnt/d\xFF/", "/", "rel/"};
    const QList<QByteArray> names{"a.txt", "invoice 2024.pdf", "caf\xE9.md", "%41.txt", "#?", "x", "notes-0001.txt"};
    const auto randomPath = [&] {
        QByteArray path = folders[random.bounded(int(folders.size()))];
        for (int part = random.bounded(3); part > 0; --part)
            path += QByteArray::number(random.bounded(40)) + '/';
        return path + names[random.bounded(int(names.size()))];
    };
    for (const int members : {1, 10, 100, 3000}) {
        QSet<QByteArray> kept;
        while (kept.size() < members)
            kept.insert(randomPath());
        const PathSet set(kept);
        for (int asked = 0; asked < 20000; ++asked) {
            const QByteArray path = randomPath();
            ASSERT_EQ(set.contains(path), kept.contains(path)) << members << ' ' << path.toStdString();
        }
        for (const QByteArray& path : kept)
            ASSERT_TRUE(set.contains(path)) << path.toStdString();
    }
}

} // namespace
} // namespace tarnwick
