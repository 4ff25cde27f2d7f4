/*
 * Checks how items are sorted into folders to enter and files to open, and which target then takes
 * the files. The sorting and target tests use made-up items and URLs with no files behind them, so
 * names and flags alone decide there. The last test builds real folders, links, a zip archive and
 * a server file, because isFolderURL and canEnter are asked about paths on the disk.
 */
#include "actions/opening/OpeningPlan.h"

#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using namespace Opening;

class OpeningPlanTest : public TempHomeTest {
protected:
    QUrl url(const QString& relative) const { return fileURL(temp / relative); }

    // Describes a file without creating it; flags not set here keep FileItem's defaults.
    FileItem file(const QString& name) const
    {
        FileItem item;
        item.url = url(name);
        item.name = name;
        return item;
    }
    // A package keeps isDirectory set as well, so code that looks at isDirectory alone would take
    // it for a plain folder.
    FileItem folder(const QString& name, bool isPackage = false) const
    {
        FileItem item = file(name);
        item.isDirectory = true;
        item.isPackage = isPackage;
        return item;
    }

    static QStringList names(const QList<FileItem>& items)
    {
        QStringList list;
        for (const FileItem& item : items)
            list.append(item.name);
        return list;
    }
};

TEST_F(OpeningPlanTest, EachRowIsSortedByTheFirstRuleThatApplies)
{
    // Plays a computer with no archive engine, as the lookup finds nothing for every name.
    const ArchiveEngines::Locate nothingInstalled = [](const QString&) { return std::nullopt; };
    // What an item is comes before what it is called: a folder named Backup.zip is entered as a
    // folder, and a package named Bundle.zip stays a file although archives are browsed. A plain
    // Photos.zip follows the browse flag. A compressed tar is entered, but notes.txt.gz, a single
    // compressed file, is not, and neither are installers and disk images.
    const struct {
        FileItem item;
        bool showPackages;
        bool browse;
        bool entered;
        // Rows that leave this out use the real lookup; only the last two replace it.
        ArchiveEngines::Locate locate = ArchiveEngines::find;
    } cases[] = {
        {folder("Sub"), false, false, true},
        {folder("Viewer.app", true), false, true, false},
        {folder("Viewer.app", true), true, true, true},
        {folder("Backup.zip"), false, true, true},
        {folder("Bundle.zip", true), false, true, false},
        {file("Photos.zip"), false, true, true},
        {file("Photos.zip"), false, false, false},
        {file("Site.tar.gz"), false, true, true},
        {file("Backup.tar.lzo"), false, true, true},
        {file("Tool.dmg"), false, true, false},
        {file("Setup.pkg"), false, true, false},
        {file("App.ipa"), false, true, false},
        {file("Setup.EXE"), false, true, false},
        {file("notes.txt.gz"), false, true, false},
        {file("notes.txt"), false, true, false},
        // With no engine that reads it, an archive is entered all the same:
        // the tab's listing then says what is missing.
        {file("Old.arj"), false, true, true, nothingInstalled},
        {file("data.zst"), false, true, true, nothingInstalled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.name.toStdString() + (c.showPackages ? ", packages shown" : "")
                     + (c.browse ? ", archives browsed" : ""));
        const Plan plan = sort({c.item}, c.showPackages, c.browse, c.locate);
        // Both lists are compared, so an item that landed in both or in neither would fail.
        EXPECT_EQ(names(plan.folders), c.entered ? QStringList{c.item.name} : QStringList{});
        EXPECT_EQ(names(plan.files), c.entered ? QStringList{} : QStringList{c.item.name});
    }
}

TEST_F(OpeningPlanTest, OnlyOneFileDecidesTheEditorOrThePlayer)
{
    FileItem image = file("still.png");
    image.isImage = true;
    EXPECT_TRUE(sort({image}, false, true).singleImage());
    // Any companion, file or folder, ends the single-image case even though the picture is still
    // selected.
    EXPECT_FALSE(sort({image, file("a.txt")}, false, true).singleImage());
    EXPECT_FALSE(sort({image, folder("Sub")}, false, true).singleImage());

    // The sequence extensions win over the picture flag, whatever their case: plate.EXR goes to
    // the player although singleImage is true. Two frames go to the workspace, as does an empty
    // list. For still.png the flag decides, not the name.
    const struct {
        QList<QUrl> urls;
        bool singleImage;
        Target target;
    } cases[] = {
        {{url("plate.EXR")}, true, Target::sequencePlayer},
        {{url("a.sxr")}, false, Target::sequencePlayer},
        {{url("a.dpx")}, false, Target::sequencePlayer},
        {{url("a.cin")}, false, Target::sequencePlayer},
        {{url("a.exr"), url("b.exr")}, false, Target::workspace},
        {{url("still.png")}, true, Target::picture},
        {{url("still.png")}, false, Target::workspace},
        {{}, false, Target::workspace},
    };
    for (const auto& c : cases)
        EXPECT_EQ(target(c.urls, c.singleImage), c.target) << c.urls.size();
}

TEST_F(OpeningPlanTest, FolderAndEnterTestsLookAtTheDiskArchivesAndServers)
{
    temp.file("Sub/a.txt", "a");
    temp.file("Viewer.app/Contents/run", "r");
    temp.file("plain.txt", "p");
    temp.file("Servers/Office.vlserver", "{}");
    ASSERT_TRUE(QFile::link(temp / "Sub", temp / "Link"));
    ASSERT_TRUE(QFile::link(temp / "Viewer.app", temp / "AppLink"));
    temp.file("src/2024/notes.txt", "n");
    ProcessRunner::Options options;
    // Running zip inside src stores the entry as 2024/notes.txt, so Photos.zip/2024 is a folder
    // within the archive.
    options.directory = temp / "src";
    ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", {"-qr", temp / "Photos.zip", "2024"}, options).status, 0);

    // The last two columns are canEnter with packages hidden and shown. They differ only for
    // Viewer.app, which is no folder but may be entered once packages are shown. Office.vlserver
    // is a regular file on disk and still counts as a folder, while a path below it does not.
    const struct {
        const char* path;
        bool folder;
        bool enterHidden;
        bool enterShown;
    } cases[] = {
        {"Sub", true, true, true},
        {"Link", true, true, true},
        {"plain.txt", false, false, false},
        {"missing", false, false, false},
        {"Viewer.app", false, false, true},
        // A link to a package is not the package's own folder entry.
        {"AppLink", false, false, false},
        {"Photos.zip/2024", true, true, true},
        {"Photos.zip/2024/notes.txt", false, false, false},
        {"Servers/Office.vlserver", true, true, true},
        {"Servers/Office.vlserver/projects", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isFolderURL(url(c.path)), c.folder);
        EXPECT_EQ(canEnter(url(c.path), false), c.enterHidden);
        EXPECT_EQ(canEnter(url(c.path), true), c.enterShown);
    }
}

} // namespace
} // namespace tarnwick::test
