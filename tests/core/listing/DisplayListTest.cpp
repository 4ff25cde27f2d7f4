/*
 * Checks the step from a raw folder listing to the rows a tab shows. Items are sorted first, then
 * the list is built from them with the tab's options: filters drop rows, sequences may be
 * collapsed, and a parent row may be put on top. The tests compare mostly names, using items made
 * in memory with only the fields that matter to the case. Sorting and building are separate calls,
 * so the sort order and the folder setting must agree between them.
 */
#include "core/listing/DisplayList.h"
#include "support/ItemNames.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using tarnwick::test::names;

namespace {

FileItem entry(const QString& name, qint64 size = 0)
{
    FileItem item;
    item.url = QUrl::fromLocalFile("/work/" + name);
    item.name = name;
    item.size = size;
    return item;
}

FileItem folder(const QString& name)
{
    FileItem item = entry(name);
    item.isDirectory = true;
    return item;
}

// A package is a directory with one more flag. It is built on folder() so that code looking only
// at isDirectory would take it for a plain folder, which the media filter cases rely on.
FileItem package(const QString& name)
{
    FileItem item = folder(name);
    item.isPackage = true;
    return item;
}

// The flag is a pointer to a member, so one helper can set whichever bool the caller names. The
// item is taken by value and the caller's copy stays as it was.
FileItem flagged(FileItem item, bool FileItem::*flag)
{
    item.*flag = true;
    return item;
}

// The rows for `items` as a tab with these options would show them.
QStringList shown(const QList<FileItem>& items, DisplayList::Options options)
{
    // The same options feed both the sort and the list, so the two can't disagree about order or
    // folders.
    return names(DisplayList(DisplayList::sorted(items, options.sortOrder, options.foldersFirst),
                             options).rows);
}

const QUrl kParent = QUrl::fromLocalFile("/");

} // namespace

TEST(DisplayListTest, ParentRowThenFoldersPackagesAndFilesEachByName)
{
    const QList<FileItem> items{entry("b10.txt"), package("Tool.app"), folder("photos"),
                                entry("B2.txt"), folder("Archive"), entry("a.txt")};
    // Packages are sorted among themselves after the folders and before the files. Names compare
    // without case and with digits read as numbers, so B2 comes before b10.
    EXPECT_EQ(shown(items, {.parentLink = kParent}),
              (QStringList{"..", "Archive", "photos", "Tool.app", "a.txt", "B2.txt", "b10.txt"}));
    // Without folders first, all kinds mix by name, yet the parent row still leads.
    EXPECT_EQ(shown(items, {.foldersFirst = false, .parentLink = kParent}),
              (QStringList{"..", "a.txt", "Archive", "B2.txt", "b10.txt", "photos", "Tool.app"}));

    // Built from the unsorted items on purpose: the parent row is put on top by the list itself
    // and doesn't depend on a sort.
    const FileItem parent = DisplayList(items, {.parentLink = kParent}).rows.first();
    EXPECT_TRUE(parent.isParentLink);
    EXPECT_TRUE(parent.isDirectory);
    EXPECT_EQ(parent.url, kParent);
    EXPECT_EQ(parent.kind, "Parent folder");
    EXPECT_EQ(parent.tagSortRank, 5);
}

TEST(DisplayListTest, EqualKeysKeepTheListingOrderInEitherDirection)
{
    const QList<FileItem> items{entry("zeta", 5), entry("alpha", 7), entry("mid", 5),
                                entry("beta", 5), entry("big", 9)};
    // Descending is not ascending read backwards. The three items of size 5 stay as zeta, mid,
    // beta both times, whereas a plain reversal would give beta, mid, zeta.
    for (const bool ascending : {true, false}) {
        const QList<SortDescriptor> bySize{{FileItemKey::size, ascending}};
        const QStringList expected = ascending
            ? QStringList{"zeta", "mid", "beta", "alpha", "big"}
            : QStringList{"big", "alpha", "zeta", "mid", "beta"};
        EXPECT_EQ(shown(items, {.sortOrder = bySize}), expected) << ascending;
    }
}

