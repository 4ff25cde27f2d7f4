/*
 * Checks that links are dropped from a list of file URLs, that empty strings are dropped from a
 * list of texts, and that URLs are sorted by path. The link test needs real files and links in a
 * temporary folder; the text and sorting tests work on values alone.
 */
#include "agent/preview/PathOrder.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class PathOrderTest : public test::TempFolderTest {};

TEST_F(PathOrderTest, LinksToFoldersAndDanglingLinksGoAMissingFileStays)
{
    const QUrl file = fileURL(temp.file(u"a.txt"_s));
    const QUrl folder = fileURL(temp.folder(u"Renders"_s));
    const QUrl folderLink = fileURL(temp / u"Renders link"_s);
    const QUrl fileLink = fileURL(temp / u"a link.txt"_s);
    const QUrl dangling = fileURL(temp / u"gone link"_s);
    const QUrl missing = fileURL(temp / u"missing.txt"_s);
    ASSERT_TRUE(QFile::link(temp / u"Renders"_s, localPath(folderLink)));
    ASSERT_TRUE(QFile::link(temp / u"a.txt"_s, localPath(fileLink)));
    ASSERT_TRUE(QFile::link(temp / u"nothing here"_s, localPath(dangling)));
    // The link to a file goes as well as the other two, and the rest keep their order. Nothing
    // stands at the missing path, so it is not a link and stays.
    EXPECT_EQ(nonLinks({file, folderLink, folder, fileLink, dangling, missing}), (QList<QUrl>{file, folder, missing}));
}

TEST(PathOrderTextTest, EmptyTextsGoABlankStays)
{
    EXPECT_EQ(nonEmptyStrings({u""_s, u" "_s, u"red car"_s, u""_s}), (QStringList{u" "_s, u"red car"_s}));
    EXPECT_TRUE(nonEmptyStrings({u""_s}).isEmpty());
}

TEST(PathOrderTextTest, PathsSortByCodePointOfTheirComposedForm)
{
    const auto url = [](const QString& path) { return fileURL(path); };
    // Compared by UTF-16 unit, U+1F600 would begin with 0xD83D and come before 0xFF01. Left
    // uncomposed, the accented letter would begin with e, 0x65, and come before f, 0x66; composed
    // it is 0xE9.
    const struct {
        QList<QUrl> given;
        QList<QUrl> sorted;
    } cases[] = {
        // Upper case first, and no numeric order.
        {{url(u"/a/a"_s), url(u"/a/B"_s)}, {url(u"/a/B"_s), url(u"/a/a"_s)}},
        {{url(u"/a/file2"_s), url(u"/a/file10"_s)}, {url(u"/a/file10"_s), url(u"/a/file2"_s)}},
        // A character beyond the basic plane comes after U+FF01, whatever
        // its UTF-16 units are.
        {{url(u"/a/\U0001F600"_s), url(u"/a/\uFF01"_s)}, {url(u"/a/\uFF01"_s), url(u"/a/\U0001F600"_s)}},
        // "é" written with a combining accent sorts as the composed letter,
        // after "f".
        {{url(u"/a/e\u0301"_s), url(u"/a/f"_s)}, {url(u"/a/f"_s), url(u"/a/e\u0301"_s)}},
    };
    for (const auto& c : cases) {
        // The case is const and sortByPath works in place, so it gets a copy.
        QList<QUrl> urls = c.given;
        sortByPath(urls);
        EXPECT_EQ(urls, c.sorted);
        EXPECT_EQ(sortedByPath(c.given), c.sorted);
    }
}

} // namespace
} // namespace tarnwick::Agent
