/*
 * Checks the rules a drag relies on: private payloads in the MIME data, which folders may take a
 * drop, which real file stands behind a path inside an archive, and whether two items share a
 * volume. The payload and path tests work on URLs alone, while the others need a temporary folder
 * because links, file types and volumes are read from disk. splitAtZip stands in for the archive
 * browser: realLocation calls it and supplies the test for what is a file.
 */
#include "core/fileops/DragTypes.h"

#include "support/TempFolder.h"

#include <QFile>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// A suite name of its own is needed, because GoogleTest does not let TEST and TEST_F share one.
class DragTypesOnDiskTest : public TempFolderTest {};

// The two URLs carry what a careless conversion would lose: percent-encoded characters, a user and
// port, a space, and a "#", which QUrl reads as the start of a fragment.
TEST(DragTypesTest, PayloadsRoundTripThroughMimeData)
{
    const QUrl archived(QStringLiteral("file:///Users/me/Old%20stuff.zip/Docs/caf%C3%A9%20menu.txt"));
    const QUrl remote(QStringLiteral("sftp://me@host.example:2222/home/me/a b/#1.txt"));
    QMimeData data;
    data.setUrls({fileUrl(QStringLiteral("/tmp/extracted/café menu.txt"))});
    EXPECT_FALSE(DragTypes::isInternal(data));

    DragTypes::markInternal(data);
    DragTypes::setEntry(data, DragTypes::archiveEntry, archived);
    DragTypes::setEntry(data, DragTypes::serverEntry, remote);

    EXPECT_TRUE(DragTypes::isInternal(data));
    // The marker has no content, so a drag is recognised as internal by the presence of the format
    // and not by its data.
    EXPECT_TRUE(data.data(DragTypes::drag).isEmpty());
    EXPECT_EQ(DragTypes::entry(data, DragTypes::archiveEntry), archived);
    EXPECT_EQ(DragTypes::entry(data, DragTypes::serverEntry), remote);
    EXPECT_EQ(data.urls().size(), 1) << "the private types leave the file URLs alone";
    for (const QString& format : {QString(DragTypes::drag), QString(DragTypes::archiveEntry),
                                  QString(DragTypes::serverEntry)})
        EXPECT_TRUE(format.startsWith(QStringLiteral("application/x-io.local.velloran."))) << qPrintable(format);
}

TEST(DragTypesTest, MissingOrUnreadableEntriesGiveNothing)
{
    QMimeData data;
    EXPECT_FALSE(DragTypes::entry(data, DragTypes::archiveEntry));
    // The payloads are an empty one, a path without a scheme, and a URL whose IPv6 bracket is not
    // closed. Each has to give no entry instead of a URL that leads nowhere.
    for (const QByteArray& payload : {QByteArray(), QByteArray("relative/path.txt"), QByteArray("http://[::1")}) {
        data.setData(DragTypes::serverEntry, payload);
        EXPECT_FALSE(DragTypes::entry(data, DragTypes::serverEntry)) << payload.constData();
    }
}

TEST(DragTypesTest, CanDropOnlyOutsideTheDraggedItems)
{
    struct Case {
        QStringList dragged;
        const char* target;
        bool allowed;
    };
    // "/data/Photos 2024" begins with the text "/data/Photos" but is a sibling, so whole path
    // components must be compared. Trailing slashes and "." don't hide a target inside an item,
    // "/" contains everything including itself, and one offending item among several is enough to
    // refuse.
    const Case cases[] = {
        {{QStringLiteral("/data/Photos")}, "/data/Photos/2024", false},
        {{QStringLiteral("/data/Photos")}, "/data/Photos 2024", true},
        {{QStringLiteral("/data/Photos")}, "/data/Photos", false},
        {{QStringLiteral("/data/Photos/")}, "/data/Photos/./2024/", false},
        {{QStringLiteral("/data/Photos")}, "/data", true},
        {{QStringLiteral("/")}, "/data/anything", false},
        {{QStringLiteral("/")}, "/", false},
        {{QStringLiteral("/data/a"), QStringLiteral("/data/Photos")}, "/data/Photos/x", false},
        {{}, "/data", true},
    };
    for (const Case& c : cases) {
        QList<QUrl> dragged;
        for (const QString& path : c.dragged)
            dragged.append(fileUrl(path));
        EXPECT_EQ(canDrop(dragged, fileUrl(QString::fromUtf8(c.target))), c.allowed)
            << c.dragged.join(u',').toStdString() << " onto " << c.target;
    }
}

