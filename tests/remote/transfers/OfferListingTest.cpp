/*
 * Checks how chosen files and folders become the flat list of an offer, and which relative paths a
 * receiver accepts. offerEntries takes native byte paths and gives one item per file, holding the
 * path to send, size, time and the location on disk. The tests build small trees, compare the sent
 * paths, and follow a name from the disk to its text and back. safeRelativePath is then tried on
 * its own with paths on both sides of each limit.
 */
#include "remote/transfers/OfferListing.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace tarnwick::DirectTransfer {
namespace {

using test::TempFolderTest;

class OfferListing : public TempFolderTest {
protected:
    // Native bytes rather than text, so that locations can be compared byte for byte, also for
    // names that are not valid UTF-8.
    QByteArray at(const QString& relative) const { return nativePath(temp / relative); }

    static QStringList pathsOf(const QList<OfferItem>& items)
    {
        QStringList paths;
        for (const OfferItem& item : items)
            paths.append(item.entry.path);
        return paths;
    }
    // For tests where the order inside a folder is not part of what is checked; it sorts its own
    // copy.
    static QStringList sorted(QStringList paths)
    {
        paths.sort();
        return paths;
    }
};

TEST_F(OfferListing, AFolderListsItsFilesUnderItsNameWithoutDsStoreOrEmptyFolders)
{
    temp.file("Shots/.DS_Store", "junk");
    temp.file("Shots/a.mov", "12345");
    temp.folder("Shots/empty");
    const QList<OfferItem> items = offerEntries({at("Shots")});
    ASSERT_EQ(pathsOf(items), QStringList{"Shots/a.mov"});
    EXPECT_EQ(items[0].entry.size, 5);
    EXPECT_EQ(items[0].location, at("Shots/a.mov"));
    struct stat status {};
    ASSERT_EQ(::stat(at("Shots/a.mov").constData(), &status), 0);
    // The expected time is built from seconds and nanoseconds, so a listing that dropped the
    // fraction would fail.
    EXPECT_DOUBLE_EQ(items[0].entry.mtime, double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9);
}

TEST_F(OfferListing, HiddenFilesPackagesAndDeepFilesAreListedButLinksInsideAreNot)
{
    temp.file("Shots/.notes", "n");
    temp.file("Shots/day1/a.mov", "a");
    temp.file("Shots/Tool.app/Contents/bin/tool", "t");
    temp.file("Shots/Tool.app/Contents/Info.plist", "p");
    temp.file("outside.txt", "secret");
    // One link leads to a folder and one to a file, both outside the offered tree. Following
    // either would send data the user did not choose.
    ASSERT_EQ(::symlink("/etc", at("Shots/etc").constData()), 0);
    ASSERT_EQ(::symlink(at("outside.txt").constData(), at("Shots/outside").constData()), 0);
    const QList<OfferItem> items = offerEntries({at("Shots")});
    // The expected list is in sort order, where '.' and capitals come before small letters.
    EXPECT_EQ(sorted(pathsOf(items)),
              (QStringList{"Shots/.notes", "Shots/Tool.app/Contents/Info.plist", "Shots/Tool.app/Contents/bin/tool",
                           "Shots/day1/a.mov"}));
}

TEST_F(OfferListing, ChosenFilesKeepTheirNamesAndOrderAndAChosenLinkIsFollowed)
{
    temp.file(".DS_Store", "d");
    temp.file("b.txt", "bb");
    temp.file("Shots/a.mov", "a");
    temp.file("real/inner.txt", "i");
    ASSERT_EQ(::symlink(at("b.txt").constData(), at("link.txt").constData()), 0);
    ASSERT_EQ(::symlink(at("real").constData(), at("folder link").constData()), 0);
    // A missing path is skipped without stopping the rest, a trailing slash does not change the
    // folder's name, and a path chosen twice is listed twice. A .DS_Store picked by hand is kept,
    // unlike one met inside a folder.
    const QList<OfferItem> items = offerEntries(
        {at("b.txt"), at(".DS_Store"), at("missing"), at("Shots/"), at("link.txt"), at("folder link"), at("b.txt")});
    EXPECT_EQ(pathsOf(items), (QStringList{"b.txt", ".DS_Store", "Shots/a.mov", "link.txt", "folder link/inner.txt", "b.txt"}));
    // Two bytes is the size of b.txt, the link's target, not the length of the link's own text.
    EXPECT_EQ(items[3].entry.size, 2);
}

TEST_F(OfferListing, AFolderWithoutFilesOffersNothing)
{
    // Nesting alone adds nothing: folders produce no items of their own at any depth.
    temp.folder("Empty/inner/deeper");
    EXPECT_TRUE(offerEntries({at("Empty")}).isEmpty());
}

TEST_F(OfferListing, NamesThatAreNotUtf8TravelAsLosslessPathText)
{
    temp.folder("Old");
    // A lone 0xE9 byte is no valid UTF-8, so decoding it in the plain way would lose the byte and
    // the file could not be found again.
    const QByteArray name = at("Old") + "/caf\xe9.txt";
    const int file = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(file, 0);
    ::close(file);
    const QList<OfferItem> items = offerEntries({at("Old")});
    ASSERT_EQ(items.size(), 1);
    // Turning the sent text back into native bytes must restore the 0xE9 exactly.
    EXPECT_EQ(nativePath(items[0].entry.path), QByteArray("Old/caf\xe9.txt"));
    EXPECT_EQ(items[0].location, name);
    EXPECT_TRUE(safeRelativePath(items[0].entry.path));
}

TEST_F(OfferListing, SafeRelativePathRefusesWhatCouldWriteOutsideTheDestination)
{
    // The null character is joined in as a QChar, so it sits inside the string instead of ending
    // it.
    const QString nul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    struct Case {
        QString path;
        bool safe;
    };
    // The limit is 255 bytes per name, not characters: 255 times "n" passes and 256 fails, and 128
    // times "é" fails too because it takes 256 bytes in UTF-8. Three dots are an ordinary name,
    // while one or two are refused in any position tried.
    const Case cases[] = {
        {"a/b.txt", true},      {"Shots/.hidden", true},           {"...", true},
        {"", false},            {"/etc/x", false},                 {"a//b", false},
        {"a/", false},          {"./a", false},                    {"a/../b", false},
        {"..", false},          {".", false},                      {nul, false},
        {QString(255, u'n'), true}, {QString(256, u'n'), false},   {"a/" + QString(128, u'é'), false},
    };
    for (const Case& tried : cases) {
        const std::optional<QString> result = safeRelativePath(tried.path);
        EXPECT_EQ(result.has_value(), tried.safe) << tried.path.toStdString();
        if (result) {
            // An accepted path comes back unchanged; nothing is cleaned up on the way.
            EXPECT_EQ(*result, tried.path);
        }
    }
}

} // namespace
} // namespace tarnwick::DirectTransfer
