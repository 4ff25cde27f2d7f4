#include "core/files/SizePingCandidates.h"

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

FileItem file(const QString& name, qint64 size, const QDateTime& modified)
{
    FileItem item;
    item.url = QUrl::fromLocalFile("/d/" + name);
    item.name = name;
    item.size = size;
    item.dateModified = modified;
    return item;
}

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
    const FileItem growing = file("growing.part", 4096, now.addSecs(-119));
    const FileItem settled = file("settled.bin", 4096, now.addSecs(-120));
    const FileItem empty = file("empty", 0, now.addDays(-3));
    const FileItem old = file("old.part", 10, now.addSecs(-5));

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

} // namespace
