/*
 * Checks the choice of files whose size is worth asking for again because they may still be
 * growing. The choice depends on size, time of last change and the time a file was first noticed.
 * That last time lives in a map the caller keeps between calls, and sizePingCandidates both reads
 * and updates it. A cheaper yes-or-no question must give the same verdict without building the
 * pick.
 */
#include "core/files/SizePingCandidates.h"

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

// A plain file unless the caller sets a flag: folders, links and the parent row are made from it
// by setting one field.
FileItem file(const QString& name, qint64 size, const QDateTime& modified)
{
    FileItem item;
    item.url = QUrl::fromLocalFile("/d/" + name);
    item.name = name;
    item.size = size;
    item.dateModified = modified;
    return item;
}

// A fixed moment handed to the code as the present, so ages at the very limits come out exact.
const QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);

TEST(SizePingCandidatesTest, AtMostTwoHundredFilesAreWatchedInListingOrder)
{
    QList<FileItem> items;
    for (int index = 0; index < 250; ++index)
        items.append(file(QString::number(index), 0, now));
    QHash<QUrl, QDateTime> firstSeen;
    const QHash<QUrl, qint64> pinged = sizePingCandidates(items, firstSeen, now);
    EXPECT_EQ(pinged.size(), 200);
    EXPECT_TRUE(pinged.contains(items.at(199).url));
    EXPECT_FALSE(pinged.contains(items.at(200).url));
    // The limit of 200 holds for the pings alone; the 50 files beyond it are remembered too, and
    // their time runs from now.
    EXPECT_EQ(firstSeen.size(), 250);
}

TEST(SizePingCandidatesTest, KeepsOnlyFilesThatMayStillChange)
{
    FileItem folder = file("Folder", 0, now);
    folder.isDirectory = true;
    FileItem link = file("link", 0, now);
    link.isSymlink = true;
    FileItem parent = file("..", 0, now);
    parent.isParentLink = true;
    // The limit for a change is 120 s: 119 s ago still counts as growing, 120 s ago as settled. An
    // empty file stays a candidate even three days after its change, as its content may be yet to
    // come.
    const FileItem growing = file("growing.part", 4096, now.addSecs(-119));
    const FileItem settled = file("settled.bin", 4096, now.addSecs(-120));
    const FileItem empty = file("empty", 0, now.addDays(-3));
    const FileItem old = file("old.part", 10, now.addSecs(-5));

    // The limit for watching is 300 s and includes its end: growing, noticed 300 s ago, stays,
    // while old, noticed 301 s ago, drops out although it changed 5 s ago.
    QHash<QUrl, QDateTime> firstSeen{{settled.url, now.addSecs(-30)},
                                     {old.url, now.addSecs(-301)},
                                     {growing.url, now.addSecs(-300)}};
    const QHash<QUrl, qint64> pinged =
        sizePingCandidates({folder, link, parent, growing, settled, empty, old}, firstSeen, now);

    EXPECT_EQ(pinged, (QHash<QUrl, qint64>{{growing.url, 4096}, {empty.url, 0}}));
    // The file noticed 301 s ago is no longer pinged but still remembered;
    // the settled one is forgotten.
    EXPECT_EQ(firstSeen, (QHash<QUrl, QDateTime>{{growing.url, now.addSecs(-300)},
                                                 {empty.url, now},
                                                 {old.url, now.addSecs(-301)}}));
}

// The main thread asks only whether there is anything to watch; it must
// agree with the full pick in every case.
TEST(SizePingCandidatesTest, TheQuickQuestionAgreesWithThePick)
{
    FileItem folder = file("Folder", 0, now);
    folder.isDirectory = true;
    FileItem link = file("link", 0, now);
    link.isSymlink = true;
    const FileItem growing = file("growing.part", 4096, now.addSecs(-10));
    const FileItem settled = file("settled.bin", 4096, now.addSecs(-120));
    struct Case {
        const char* what;
        QList<FileItem> items;
        QHash<QUrl, QDateTime> firstSeen;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"only a folder and a link", {folder, link}, {}},
        {"only a settled file", {settled}, {}},
        {"a growing file never seen", {settled, growing}, {}},
        {"a growing file seen 300 s ago", {growing}, {{growing.url, now.addSecs(-300)}}},
        {"a growing file watched past 300 s", {settled, growing}, {{growing.url, now.addSecs(-301)}}},
    };
    for (const Case& c : cases) {
        // The full pick changes the map it is given, so it works on a copy and the quick question
        // sees the case as written.
        QHash<QUrl, QDateTime> firstSeen = c.firstSeen;
        EXPECT_EQ(hasSizePingCandidate(c.items, c.firstSeen, now), !sizePingCandidates(c.items, firstSeen, now).isEmpty())
            << c.what;
    }
}

TEST(SizePingCandidatesTest, AFileNotSeenBeforeCountsFromWhenItWasListed)
{
    const FileItem fresh = file("fresh.part", 0, now);
    QHash<QUrl, QDateTime> firstSeen;
    // The fourth argument is when the listing was made. A new file's watch starts there, 20 s
    // back, and not at the moment of asking.
    EXPECT_EQ(sizePingCandidates({fresh}, firstSeen, now, now.addSecs(-20)).size(), 1);
    EXPECT_EQ(firstSeen.value(fresh.url), now.addSecs(-20));

    QHash<QUrl, QDateTime> none;
    // A listing 301 s old leaves no time to watch, so the file is out at first sight; its time is
    // recorded all the same.
    EXPECT_TRUE(sizePingCandidates({fresh}, none, now, now.addSecs(-301)).isEmpty());
    EXPECT_EQ(none.value(fresh.url), now.addSecs(-301));
}

} // namespace