TEST_F(DragTypesOnDiskTest, CanDropResolvesLinksOnBothSides)
{
    temp.folder(QStringLiteral("Photos/2024"));
    temp.folder(QStringLiteral("Elsewhere"));
    ASSERT_TRUE(QFile::link(temp / QStringLiteral("Photos/2024"), temp / QStringLiteral("Elsewhere/Recent")));
    ASSERT_TRUE(QFile::link(temp / QStringLiteral("Photos"), temp / QStringLiteral("PhotosLink")));

    // Recent leads to Photos/2024, so the target is inside the dragged folder although its path
    // doesn't say so. The next line has the link on the dragged side, and the last shows that a
    // folder merely holding such a link is still a valid target.
    EXPECT_FALSE(canDrop({fileUrl(temp / QStringLiteral("Photos"))}, fileUrl(temp / QStringLiteral("Elsewhere/Recent"))));
    EXPECT_FALSE(canDrop({fileUrl(temp / QStringLiteral("PhotosLink"))}, fileUrl(temp / QStringLiteral("Photos/2024"))));
    EXPECT_TRUE(canDrop({fileUrl(temp / QStringLiteral("Photos"))}, fileUrl(temp / QStringLiteral("Elsewhere"))));
}

// Splits at the first path prefix ending in ".zip" that `isFile` accepts, the
// way the archive browser does.
std::optional<std::pair<QUrl, QString>> splitAtZip(const QUrl& url, const std::function<bool(const QUrl&)>& isFile)
{
    const QString path = url.path();
    for (qsizetype at = path.indexOf(QStringLiteral(".zip")); at >= 0; at = path.indexOf(QStringLiteral(".zip"), at + 1)) {
        const qsizetype end = at + 4;
        // The name has to end right after ".zip". In "/a.zipped/b.zip/c" the first match is
        // followed by "p" and passed over; the second ends at a slash and gives "/a.zipped/b.zip"
        // and "c".
        if (end != path.size() && path[end] != u'/')
            continue;
        const QUrl archive = QUrl::fromLocalFile(path.left(end));
        if (isFile(archive))
            return std::pair{archive, path.mid(end + 1)};
    }
    return std::nullopt;
}

// A name ending in ".zip" is not enough: a folder so named and a missing archive both give back
// the URL unchanged. The archive holds just two bytes, so it need not be readable as one.
TEST_F(DragTypesOnDiskTest, RealLocationIsTheArchiveOnlyWhenItIsAFile)
{
    const QUrl archive = fileUrl(temp.file(QStringLiteral("Old.zip"), "PK"));
    temp.folder(QStringLiteral("Looks like.zip/inner"));

    EXPECT_EQ(realLocation(fileUrl(temp / QStringLiteral("Old.zip/Docs/a.txt")), splitAtZip), archive);
    const QUrl folderInside = fileUrl(temp / QStringLiteral("Looks like.zip/inner"));
    EXPECT_EQ(realLocation(folderInside, splitAtZip), folderInside);
    const QUrl missing = fileUrl(temp / QStringLiteral("Gone.zip/a.txt"));
    EXPECT_EQ(realLocation(missing, splitAtZip), missing);
}

TEST_F(DragTypesOnDiskTest, VolumeIdentifiersMatchOnOneVolumeAndVanishWithTheItem)
{
    const QString file = temp.file(QStringLiteral("a.txt"), "x");
    const auto here = volumeIdentifier(fileUrl(file));
    ASSERT_TRUE(here);
    EXPECT_EQ(volumeIdentifier(fileUrl(temp.folder(QStringLiteral("sub")))), here);
    // On Linux /proc is a file system of its own, which gives a second volume without any setup.
    EXPECT_NE(volumeIdentifier(fileUrl(QStringLiteral("/proc/self"))), here);

    // The identifier is read from the item itself, so once the file is gone there is none, even
    // though its folder still exists.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_FALSE(volumeIdentifier(fileUrl(file)));
}

} // namespace
