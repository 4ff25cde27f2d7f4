/*
 * Checks the values FileResources reports for items made in a temporary folder: names, sizes,
 * dates, hidden state, packages, applications and links. The tests create items, read them through
 * the fixture's helper and compare single fields. Two ways of reading are kept apart: read
 * describes the item at the path, even when that is a link, while readTarget describes what a link
 * leads to. The fixture's FileResources object remembers hidden lists, so the order of creating
 * and reading matters.
 */
#include "platform/files/FileResources.h"

#include "support/TempFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Each test gets a new fixture and with it a new FileResources, so nothing remembered in one test
// reaches the next.
class FileResourcesTest : public TempFolderTest {
protected:
    // Records a failure and returns empty values when the item is unreadable, so callers can use
    // the result directly. The ASSERT macros cannot be used here because they need a function that
    // returns nothing.
    FileResources::Values read(const QString& path)
    {
        const auto values = resources.read(path);
        if (!values)
            ADD_FAILURE() << "unreadable: " << path.toStdString();
        return values.value_or(FileResources::Values{});
    }

    // Stores the target text as given. A relative target such as Editor.app is therefore resolved
    // from the folder that holds the link.
    void link(const QString& target, const QString& name)
    {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(temp / name).constData()),
                  0);
    }

    FileResources resources;
};

} // namespace

TEST_F(FileResourcesTest, FileValues)
{
    const QString path = temp.file("Holiday.JPG", QByteArray(1500, 'x'));
    const auto values = read(path);

    EXPECT_EQ(values.name, "Holiday.JPG");
    EXPECT_EQ(values.isDirectory, false);
    EXPECT_EQ(values.isPackage, false);
    EXPECT_EQ(values.isSymbolicLink, false);
    EXPECT_EQ(values.isHidden, false);
    EXPECT_EQ(values.isApplication, false);
    EXPECT_EQ(values.fileSize, 1500);
    ASSERT_TRUE(values.totalFileAllocatedSize.has_value());
    // How much space a file takes up depends on the file system, so only the presence and sign of
    // the value are checked.
    EXPECT_GE(*values.totalFileAllocatedSize, 0);
    ASSERT_TRUE(values.contentModificationDate.has_value());
    // QDateTime compares moments in time, so a local time and the same moment in UTC are equal.
    // The check of the time spec below is needed as well.
    EXPECT_EQ(*values.contentModificationDate, QFileInfo(path).lastModified());
    EXPECT_EQ(values.contentModificationDate->timeSpec(), Qt::UTC);
    EXPECT_FALSE(values.addedToDirectoryDate.has_value());
    EXPECT_EQ(values.isAliasFile, false);
    ASSERT_TRUE(values.contentType.has_value());
    EXPECT_EQ(values.contentType->identifier, "image/jpeg");
}

TEST_F(FileResourcesTest, FolderHasNoSizeAndTheFolderType)
{
    const auto values = read(temp.folder("Photos"));
    EXPECT_EQ(values.isDirectory, true);
    // Folders report no size at all rather than zero, which would read as an empty file.
    EXPECT_FALSE(values.fileSize.has_value());
    EXPECT_FALSE(values.totalFileAllocatedSize.has_value());
    EXPECT_EQ(values.contentType, ContentType::folder());
}

TEST_F(FileResourcesTest, MissingItemIsUnreadable)
{
    EXPECT_FALSE(resources.read(temp / "gone.txt").has_value());
    EXPECT_FALSE(resources.read(QString()).has_value());
}

TEST_F(FileResourcesTest, HiddenByLeadingDotOrTheFoldersHiddenList)
{
    // Written before the first read, because the list is remembered from then on. The blank line
    // at its end must hide nothing.
    temp.file(".hidden", "listed.txt\nListed Folder\n\n");
    // Entries match by exact name, so Listed.txt stays visible although listed.txt is hidden.
    const struct {
        QString name;
        bool hidden;
    } cases[] = {
        {temp.file(".dotted"), true},
        {temp.file("listed.txt"), true},
        {temp.folder("Listed Folder"), true},
        {temp.file("Listed.txt"), false},
        {temp.file("plain.txt"), false},
        {temp.file("sub/listed.txt"), false},  // the list names its own folder's items only
    };
    for (const auto& [path, hidden] : cases)
        EXPECT_EQ(read(path).isHidden, hidden) << path.toStdString();
}

