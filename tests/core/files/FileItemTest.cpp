/*
 * Checks how a FileItem gets its values from a path on disk, from an archive entry or by direct
 * assignment, and how FileItem::items reads a whole list. The disk tests create entries in a
 * temporary folder first and build items from file URLs afterwards, except where a missing entry
 * is the point. Listing tests compare with items read singly or in an earlier pass. The kind text
 * cache outlives a single test, so the test that inspects its keys clears it first.
 */
#include "core/files/FileItem.h"

#include "support/UserXattrTest.h"

#include <QDateTime>
#include <QFile>
#include <QMimeDatabase>
#include <QSet>

#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Expected kind texts come from the MIME database at run time, because comment() is localized and
// a fixed English string would fail in another locale.
QString description(const char* mimeType)
{
    return QMimeDatabase().mimeTypeForName(QString::fromUtf8(mimeType)).comment();
}

class FileItemTest : public TempFolderTest {
protected:
    FileItem item(const QString& relative) const
    {
        return FileItem(QUrl::fromLocalFile(temp / relative));
    }

    // The target is stored as given and not checked, so a missing one makes a dangling link and a
    // relative one is resolved from the link's own folder. The fatal assertion leaves only this
    // helper; the calling test goes on.
    void link(const QString& target, const QString& name) const
    {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(temp / name).constData()),
                  0);
    }

    QList<QUrl> urls(const QStringList& names) const
    {
        QList<QUrl> list;
        for (const QString& name : names)
            list.append(QUrl::fromLocalFile(temp / name));
        return list;
    }
};

} // namespace

TEST_F(FileItemTest, ReadsAFile)
{
    // A new file's timestamp can be slightly behind the clock read here, so the bound is set two
    // seconds back.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    temp.file("Holiday.JPG", QByteArray(2048, 'x'));
    const FileItem photo = item("Holiday.JPG");

    EXPECT_EQ(photo.url, QUrl::fromLocalFile(temp / "Holiday.JPG"));
    EXPECT_EQ(photo.id(), photo.url);
    EXPECT_EQ(photo.name, "Holiday.JPG");
    EXPECT_FALSE(photo.isDirectory);
    EXPECT_FALSE(photo.isPackage);
    EXPECT_FALSE(photo.isSymlink);
    EXPECT_FALSE(photo.isHidden);
    EXPECT_FALSE(photo.isApplication);
    EXPECT_EQ(photo.size, 2048);
    EXPECT_GE(photo.dateModified, before);
    EXPECT_FALSE(photo.dateAdded.has_value());
    EXPECT_EQ(photo.dateAddedOrPast(), distantPast());
    EXPECT_EQ(photo.kind, description("image/jpeg"));
    EXPECT_EQ(photo.ext, "jpg");
    EXPECT_TRUE(photo.tags.isEmpty());
    EXPECT_EQ(photo.tagSortRank, 5);
    EXPECT_TRUE(photo.comment.isEmpty());
    EXPECT_TRUE(photo.isImage);
    EXPECT_FALSE(photo.isVideo);
    EXPECT_FALSE(photo.isDocument);
    EXPECT_FALSE(photo.isParentLink);
    EXPECT_FALSE(photo.sequence.has_value());
}

TEST_F(FileItemTest, FoldersHaveNoSizeAndTheFolderKind)
{
    // The 5000 bytes inside show that a folder's size stays 0 instead of adding up its contents.
    temp.file("Photos/a.jpg", QByteArray(5000, 'x'));
    const FileItem folder = item("Photos");
    EXPECT_TRUE(folder.isDirectory);
    EXPECT_EQ(folder.size, 0);
    EXPECT_EQ(folder.kind, description("inode/directory"));
    EXPECT_FALSE(folder.isImage);

    temp.folder("Editor.app");
    const FileItem app = item("Editor.app");
    EXPECT_TRUE(app.isPackage);
    EXPECT_TRUE(app.isApplication);
}

