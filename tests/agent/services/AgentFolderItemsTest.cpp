/*
 * Compares folder listings and the order of videos with files made on disk for each test. The flag
 * given to folderItems() chooses between a folder's own items, sorted by name, and everything
 * below it. The deep listing is held against a plain walk on one thread, because both its order
 * and the place where its cap cuts have to match. The video list also takes a simulation, which
 * can hide files that are still on disk.
 */
#include "agent/planner/AgentSimulation.h"
#include "agent/services/AgentFolderItems.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Sets access and modification time alike, on a link itself and not its target. A failed ASSERT
// here leaves this helper only; the test goes on.
void setModified(const QString& path, qint64 secondsSinceEpoch)
{
    const timespec times[2] = {{secondsSinceEpoch, 0}, {secondsSinceEpoch, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

QStringList names(const QList<QUrl>& urls)
{
    QStringList result;
    for (const QUrl& url : urls)
        result.append(itemName(url));
    return result;
}

// Numbers run from 0, with a space only where the stem ends in one. The type check in the cap test
// relies on that space.
void makeFiles(const QString& folder, const QString& stem, int count, int size = 0)
{
    for (int index = 0; index < count; ++index) {
        const QByteArray path = nativePath(folder + u'/' + stem + QString::number(index));
        const int descriptor = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(::ftruncate(descriptor, size), 0);
        ::close(descriptor);
    }
}

// What a walk on one thread lists under `root`: the standard library's
// enumeration (a folder before its contents, in the order the file system
// gives, links not followed), less dot names, not entering "*.app".
QStringList oneThreadWalk(const QString& root)
{
    namespace fs = std::filesystem;
    QStringList paths;
    // The iterator doesn't enter links to folders it meets, but a link given as the root is opened
    // like a folder.
    for (auto entry = fs::recursive_directory_iterator(nativePath(root).toStdString());
         entry != fs::recursive_directory_iterator(); ++entry) {
        const std::string name = entry->path().filename().string();
        const bool hidden = name.starts_with('.');
        // Has to be said before the iterator moves on, as it holds for the current entry only. A
        // package is still listed; a hidden item is not.
        if (hidden || name.ends_with(".app"))
            entry.disable_recursion_pending();
        if (!hidden)
            paths.append(pathText(QByteArray::fromStdString(entry->path().string())));
    }
    return paths;
}

// Whole paths, since the same names turn up in many folders of the tree.
QStringList paths(const QList<QUrl>& urls)
{
    QStringList result;
    for (const QUrl& url : urls)
        result.append(itemPath(url));
    return result;
}

class AgentFolderItemsTest : public test::TempFolderTest {
protected:
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }
};

// None of these is created, so the answer comes from the name alone. "key" has no ending, and in
// ".key" the dot only marks a hidden name.
TEST_F(AgentFolderItemsTest, PackageDocumentsAreTheNineExtensionsInAnyCase)
{
    struct Case {
        QString name;
        bool package;
    };
    const Case cases[] = {
        {u"Film.FCPBUNDLE"_s, true}, {u"Deck.key"_s, true}, {u"Song.logicx"_s, true},
        {u"Library.photoslibrary/"_s, true}, {u"film.fcp"_s, false}, {u"Plain"_s, false},
        {u"key"_s, false}, {u".key"_s, false},
    };
    for (const Case& item : cases)
        EXPECT_EQ(isPackageDocument(url(item.name)), item.package) << item.name.toStdString();
}

// Digits compare as numbers, so a9 comes before a10; capitals don't matter, and the folder gets no
// place of its own at the front. The file "listed" is missing because ".hidden" names it.
TEST_F(AgentFolderItemsTest, AFolderListsItsVisibleItemsInNaturalNameOrder)
{
    for (const QString& name : {u"a10.mov"_s, u"a9.mov"_s, u"A1.mov"_s, u".secret"_s, u"listed"_s})
        temp.file(name);
    temp.folder(u"Sub"_s);
    temp.file(u".hidden"_s, "listed\n");
    EXPECT_EQ(names(folderItems(url({}), false)),
              (QStringList{u"A1.mov"_s, u"a9.mov"_s, u"a10.mov"_s, u"Sub"_s}));
    EXPECT_TRUE(folderItems(url(u"missing"_s), false).isEmpty());
    EXPECT_TRUE(folderItems(url(u"missing"_s), true).isEmpty());
}

TEST_F(AgentFolderItemsTest, TheDeepListingSkipsHiddenItemsPackageContentsAndLinkedFolders)
{
    temp.file(u"Work/Film.app/Contents/inside.txt"_s);
    temp.file(u"Work/Sub/deep.txt"_s);
    temp.file(u"Work/Sub/.dot/unseen.txt"_s);
    temp.file(u"Elsewhere/far.txt"_s);
    ASSERT_EQ(::symlink(nativePath(temp / u"Elsewhere"_s).constData(),
                        nativePath(temp / u"Work/Link"_s).constData()), 0);
    QStringList listed;
    // Six characters are "/Work/", which leaves paths relative to that folder. The list is sorted
    // next because the file system's order isn't fixed.
    for (const QUrl& item : folderItems(url(u"Work"_s), true))
        listed.append(itemPath(item).mid(temp.path().size() + 6));
    listed.sort();
    EXPECT_EQ(listed, (QStringList{u"Film.app"_s, u"Link"_s, u"Sub"_s, u"Sub/deep.txt"_s}));
}

// The same folder is listed both ways: the cap holds for the deep listing, while the shallow one
// returns all 25,000.
TEST_F(AgentFolderItemsTest, TheDeepListingStopsAtTwentyThousandItems)
{
    const QString folder = temp.folder(u"Many"_s);
    for (int index = 0; index < 25'000; ++index) {
        const int descriptor = ::open(nativePath(folder + u"/f"_s + QString::number(index)).constData(),
                                      O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(descriptor, 0);
        ::close(descriptor);
    }
    EXPECT_EQ(folderItems(url(u"Many"_s), true).size(), kMostFolderItems);
    EXPECT_EQ(folderItems(url(u"Many"_s), false).size(), 25'000);
}

TEST_F(AgentFolderItemsTest, TheDeepListingKeepsTheOrderAndCapOfAWalkOnOneThread)
{
    // 66 folders, each of 309 items: two files, a link to a folder elsewhere,
    // a package, a hidden folder and a folder of two files and a folder of
    // 300. The cap falls 225 items into the 65th folder walked: inside its
    // deepest folder.
    const QString elsewhere = temp.folder(u"Elsewhere/Far"_s);
    makeFiles(elsewhere, u"far "_s, 5);
    // 66 folders of 309 items make 20,394, more than the cap, so the listing has to stop partway.
    for (int top = 0; top < 66; ++top) {
        const QString folder = temp.folder(u"Tree/Top "_s + QString::number(top));
        makeFiles(folder, u"top "_s, 2);
        ASSERT_EQ(::symlink(nativePath(temp / u"Elsewhere"_s).constData(),
                            nativePath(folder + u"/Link"_s).constData()), 0);
        // temp.folder() is given a path relative to the temporary folder, so that folder's path
        // and the slash after it are cut off.
        makeFiles(temp.folder(folder.mid(temp.path().size() + 1) + u"/Film.app/Contents"_s), u"part "_s, 3);
        makeFiles(temp.folder(folder.mid(temp.path().size() + 1) + u"/.Cache"_s), u"cached "_s, 3);
        const QString middle = temp.folder(folder.mid(temp.path().size() + 1) + u"/Middle"_s);
        makeFiles(middle, u"middle "_s, 2);
        makeFiles(temp.folder(middle.mid(temp.path().size() + 1) + u"/Deep"_s), u"deep "_s, 300);
    }

    struct Case {
        QString root;
        qsizetype size;
    };
    // One top folder gives 308, its 309 less the folder itself. The link gives 6: the folder "Far"
    // and its five files.
    const Case cases[] = {
        {u"Tree"_s, kMostFolderItems},
        {u"Tree/Top 7"_s, 308},
        {u"Tree/Top 7/Link"_s, 6},  // a link named as the folder is walked
    };
    for (const Case& item : cases) {
        const QStringList listed = paths(folderItems(url(item.root), true));
        // Neither list is sorted: both should follow the order the file system gives. first()
        // needs at least that many entries in the plain walk.
        const QStringList expected = oneThreadWalk(temp / item.root).first(item.size);
        ASSERT_EQ(listed.size(), item.size) << item.root.toStdString();
        EXPECT_EQ(listed, expected) << item.root.toStdString();
    }
    EXPECT_TRUE(paths(folderItems(url(u"Tree"_s), true)).last().contains(u"/Middle/Deep/"_s));

    const QList<ListedItem> items = listedItems(url(u"Tree/Top 7"_s), true);
    ASSERT_EQ(items.size(), 308);
    for (const ListedItem& item : items) {
        EXPECT_EQ(item.name, itemName(item.url));
        // Names made by makeFiles() here have a space ("deep 12") and the folders have none, so
        // the name tells the type. A link stays a link though it leads to a folder.
        EXPECT_EQ(item.status.type, item.name == u"Link"_s ? EntryStatus::Type::link
                                    : item.name.contains(u' ') ? EntryStatus::Type::file
                                                                : EntryStatus::Type::folder)
            << item.name.toStdString();
    }
}

// a.mov and b.mov share a date and fall back to name order. gone.mov has the newest date but the
// plan has removed it; planned.mov exists only in the plan and isn't listed, nor are the folder
// named like a video and the text file.
TEST_F(AgentFolderItemsTest, VideosComeNewestFirstAsThePlanLeavesThem)
{
    for (const QString& name : {u"b.mov"_s, u"a.mov"_s, u"new.mp4"_s, u"gone.mov"_s, u"old.mov"_s,
                                u"notes.txt"_s})
        temp.file(name);
    temp.folder(u"Clip.mov"_s);
    setModified(temp / u"a.mov"_s, 1'000);
    setModified(temp / u"b.mov"_s, 1'000);
    setModified(temp / u"new.mp4"_s, 5'000);
    setModified(temp / u"gone.mov"_s, 9'000);
    setModified(temp / u"old.mov"_s, 10);
    Simulation simulation;
    simulation.noteGone(url(u"gone.mov"_s));
    simulation.noteCreated(url(u"planned.mov"_s));

    QStringList order;
    for (const DatedVideo& video : videosNewestFirst(url({}), simulation))
        order.append(itemName(video.url));
    EXPECT_EQ(order, (QStringList{u"new.mp4"_s, u"a.mov"_s, u"b.mov"_s, u"old.mov"_s}));
    EXPECT_EQ(videosNewestFirst(url({}), simulation).first().date, QDateTime::fromSecsSinceEpoch(5'000));
}

} // namespace
} // namespace tarnwick::Agent
