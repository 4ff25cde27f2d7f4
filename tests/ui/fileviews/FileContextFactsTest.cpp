#include "ui/fileviews/FileContextMenu.h"

#include "core/panes/ListingFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Whether an item is a folder to enter: the tab's rows decide for every place
// an item stands among the clicked ones, however the rows and the items are
// ordered, and only an item no row shows is looked up on the disk.
TEST(FileContextFactsTest, TheRowsDecideWhichItemsAreFoldersAndTheDiskOnlyForItemsNoRowShows)
{
    TempFolder temp;
    temp.folder(QStringLiteral("Shots"));
    temp.file(QStringLiteral("notes.txt"), "n");
    const auto row = [&](const QString& name, bool isDirectory) {
        FileItem item = namedItem(temp.path(), name);
        item.isDirectory = isDirectory;
        return item;
    };
    const auto item = [&](const QString& name) { return QUrl::fromLocalFile(temp / name); };
    // A listing read before "Shots" became a folder and "notes.txt" a file.
    const QList<FileItem> stale{row(QStringLiteral("notes.txt"), true), row(QStringLiteral("Shots"), false)};
    const struct {
        std::vector<qsizetype> shown; // positions of `stale` that are rows
        QList<QUrl> items;
        bool enterableFolder;
    } cases[] = {
        {{0, 1}, {item("Shots")}, false},
        {{0, 1}, {item("Shots"), item("Shots")}, false},
        {{1, 0}, {item("Shots"), item("notes.txt")}, true},
        {{1}, {item("notes.txt")}, false},
        {{0}, {item("Shots")}, true},
        {{}, {item("Shots"), item("Shots")}, true},
    };
    for (const auto& [shown, items, enterableFolder] : cases) {
        const DisplayRows rows(std::nullopt, stale, shown);
        EXPECT_EQ(FileContextMenu::gather(items, rows, {}).enterableFolder, enterableFolder)
            << items.size() << " items, " << shown.size() << " rows";
    }
}

} // namespace
