/*
 * Checks which files count as duplicates, which one of a group is kept, and which names look like
 * copies or relatives of another. Files are written to a temporary folder and passed to the
 * grouping in mixed order; the first URL of a group is the keeper. Expected groups are compared as
 * lists, so the order within and between them is checked too.
 */
#include "files/relations/DuplicateGroups.h"
#include "files/relations/SimilarNames.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Relations {
namespace {

class DuplicateGroupsTest : public test::TempFolderTest {
protected:
    QUrl file(const QString& relative, const QByteArray& content) const
    {
        return fileURL(temp.file(relative, content));
    }
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }
};

// Fails the reads of one file: at its opening, or only from its second
// read on, after a first read went through.
class ReadFailure : public FileSystemFaults {
public:
    // `passing` is how many reads go through first: 0 fails the first one, 2 lets two pass and
    // fails from the third on.
    ReadFailure(QString path, int passing) : path_(std::move(path)), passing_(passing) {}

    int error(Call call, const QString& path) override
    {
        if (call != Call::read || path != path_)
            return 0;
        return reads_++ < passing_ ? 0 : EIO;
    }

private:
    QString path_;
    int passing_;
    std::atomic<int> reads_ = 0;
};

TEST_F(DuplicateGroupsTest, ACopyNamedTwinFollowsTheOriginal)
{
    const QUrl copy = file(u"report copy.pdf"_s, "same pages");
    const QUrl original = file(u"report.pdf"_s, "same pages");
    // Also 10 bytes long, so size alone cannot rule it out and it is compared too.
    const QUrl other = file(u"other.pdf"_s, "diff pages");
    QStringList lines;
    const auto groups = duplicateGroups({copy, other, original}, [&](const QString& line) { lines.append(line); });
    EXPECT_EQ(groups, (QList<QList<QUrl>>{{original, copy}}));
    EXPECT_EQ(lines, (QStringList{u"Comparing 1 of 3…"_s, u"Comparing 2 of 3…"_s, u"Comparing 3 of 3…"_s}));
}

TEST_F(DuplicateGroupsTest, CopyNamesCarryACopyWordOrATrailingNumber)
{
    // A copy word counts even inside a longer one, as in photocopy. A number counts at the end of
    // the name without its last extension, in brackets or after a space, so photo2 and photo 2.old
    // do not qualify.
    const struct {
        const char* name;
        bool copy;
    } table[] = {
        {"photo (1).jpg", true}, {"photo 2.jpg", true}, {"photocopy.pdf", true}, {"Kopie von Plan.pdf", true},
        {"копия.png", true},     {"photo.jpg", false},  {"photo2.jpg", false},   {"(1) photo.jpg", false},
        {"photo 2.old.jpg", false},
    };
    for (const auto& row : table)
        EXPECT_EQ(isCopyNamed(fileURL(u"/w/"_s + QString::fromUtf8(row.name))), row.copy) << row.name;
}

TEST_F(DuplicateGroupsTest, TheShallowerThenTheEarlierThenTheFirstPathStays)
{
    // As text the deeper path sorts first, a/b before a/z, so this shows that depth is weighed
    // before the path.
    const QUrl deep = file(u"a/b/x.jpg"_s, "pixels");
    const QUrl shallow = file(u"a/z.jpg"_s, "pixels");
    EXPECT_EQ(duplicateGroups({deep, shallow}, {}), (QList<QList<QUrl>>{{shallow, deep}}));

    const QUrl older = file(u"c/y.jpg"_s, "frames");
    // Keeps the two birth times apart. y.jpg has to win by age, since a.jpg comes first by path.
    QThread::msleep(20);
    const QUrl newer = file(u"c/a.jpg"_s, "frames");
    EXPECT_TRUE(keeperOrder(older, newer));
    EXPECT_FALSE(keeperOrder(newer, older));
    // No birth time to read: both count as the far future, so the path decides.
    const QUrl gone1 = url(u"d/b.jpg"_s);
    const QUrl gone2 = url(u"d/a.jpg"_s);
    EXPECT_TRUE(keeperOrder(gone2, gone1));
    EXPECT_FALSE(keeperOrder(gone1, gone2));
    // A missing date is later than any real one.
    EXPECT_TRUE(keeperOrder(newer, url(u"c/0.jpg"_s)));
}