TEST_F(FileResourcesTest, HiddenListIsReadOncePerObject)
{
    const QString path = temp.file("later.txt");
    EXPECT_EQ(read(path).isHidden, false);
    temp.file(".hidden", "later.txt\n");
    // The first read already found that the folder has no list, and this object keeps that answer.
    // Only a new FileResources, as below, sees the change.
    EXPECT_EQ(read(path).isHidden, false);
    EXPECT_EQ(FileResources().read(path)->isHidden, true);
}

TEST_F(FileResourcesTest, PackagesAndApplications)
{
    const QString appImage = temp.file("Tool-x86_64.AppImage");
    // The execute permission is what separates this file from NotRunnable.AppImage, which does not
    // count as an application.
    QFile::setPermissions(appImage, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Package endings count only on folders, so the file fake.app is neither package nor
    // application. A desktop file is an application without being a package.
    const struct {
        QString path;
        bool package, application;
    } cases[] = {
        {temp.folder("Editor.app"), true, true},
        {temp.folder("Kit.framework"), true, false},
        {temp.folder("Notes.rtfd"), true, false},
        {temp.folder("Disk.sparsebundle"), true, false},
        {temp.folder("Library.photoslibrary"), true, false},
        {temp.folder("Plain.folder"), false, false},
        {temp.file("fake.app"), false, false},
        {temp.file("editor.desktop"), false, true},
        {appImage, false, true},
        {temp.file("NotRunnable.AppImage"), false, false},
    };
    for (const auto& [path, package, application] : cases) {
        const auto values = read(path);
        EXPECT_EQ(values.isPackage, package) << path.toStdString();
        EXPECT_EQ(values.isApplication, application) << path.toStdString();
    }
}

TEST_F(FileResourcesTest, LinksDescribeThemselvesAndTheirTarget)
{
    temp.folder("Real Folder");
    temp.folder("Editor.app");
    temp.file("photo.jpg", "jpeg");
    link(temp / "Real Folder", "folder link");
    link("Editor.app", "editor link");
    link("photo.jpg", "photo link.jpg");
    link(temp / "nowhere", "dangling");

    const auto folderLink = read(temp / "folder link");
    EXPECT_EQ(folderLink.isSymbolicLink, true);
    // The link itself is not a directory, even though its target is. Code that wants to enter it
    // has to ask readTarget.
    EXPECT_EQ(folderLink.isDirectory, false);

    const auto folderTarget = FileResources::readTarget(temp / "folder link");
    ASSERT_TRUE(folderTarget.has_value());
    EXPECT_TRUE(folderTarget->isDirectory);
    EXPECT_FALSE(folderTarget->isPackage);

    const auto appTarget = FileResources::readTarget(temp / "editor link");
    ASSERT_TRUE(appTarget.has_value());
    EXPECT_TRUE(appTarget->isPackage);

    const auto fileTarget = FileResources::readTarget(temp / "photo link.jpg");
    ASSERT_TRUE(fileTarget.has_value());
    EXPECT_FALSE(fileTarget->isDirectory);

    // A dangling link can still be read as an item; only its target is missing.
    EXPECT_EQ(read(temp / "dangling").isSymbolicLink, true);
    EXPECT_FALSE(FileResources::readTarget(temp / "dangling").has_value());
}

TEST(PathExtensionTest, TextAfterTheLastDot)
{
    const struct {
        const char* name;
        const char* ext;
    } cases[] = {
        {"a.txt", "txt"}, {"A.JPG", "JPG"}, {"a.tar.gz", "gz"}, {"noext", ""},
        {".profile", ""}, {".config.json", "json"}, {"trailing.", ""}, {"", ""},
    };
    for (const auto& [name, ext] : cases)
        EXPECT_EQ(pathExtension(QString::fromUtf8(name)), QString::fromUtf8(ext)) << name;
}