TEST_F(FileItemTest, KindAndDocumentFlagFollowTheType)
{
    const struct {
        const char* name;
        bool image, video, document;
    } cases[] = {
        {"Deck.KEY", false, false, true},
        {"deck.pptx", false, false, true},
        {"paper.pdf", false, false, true},
        {"clip.mp4", false, true, false},
        {"notes.txt", false, false, false},
        {"unknown.qqqunknown", false, false, false},
    };
    for (const auto& [name, image, video, document] : cases) {
        temp.file(QString::fromUtf8(name));
        const FileItem file = item(QString::fromUtf8(name));
        EXPECT_EQ(file.isImage, image) << name;
        EXPECT_EQ(file.isVideo, video) << name;
        EXPECT_EQ(file.isDocument, document) << name;
    }
    EXPECT_EQ(item("Deck.KEY").ext, "key");
    EXPECT_EQ(item("unknown.qqqunknown").kind, "Document");
}

TEST_F(FileItemTest, ItemGoneBeforeReadingTakesEveryFallback)
{
    // Neither file is created, so the name is the only source: it gives the hidden flag for
    // .gone.txt and the document flag for Slides.KEY. Values that need the disk fall back to 0,
    // false or distantPast().
    for (const QString& name : {QStringLiteral("Slides.KEY"), QStringLiteral(".gone.txt")}) {
        const FileItem gone = item(name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(gone.name, name);
        EXPECT_FALSE(gone.isDirectory);
        EXPECT_FALSE(gone.isPackage);
        EXPECT_FALSE(gone.isSymlink);
        EXPECT_FALSE(gone.isApplication);
        EXPECT_EQ(gone.isHidden, name.startsWith(u'.'));
        EXPECT_EQ(gone.size, 0);
        EXPECT_EQ(gone.dateModified, distantPast());
        EXPECT_EQ(gone.dateCreated, distantPast());
        EXPECT_EQ(gone.kind, "Document");
        EXPECT_FALSE(gone.isImage);
        EXPECT_EQ(gone.isDocument, name.endsWith(u".KEY"));
    }
}

TEST_F(FileItemTest, SymbolicLinks)
{
    temp.folder("Real");
    link(temp / "Real", "to folder");
    link(temp / "nowhere", "dangling");

    // isSymlink describes the entry itself while isDirectory follows the link, so both hold at
    // once. The kind is the fixed text "Folder", not the MIME description expected for a real
    // folder.
    const FileItem toFolder = item("to folder");
    EXPECT_TRUE(toFolder.isSymlink);
    EXPECT_TRUE(toFolder.isDirectory);
    EXPECT_EQ(toFolder.kind, "Folder");

    const FileItem dangling = item("dangling");
    EXPECT_TRUE(dangling.isSymlink);
    EXPECT_FALSE(dangling.isDirectory);
    EXPECT_EQ(dangling.kind, "Document");
}

TEST_F(FileItemTest, ALinkToAFolderIsAFolderWhateverItsName)
{
    temp.folder("Pictures");
    temp.file("holiday.jpg");
    // A folder as target outranks the link's extension, so Album.jpg is no image. With a missing
    // target the extension in the link's own name still sets the flags, which is why Lost.mp4 is a
    // video although nowhere does not exist.
    const struct {
        const char* name;
        const char* target;
        bool isDirectory;
        bool isImage;
        bool isVideo;
    } cases[] = {
        {"Album.jpg", "Pictures", true, false, false},
        {"Clips.mp4", "Pictures", true, false, false},
        {"Shot.jpg", "holiday.jpg", false, true, false},
        {"Lost.mp4", "nowhere", false, false, true},
    };
    for (const auto& c : cases) {
        link(temp / c.target, c.name);
        const FileItem linked = item(c.name);
        EXPECT_TRUE(linked.isSymlink) << c.name;
        EXPECT_EQ(linked.isDirectory, c.isDirectory) << c.name;
        EXPECT_EQ(linked.isImage, c.isImage) << c.name;
        EXPECT_EQ(linked.isVideo, c.isVideo) << c.name;
        if (c.isDirectory)
            EXPECT_EQ(linked.kind, "Folder") << c.name;
        else
            EXPECT_NE(linked.kind, "Folder") << c.name;
    }
}

TEST_F(FileItemTest, HiddenByLeadingDotOrHiddenList)
{
    // The .hidden file lists names to hide in its own folder, so secret.txt is hidden without a
    // leading dot while open.txt, which is not listed, stays visible.
    temp.file(".hidden", "secret.txt\n");
    temp.file(".profile");
    temp.file("secret.txt");
    temp.file("open.txt");
    const QList<FileItem> items = FileItem::items(urls({".profile", "secret.txt", "open.txt"}));
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0].isHidden);
    EXPECT_TRUE(items[1].isHidden);
    EXPECT_FALSE(items[2].isHidden);
}