TEST_F(DuplicateGroupsTest, EmptyAndCloudOnlyFilesAreNeverGrouped)
{
    const QUrl empty1 = file(u"e1.txt"_s, "");
    const QUrl empty2 = file(u"e2.txt"_s, "");
    const QUrl cloud1 = file(u"c1.txt"_s, "far away");
    const QUrl cloud2 = file(u"c2.txt"_s, "far away");
    int lines = 0;
    // The cloud files hold equal bytes, so it is the predicate that keeps them out. No progress
    // line means that no comparison was begun.
    const auto groups = duplicateGroups({empty1, empty2, cloud1, cloud2}, [&](const QString&) { ++lines; },
                                        [&](const QUrl& item) { return item == cloud1 || item == cloud2; });
    EXPECT_TRUE(groups.isEmpty());
    EXPECT_EQ(lines, 0);
}

TEST_F(DuplicateGroupsTest, ThreeOfOneSizeGiveTheTwoThatMatchAndGroupsComeByKeeperPath)
{
    const QUrl b1 = file(u"b1.dat"_s, "AAAA");
    const QUrl b2 = file(u"b2.dat"_s, "AAAA");
    const QUrl b3 = file(u"b3.dat"_s, "AAAB");
    const QUrl a1 = file(u"a1.dat"_s, "longer one");
    const QUrl a2 = file(u"a2.dat"_s, "longer one");
    const QUrl c1 = file(u"c1.dat"_s, "xy");
    const QUrl c2 = file(u"c2.dat"_s, "yx");
    // The 10-byte pair comes first by its keeper's path although a1 is passed last. b3 shares the
    // size of b1 and b2 but not their bytes, and c1 and c2 differ in content too.
    EXPECT_EQ(duplicateGroups({b3, b1, c1, a2, b2, c2, a1}, {}), (QList<QList<QUrl>>{{a1, a2}, {b1, b2}}));
}

TEST_F(DuplicateGroupsTest, ContentsLongerThanOneReadAreComparedWhole)
{
    QByteArray big(5 * 1024 * 1024, 'x');
    const QUrl one = file(u"one.bin"_s, big);
    const QUrl two = file(u"two.bin"_s, big);
    // The third file differs in its last byte alone, so a comparison that stopped after a first
    // block would group all three.
    big[big.size() - 1] = 'y';
    const QUrl three = file(u"three.bin"_s, big);
    EXPECT_EQ(duplicateGroups({one, two, three}, {}), (QList<QList<QUrl>>{{one, two}}));
}

TEST_F(DuplicateGroupsTest, AnUnreadableTwinIsNeverGrouped)
{
    QByteArray big(5 * 1024 * 1024, 'z');
    const QUrl one = file(u"one.bin"_s, big);
    const QUrl two = file(u"two.bin"_s, big);
    const QUrl three = file(u"three.bin"_s, big);
    for (const int passing : {0, 2}) {
        // Takes effect by being alive, as it is not passed on; a new one per round starts the
        // count at 0 again.
        ReadFailure failure(temp / u"two.bin"_s, passing);
        EXPECT_EQ(duplicateGroups({one, two, three}, {}), (QList<QList<QUrl>>{{one, three}})) << passing;
    }
    ReadFailure failure(temp / u"two.bin"_s, 0);
    EXPECT_TRUE(duplicateGroups({one, two}, {}).isEmpty());
}

TEST_F(DuplicateGroupsTest, APipeOrALinkToOneIsNeverRead)
{
    const QUrl real = file(u"real.txt"_s, "0123456789");
    const QString pipe = temp / u"pipe012345"_s;
    ASSERT_EQ(mkfifo(pipe.toUtf8().constData(), 0600), 0);
    // The link's own size (its text) matches the file's, so its target is opened.
    const QString link = temp / u"link"_s;
    // The target text is 10 characters long, like the 10 bytes of real.txt. Opening the pipe
    // behind it would wait for a writer and hang the test.
    ASSERT_EQ(symlink("pipe012345", link.toUtf8().constData()), 0);
    EXPECT_TRUE(duplicateGroups({real, fileURL(pipe), fileURL(link)}, {}).isEmpty());
}

TEST_F(DuplicateGroupsTest, SimilarlyNamedFilesNeverIncludeTheFileItself)
{
    // No such files are created, the names alone decide. The two roundabout paths clean up to
    // /w/logo.psd itself, and logo dark shares just one of two tokens.
    const QUrl logo = fileURL(u"/w/logo.psd"_s);
    const QList<QUrl> list{fileURL(u"/w/Logo-final.png"_s), fileURL(u"/w/./logo.psd"_s),
                           fileURL(u"/w/x/../logo.psd"_s), fileURL(u"/w/logo dark.png"_s),
                           fileURL(u"/w/logo_v3.tif"_s)};
    EXPECT_EQ(similarlyNamed(logo, list), (QList<QUrl>{list[0], list[4]}));
}

} // namespace
} // namespace tarnwick::Relations
