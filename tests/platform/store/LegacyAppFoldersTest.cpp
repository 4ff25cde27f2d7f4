/*
 * Checks the move from the Velloran and Moorcrest folders into the Tarnwick folder by comparing
 * whole folder trees. Each case builds the same starting layout in two temporary base folders,
 * migrates both in one call, compares the listings, and migrates again to show that a finished
 * move is stable. A second test covers the two questions about a path that stand on their own:
 * whether a folder is effectively empty and whether a path is a symbolic link.
 */
#include "platform/store/LegacyAppFolders.h"

#include "support/FolderTree.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace tarnwick {
namespace {

using test::TempFolder;
using test::tree;

// Reads the text stored in the link, not what it leads to, so a relative target can be told from
// an absolute one. readlink adds no terminating zero, hence the explicit length; a failure, such
// as a path that is no link, gives an empty array.
QByteArray linkText(const QString& path)
{
    char buffer[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return length < 0 ? QByteArray() : QByteArray(buffer, length);
}

TEST(LegacyAppFoldersTest, EachLegacyFolderMovesOverWithoutOverwritingAnything)
{
    // In the expected listings a trailing slash marks a folder, an equals sign parts a file from
    // its content, and @ marks a link without telling its target.
    const struct {
        const char* name;
        std::function<void(const TempFolder&)> make;
        QStringList after;
    } cases[] = {
        {"no legacy folders",
         [](const TempFolder& b) { b.file("Tarnwick/a", "1"); },
         {"Tarnwick/", "Tarnwick/a=1"}},
        {"only Velloran: it becomes the product folder with the marker, and a link",
         [](const TempFolder& b) { b.file("Velloran/x", "1"); b.file("Velloran/sub/y", "2"); },
         {"Tarnwick/", "Tarnwick/.from-Velloran=", "Tarnwick/sub/", "Tarnwick/sub/y=2", "Tarnwick/x=1", "Velloran@"}},
        {"an effectively empty product folder is replaced whole",
         [](const TempFolder& b) {
             // None of these three entries counts as content, so the listing afterwards has
             // neither .DS_Store nor the empty folder.
             b.file("Tarnwick/.DS_Store", "p");
             b.file("Tarnwick/empty/.DS_Store", "p");
             b.folder("Tarnwick/empty/deeper");
             b.file("Velloran/x", "1");
         },
         {"Tarnwick/", "Tarnwick/.from-Velloran=", "Tarnwick/x=1", "Velloran@"}},
        {"both hold content: free names move, folders merge, a clash stays in the legacy folder",
         [](const TempFolder& b) {
             b.file("Tarnwick/keep", "product");
             b.file("Tarnwick/same", "product");
             b.file("Tarnwick/shared/p", "1");
             // The two .DS_Store files are no real clash: the product's stays and the legacy one
             // is dropped. The file named same does clash, so its legacy copy stays, and because
             // Velloran still holds something it remains a folder and gets no link.
             b.file("Tarnwick/.DS_Store", "product");
             b.file("Velloran/new", "v");
             b.file("Velloran/same", "legacy");
             b.file("Velloran/shared/q", "2");
             b.file("Velloran/.DS_Store", "legacy");
         },
         {"Tarnwick/", "Tarnwick/.DS_Store=product", "Tarnwick/.from-Velloran=", "Tarnwick/keep=product",
          "Tarnwick/new=v", "Tarnwick/same=product", "Tarnwick/shared/", "Tarnwick/shared/p=1",
          "Tarnwick/shared/q=2", "Velloran/", "Velloran/same=legacy"}},
        {"Moorcrest alone: moved, no marker, no link",
         [](const TempFolder& b) { b.file("Moorcrest/m", "1"); },
         {"Tarnwick/", "Tarnwick/m=1"}},
        {"Velloran already a link: nothing changes",
         [](const TempFolder& b) {
             b.file("Tarnwick/.from-Velloran");
             b.file("Tarnwick/a", "1");
             // The target is relative, so it resolves against the folder that holds the link.
             QFile::link("Tarnwick", b / "Velloran");
         },
         {"Tarnwick/", "Tarnwick/.from-Velloran=", "Tarnwick/a=1", "Velloran@"}},
        {"a clashing marker is deleted from the legacy side, which then goes",
         [](const TempFolder& b) {
             b.file("Tarnwick/.from-Velloran");
             b.file("Tarnwick/a", "1");
             b.file("Velloran/z", "2");
         },
         {"Tarnwick/", "Tarnwick/.from-Velloran=", "Tarnwick/a=1", "Tarnwick/z=2", "Velloran@"}},
        {"Velloran then Moorcrest merge into one product folder",
         [](const TempFolder& b) {
             b.file("Velloran/v", "1");
             b.file("Moorcrest/m", "2");
             // Velloran's v has taken the name by the time Moorcrest is merged, so this copy stays
             // behind and keeps the Moorcrest folder in being.
             b.file("Moorcrest/v", "older");
         },
         {"Moorcrest/", "Moorcrest/v=older", "Tarnwick/", "Tarnwick/.from-Velloran=", "Tarnwick/m=2",
          "Tarnwick/v=1", "Velloran@"}},
        {"a dangling link in the product folder holds its name",
         [](const TempFolder& b) {
             b.folder("Tarnwick");
             // The target does not exist, so a check that follows links would call the name x
             // free. The link itself has to count as the holder of the name.
             QFile::link(b / "nowhere", b / "Tarnwick/x");
             b.file("Velloran/x", "1");
         },
         {"Tarnwick/", "Tarnwick/.from-Velloran=", "Tarnwick/x@", "Velloran/", "Velloran/x=1"}},
    };
    for (const auto& step : cases) {
        // Two bases with equal layouts show that every path in the list is migrated, not just the
        // first.
        const TempFolder data, caches;
        step.make(data);
        step.make(caches);
        LegacyAppFolders::migrate({data.path(), caches.path()});
        EXPECT_EQ(tree(data.path()), step.after) << step.name;
        EXPECT_EQ(tree(caches.path()), step.after) << step.name;
        if (step.after.contains("Velloran@")) {
            EXPECT_EQ(linkText(data / "Velloran"), "Tarnwick") << step.name;
        }
        // Once done, running again changes nothing.
        LegacyAppFolders::migrate({data.path(), caches.path()});
        EXPECT_EQ(tree(data.path()), step.after) << step.name << ", run again";
    }
}

TEST(LegacyAppFoldersTest, AFolderIsEffectivelyEmptyWithOnlyFinderFilesAndEmptyFolders)
{
    const TempFolder temp;
    temp.file("empty-ish/.DS_Store", "x");
    temp.file("empty-ish/a/b/.DS_Store", "x");
    temp.folder("empty");
    // The only real file lies two levels down, so the check has to descend through folders that
    // hold nothing but folders.
    temp.file("full/a/b/note", "x");
    temp.folder("linked");
    // A link inside a folder is content, even when it leads to an empty folder.
    QFile::link(temp / "empty", temp / "linked/link");
    temp.file("file", "x");
    QFile::link(temp / "empty", temp / "link-to-empty");
    const struct {
        const char* path;
        bool empty;
    } cases[] = {
        {"empty", true}, {"empty-ish", true}, {"full", false}, {"linked", false},
        {"file", false}, {"missing", false}, {"link-to-empty", true}, // the path itself is followed
    };
    for (const auto& step : cases)
        EXPECT_EQ(LegacyAppFolders::isEffectivelyEmptyFolder(temp / step.path), step.empty) << step.path;
    EXPECT_TRUE(LegacyAppFolders::isSymbolicLink(temp / "link-to-empty"));
    EXPECT_FALSE(LegacyAppFolders::isSymbolicLink(temp / "empty"));
    EXPECT_FALSE(LegacyAppFolders::isSymbolicLink(temp / "missing"));
}

} // namespace
} // namespace tarnwick