TEST_F(FileItemTest, KindTextIsReadOncePerTypeAndLinkVariant)
{
    temp.file("a.txt");
    temp.file("b.txt");
    temp.file("photo.jpg");
    link("photo.jpg", "photo link.jpg");

    // Earlier tests in the same process may have filled the cache, and the exact key checks below
    // need it empty.
    FileItem::clearKindTextCache();
    EXPECT_TRUE(FileItem::kindTextCacheKeys().isEmpty());

    const QList<FileItem> items = FileItem::items(urls({"a.txt", "b.txt"}));
    EXPECT_EQ(FileItem::kindTextCacheKeys(), QStringList{"text/plain"});
    EXPECT_EQ(items[0].kind, description("text/plain"));
    EXPECT_EQ(items[1].kind, items[0].kind);

    const FileItem photoLink = item("photo link.jpg");
    const FileItem photo = item("photo.jpg");
    // A link adds |link to the key of its type, so photo.jpg and the link to it keep separate
    // entries. Comparing as sets leaves the order of the keys open.
    const QStringList keys = FileItem::kindTextCacheKeys();
    EXPECT_EQ(QSet<QString>(keys.cbegin(), keys.cend()),
              (QSet<QString>{"text/plain", "image/jpeg|link", "image/jpeg"}));
    EXPECT_EQ(photoLink.kind, description("image/jpeg"));

    // Unknown types have no description and leave nothing behind.
    temp.file("x.qqqunknown");
    item("x.qqqunknown");
    EXPECT_EQ(FileItem::kindTextCacheKeys().size(), 3);

    FileItem::clearKindTextCache();
    EXPECT_TRUE(FileItem::kindTextCacheKeys().isEmpty());
}

TEST(FileItemTagRankTest, FirstColourInRedBlueOrangeGrayOrder)
{
    // The best-ranked tag wins wherever it stands in the list: Gray is 3 and Blue is 1, so the two
    // together give 1. Matching is case-sensitive, so red gets 4 just as Work does, and an empty
    // list gives 5.
    const struct {
        QStringList tags;
        int rank;
    } cases[] = {
        {{"Work", "Blue", "Red"}, 0},
        {{"Red", "Blue"}, 0},
        {{"Gray", "Blue"}, 1},
        {{"Orange", "Gray"}, 2},
        {{"Gray"}, 3},
        {{"Work"}, 4},
        {{"red"}, 4},
        {{}, 5},
    };
    for (const auto& [tags, rank] : cases)
        EXPECT_EQ(FileItem::tagRank(tags), rank) << tags.join(u',').toStdString();
}

class FileItemAttributesTest : public UserXattrTest {};

TEST_F(FileItemAttributesTest, TagsAndCommentComeFromTheSharedAttributes)
{
    const QString path = temp.file("report.txt");
    // The attributes must be written before the item is built. One comma-separated value becomes
    // two tags, which tagText() joins with a comma and a space.
    setRaw(path, "user.xdg.tags", "Red,Project");
    setRaw(path, "user.xdg.comment", "Final draft");
    const FileItem report(QUrl::fromLocalFile(path));
    EXPECT_EQ(report.tags, (QStringList{"Red", "Project"}));
    EXPECT_EQ(report.tagSortRank, 0);
    EXPECT_EQ(report.tagText(), "Red, Project");
    EXPECT_EQ(report.comment, "Final draft");
}

TEST_F(FileItemTest, ListingKeepsInputOrderSequentialOrParallel)
{
    QStringList names;
    for (int index = 0; index < 600; ++index) {
        const QString name = QStringLiteral("file %1.%2")
                                 .arg(index, 3, 10, QLatin1Char('0'))
                                 .arg(index % 3 == 0 ? "jpg" : "txt");
        temp.file(name, QByteArray(index, 'x'));
        names.append(name);
    }
    // Reversed names match neither the order of creation nor sorted order, so a listing that sorts
    // would be caught. The missing file at index 250 must keep its place instead of being dropped.
    std::reverse(names.begin(), names.end());
    names.insert(250, QStringLiteral("gone.txt"));

    // 499 and 501 lie on either side of 500, the count from which more than one worker can be
    // planned; the full list has 601 names.
    for (const qsizetype count : {qsizetype(0), qsizetype(499), qsizetype(501), names.size()}) {
        const QList<QUrl> list = urls(names.first(count));
        const QList<FileItem> items = FileItem::items(list);
        ASSERT_EQ(items.size(), count);
        for (qsizetype index = 0; index < count; ++index)
            ASSERT_EQ(items[index], FileItem(list[index])) << index;
    }
}