TEST(DisplayListTest, FiltersNarrowTheRowsButNeverDropTheParentRow)
{
    const QList<FileItem> items{
        entry("École.pdf"), flagged(entry("Clip.mov"), &FileItem::isVideo),
        flagged(entry(".env"), &FileItem::isHidden), flagged(entry("eve.jpg"), &FileItem::isImage),
        folder("Épreuves"), package("Editor.app"), entry("notes.txt")};
    // The filter text loses its outer spaces and tabs, then matches anywhere in the name: " \tE\t
    // " becomes E and finds notes.txt too, but not Clip.mov. A line break is kept as part of the
    // text and so matches nothing. Media filters keep plain folders so that one can still go into
    // them, but drop Editor.app.
    const struct {
        const char* what;
        // Designated initialisers must follow the order in which Options declares its fields, so
        // reordering them there breaks the cases here.
        DisplayList::Options options;
        QStringList rows;
    } cases[] = {
        {"hidden files left out", {},
         {"Épreuves", "Editor.app", "Clip.mov", "École.pdf", "eve.jpg", "notes.txt"}},
        {"hidden files shown", {.showHidden = true},
         {"Épreuves", "Editor.app", ".env", "Clip.mov", "École.pdf", "eve.jpg", "notes.txt"}},
        {"trimmed text, case and accents ignored", {.filter = " \tE\t "},
         {"Épreuves", "Editor.app", "École.pdf", "eve.jpg", "notes.txt"}},
        {"anywhere in the name", {.filter = "COLE"}, {"École.pdf"}},
        {"a line break is no blank", {.filter = "e\n"}, {}},
        {"nothing matches", {.filter = "zzz", .parentLink = kParent}, {".."}},
        {"images and plain folders", {.mediaFilter = MediaFilter::images},
         {"Épreuves", "eve.jpg"}},
        {"video and plain folders, no packages", {.mediaFilter = MediaFilter::video},
         {"Épreuves", "Clip.mov"}},
    };
    for (const auto& step : cases)
        EXPECT_EQ(shown(items, step.options), step.rows) << step.what;
}

TEST(DisplayListTest, CollapsedSequencesAreSortedAgainAndPassTheVideoFilter)
{
    QList<FileItem> items{entry("a.txt"), entry("m.mov"), folder("out")};
    for (const int frame : {1, 2, 3})
        items.append(flagged(entry(QStringLiteral("z_%1.exr").arg(frame, 4, 10, QLatin1Char('0'))),
                             &FileItem::isImage));
    // A hidden frame is left out before frames are gathered.
    items.append(flagged(entry("z_0004.exr"), &FileItem::isHidden));

    // Sorted by kind, the summary row's new kind puts it last.
    const DisplayList byKind(DisplayList::sorted(items, {{FileItemKey::kind, true}}, true),
                             {.sortOrder = {{FileItemKey::kind, true}}, .collapseSequences = true});
    // The row gets its kind only when the frames are collapsed, after the first sort. That is why
    // the sort order is passed to the list as well as to sorted().
    EXPECT_EQ(names(byKind.rows).last(), "z_[0001-0003].exr");
    EXPECT_EQ(byKind.sequenceFrames.size(), 1);
    // Three owners and not four, because the hidden frame never joined the run.
    EXPECT_EQ(byKind.frameOwner.size(), 3);

    const DisplayList video(DisplayList::sorted(items, {}, true),
                            {.collapseSequences = true, .mediaFilter = MediaFilter::video});
    // The frames are flagged as images, yet their summary row passes as video. m.mov drops out
    // because the filter goes by the isVideo flag, which is not set here, and not by the
    // extension.
    EXPECT_EQ(names(video.rows), (QStringList{"out", "z_[0001-0003].exr"}));

    const DisplayList notCollapsed(DisplayList::sorted(items, {}, true), {});
    // Seven items less the hidden frame; without collapsing, each visible frame keeps its own row
    // and no owners are recorded.
    EXPECT_EQ(notCollapsed.rows.size(), 6);
    EXPECT_TRUE(notCollapsed.frameOwner.isEmpty());
}