// A listing's reader keeps one text per extension for all its items: each
// item still has its own name's extension in lower case, whatever the case
// or the items read before it.
TEST_F(FileItemTest, ItemsOfOneListingShareTheirExtensionTexts)
{
    // Only the text after the last dot counts, so e.tar.gz gives gz. No dot, just a leading dot or
    // a trailing dot gives an empty extension.
    const struct {
        const char* name;
        const char* ext;
    } cases[] = {
        {"a.JPG", "jpg"}, {"b.jpg", "jpg"}, {"c.Jpg", "jpg"}, {"d.png", "png"}, {"noext", ""},
        {".hidden", ""},  {"e.tar.gz", "gz"}, {"f.jpeg", "jpeg"}, {"g.", ""}, {"h.PNG", "png"},
    };
    QStringList names;
    for (const auto& entry : cases) {
        temp.file(QString::fromLatin1(entry.name));
        names.append(QString::fromLatin1(entry.name));
    }
    const QList<FileItem> items = FileItem::items(urls(names));
    ASSERT_EQ(items.size(), qsizetype(std::size(cases)));
    for (qsizetype at = 0; at < items.size(); ++at) {
        EXPECT_EQ(items[at].ext, QString::fromLatin1(cases[at].ext)) << cases[at].name;
        EXPECT_EQ(items[at].ext, FileItem(urls({names[at]}).front()).ext) << cases[at].name;
    }
    // Read on one thread (a short listing), the three JPEG names share one text.
    EXPECT_EQ(items[0].ext.constData(), items[1].ext.constData());
    // Equal addresses prove that the string data is shared; equal text alone would also pass with
    // separate copies. Sharing goes by the lower-case form, so h.PNG reuses the text of d.png.
    EXPECT_EQ(items[0].ext.constData(), items[2].ext.constData());
    EXPECT_EQ(items[3].ext.constData(), items[9].ext.constData());
}

// Listings started together share the helper threads: a helper still queued
// behind another listing is taken back by the caller that no longer needs
// it, and every listing still reads each of its entries, in its order.
TEST_F(FileItemTest, ListingsAtOnceShareTheHelpersAndEachReadsEveryEntry)
{
    QStringList names;
    for (int index = 0; index < 1'500; ++index) {
        const QString name = QStringLiteral("take %1.%2").arg(index).arg(index % 2 == 0 ? "mov" : "wav");
        temp.file(name, QByteArray(index % 7, 'x'));
        names.append(name);
    }
    const QList<QUrl> list = urls(names);
    const QList<FileItem> expected = FileItem::items(list);
    ASSERT_EQ(expected.size(), names.size());
    // All six results exist before the first thread starts and each thread writes just its own
    // element, so nothing is reallocated under them and no lock is needed.
    std::vector<QList<FileItem>> listed(6);
    std::vector<std::thread> callers;
    for (QList<FileItem>& items : listed)
        callers.emplace_back([&] { items = FileItem::items(list); });
    for (std::thread& caller : callers)
        caller.join();
    for (const QList<FileItem>& items : listed)
        EXPECT_EQ(items, expected);
}

TEST(FileItemListingPlanTest, Workers)
{
    // Below 500 items there is one worker even when 12 are allowed. From 500 on, the second
    // argument is the limit, with a cap of 8: 12 gives 8, 4 gives 4 and 1 gives 1.
    EXPECT_EQ(FileItem::listingWorkerCount(0, 12), 1);
    EXPECT_EQ(FileItem::listingWorkerCount(499, 12), 1);
    EXPECT_EQ(FileItem::listingWorkerCount(500, 12), 8);
    EXPECT_EQ(FileItem::listingWorkerCount(500, 4), 4);
    EXPECT_EQ(FileItem::listingWorkerCount(100'000, 1), 1);
}

TEST(FileItemEntryTest, ArchiveEntries)
{
    const QDateTime date(QDate(2023, 5, 6), QTime(7, 8), Qt::UTC);
    const Archive::Entry readme{"docs/readme.txt", 1234, false, date};
    // The trailing slash makes a.zip the folder that relative URLs are resolved in; without it,
    // docs would take the place of a.zip.
    const QUrl base("file:///archives/a.zip/");
    ContentTypes types;

    // The third argument can replace the entry's size: nullopt keeps the 1234, while the 0 passed
    // further down counts as a real size. The entry's one date fills both the modified and the
    // created date.
    const FileItem file(readme, base.resolved(QUrl("docs/readme.txt")), std::nullopt, false, types);
    EXPECT_EQ(file.name, "readme.txt");
    EXPECT_EQ(file.size, 1234);
    EXPECT_EQ(file.dateModified, date);
    EXPECT_EQ(file.dateCreated, date);
    EXPECT_FALSE(file.dateAdded.has_value());
    EXPECT_EQ(file.ext, "txt");
    EXPECT_EQ(file.kind, description("text/plain"));
    EXPECT_EQ(file.tagSortRank, 5);
    EXPECT_FALSE(file.isHidden);

    const FileItem emptied(readme, base.resolved(QUrl("docs/readme.txt")), 0, false, types);
    EXPECT_EQ(emptied.size, 0);

    // The directory flag outranks the .jpg in the name. The name loses the path's trailing slash,
    // 9000 replaces the entry's own size of 0, and the missing date becomes distantPast().
    const FileItem folder(Archive::Entry{"shots.jpg/", 0, true, std::nullopt},
                          base.resolved(QUrl("shots.jpg")), 9000, false, types);
    EXPECT_EQ(folder.name, "shots.jpg");
    EXPECT_EQ(folder.size, 9000);
    EXPECT_EQ(folder.kind, "Folder");
    EXPECT_FALSE(folder.isImage);
    EXPECT_EQ(folder.dateModified, distantPast());

    const FileItem deck(Archive::Entry{".deck.pptx", 1, false, std::nullopt},
                        base.resolved(QUrl(".deck.pptx")), std::nullopt, true, types);
    EXPECT_TRUE(deck.isHidden);
    EXPECT_TRUE(deck.isSymlink);
    EXPECT_TRUE(deck.isDocument);

    const FileItem unknown(Archive::Entry{"x.qqqunknown", 1, false, std::nullopt},
                           base.resolved(QUrl("x.qqqunknown")), std::nullopt, false, types);
    EXPECT_EQ(unknown.kind, "Document");
}

TEST(ArchiveEntryTest, NameIsTheLastNonEmptyComponent)
{
    // Empty components at the end are skipped, so a//b// gives b. The path / has no other
    // component and gives itself, and an empty path stays empty.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"docs/readme.txt", "readme.txt"}, {"docs/", "docs"}, {"a//b//", "b"},
        {"plain", "plain"},                {"/", "/"},        {"", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ((Archive::Entry{QString::fromUtf8(path), 0, false, std::nullopt}.name()),
                  QString::fromUtf8(name))
            << path;
}

TEST(FileItemKeysTest, SortKeysAndEquality)
{
    FileItem a;
    a.url = QUrl::fromLocalFile("/data/shots/b.png");
    a.tags = {"Red", "Work"};
    EXPECT_EQ(a.path(), "/data/shots/b.png");
    EXPECT_EQ(a.folderPath(), "/data/shots");
    EXPECT_EQ(a.tagText(), "Red, Work");
    EXPECT_EQ(a.dateModified, distantPast());
    EXPECT_EQ(distantPast(), QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC));

    const QDateTime added(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC);
    FileItem b = a;
    // Equal items must have equal hashes, or a hashed set could hold the same item twice.
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.dateAdded = added;
    EXPECT_EQ(b.dateAddedOrPast(), added);
    EXPECT_NE(a, b);
    b = a;
    b.sequence = SequenceSummary{12, 1};
    EXPECT_NE(a, b);

    FileItem top;
    // An item directly below the root must give / as its folder, not the empty text before the
    // slash.
    top.url = QUrl::fromLocalFile("/top");
    EXPECT_EQ(top.folderPath(), "/");
}
