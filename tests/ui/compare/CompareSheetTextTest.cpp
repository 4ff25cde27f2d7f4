/*
 * Checks the wording of the folder comparison: side names, summary, status words, detail lines,
 * sizes, progress, empty-list messages and filter tiles. The functions are called with entries
 * made in memory, so no widget, event loop or file is needed. A small helper builds the entries
 * with equal dates, and a test then changes the fields that matter to its case. Longer sets of
 * cases run from tables that name the failing one.
 */
#include "ui/compare/CompareSheetText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::CompareSheetText {
namespace {

using Status = CompareEntry::Status;
using Filter = CompareEntry::Filter;

// The entries' dates count nanoseconds, so tests write them as multiples of this.
constexpr qint64 kSecond = 1'000'000'000;

// Makes an entry whose date is set only for a side that has the item. Where both have it the dates
// are equal, so neither side is newer until a test moves one of them.
CompareEntry entry(const QString& path, Status status, qint64 left = 0, qint64 right = 0)
{
    CompareEntry made;
    made.relPath = path;
    made.status = status;
    made.leftSize = left;
    made.rightSize = right;
    if (status != Status::onlyRight)
        made.leftDate = 100 * kSecond;
    if (status != Status::onlyLeft)
        made.rightDate = 100 * kSecond;
    return made;
}

// The names used in the expected texts: the left side is Photos and the right side is Backup.
const SideNames kNames{u"Photos"_s, u"Backup"_s};

TEST(CompareSheetTextTest, SideNamesFallBackToLeftAndRightForOneLastComponent)
{
    EXPECT_EQ(sideNames(QUrl(u"file:///a/Photos"_s), QUrl(u"file:///b/Backup"_s)), kNames);
    // The full paths differ, but the names come from the last component, which is "Photos" on both
    // sides.
    EXPECT_EQ(sideNames(QUrl(u"file:///disk1/Photos"_s), QUrl(u"file:///disk2/Photos"_s)),
              (SideNames{u"Left"_s, u"Right"_s}));
    // The labels are built from the names passed in, so the fallback words reach the tiles too,
    // even with no entries.
    const QList<Tile> tiles = filterTiles({}, false, {u"Left"_s, u"Right"_s});
    EXPECT_EQ(tiles[1].label, u"Left only"_s);
    EXPECT_EQ(tiles[2].label, u"Right only"_s);
}

TEST(CompareSheetTextTest, TheSummaryNamesIdenticalResultsOnlyOnceFinished)
{
    const QList<CompareEntry> one{entry(u"a"_s, Status::identical)};
    QList<CompareEntry> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(entry(QString::number(i), Status::identical));
    CompareEntry cloud = entry(u"c"_s, Status::identical);
    // An entry whose contents could not be compared keeps its status, so it still counts as an
    // identical item in the summary.
    cloud.notCompared = CompareEntry::CloudOnly{};
    // One only left, two only right and one different, the 1, 2 and 1 of the expected sentence.
    const QList<CompareEntry> mixed{entry(u"a"_s, Status::onlyLeft), entry(u"b"_s, Status::onlyRight),
                                    entry(u"c"_s, Status::onlyRight), entry(u"d"_s, Status::differs)};
    struct Case {
        const char* name;
        QList<CompareEntry> entries;
        bool compared;
        // While a comparison runs the verdict "Identical" is withheld even if the previous result
        // was: twelve identical entries then give three zeros.
        bool running;
        Summary expected;
    };
    const QList<Case> cases{
        {"before any comparison", {}, false, false, {u"only left: 0 · only right: 0 · different: 0"_s, false}},
        {"one identical entry", one, true, false, {u"Identical — 1 item match"_s, true}},
        {"twelve identical entries", twelve, true, false, {u"Identical — 12 items match"_s, true}},
        {"no entries", {}, true, false, {u"Identical — the folders match"_s, true}},
        {"identical but not compared", {cloud}, true, false, {u"Identical — 1 item match"_s, true}},
        {"a rerun after an identical result", twelve, true, true,
         {u"only left: 0 · only right: 0 · different: 0"_s, false}},
        {"differences", mixed, true, false, {u"only left: 1 · only right: 2 · different: 1"_s, false}},
    };
    for (const Case& c : cases) {
        // The trace puts the case's name into a failure message, which the shared line of the
        // check could not tell.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(summary(c.entries, c.compared, c.running), c.expected);
    }
}

TEST(CompareSheetTextTest, StatusWordsNameTheNewerSideFromOneAndAHalfSeconds)
{
    CompareEntry leftNewer = entry(u"a"_s, Status::differs);
    // Left is at 200 s against 100 s on the right, far beyond the tolerance.
    leftNewer.leftDate = 200 * kSecond;
    CompareEntry rightNewer = entry(u"a"_s, Status::differs);
    // Two seconds apart, which is enough for the right side to be called newer.
    rightNewer.rightDate = 102 * kSecond;
    CompareEntry close = entry(u"a"_s, Status::differs);
    // One second apart is below one and a half, so the sides differ without either being newer.
    close.leftDate = 101 * kSecond;
    struct Case {
        CompareEntry entry;
        QString word;
    };
    for (const Case& c : QList<Case>{{entry(u"a"_s, Status::onlyLeft), u"Photos only"_s},
                                     {entry(u"a"_s, Status::onlyRight), u"Backup only"_s},
                                     {leftNewer, u"Different · Photos is newer"_s},
                                     {rightNewer, u"Different · Backup is newer"_s},
                                     {close, u"Different"_s},
                                     {entry(u"a"_s, Status::identical), u"Identical"_s}}) {
        EXPECT_EQ(statusWord(c.entry, kNames), c.word);
    }
}

TEST(CompareSheetTextTest, DetailLinesCarryWarningsLocksAndNarrowSizes)
{
    CompareEntry contents = entry(u"c.psd"_s, Status::differs, 1000, 1000);
    // Sizes and dates are equal here, so the flag alone makes the line say that the contents
    // differ.
    contents.contentDiffers = true;
    CompareEntry cloud = entry(u"cloud.mov"_s, Status::differs, 10, 20);
    cloud.notCompared = CompareEntry::CloudOnly{};
    CompareEntry unreadable = entry(u"u.txt"_s, Status::identical, 3, 3);
    // The reason is carried as text and appended to the line as it is.
    unreadable.notCompared = CompareEntry::Unreadable{u"“u.txt”: Permission denied"_s};
    // 1000 and 2000 bytes come out as "1 KB" and "2 KB", so the sizes are counted in thousands.
    CompareEntry newer = entry(u"n.txt"_s, Status::differs, 1000, 2000);
    newer.leftDate = 200 * kSecond;
    CompareEntry folder = entry(u"sub"_s, Status::differs);
    // For a folder the narrow line says "Folder" for both sides instead of sizes.
    folder.isDirectory = true;
    folder.rightDate = 300 * kSecond;
    struct Case {
        const char* name;
        CompareEntry entry;
        // Says that a newer file would be replaced by an older one. It is passed in and not worked
        // out from the dates: the entry in that case has equal dates and still gets the warning.
        bool newer;
        // Empty when the item is not locked. Otherwise it holds the reason that follows "Will be
        // skipped —", and the line takes the danger ink.
        std::optional<QString> lock;
        bool narrow;
        DetailLine expected;
    };
    // The last value of an expected line is true for the warning and danger lines here and false
    // for the others.
    const QList<Case> cases{
        {"contents only", contents, false, {}, false,
         {u"Different · same size and date, contents differ"_s, DetailInk::difference, false}},
        {"cloud-only", cloud, false, {}, false,
         {u"Different · not compared — cloud-only"_s, DetailInk::warning, true}},
        {"unreadable", unreadable, false, {}, false,
         {u"Identical · not compared — can't be read: “u.txt”: Permission denied"_s, DetailInk::warning, true}},
        {"a newer file replaced", entry(u"x"_s, Status::differs), true, {}, false,
         {u"Different · newer — will be replaced by an older one"_s, DetailInk::warning, true}},
        {"locked", entry(u"x"_s, Status::onlyLeft), false, u"it is locked on the receiving side"_s, false,
         {u"Photos only · Will be skipped — it is locked on the receiving side"_s, DetailInk::danger, true}},
        {"identical", entry(u"x"_s, Status::identical), false, {}, false, {u"Identical"_s, DetailInk::match, false}},
        {"only right", entry(u"x"_s, Status::onlyRight, 0, 5), false, {}, false,
         {u"Backup only"_s, DetailInk::dim, false}},
        {"narrow", newer, false, {}, true,
         {u"Different · Photos is newer · 1 KB → 2 KB"_s, DetailInk::difference, false}},
        {"narrow, only right", entry(u"x"_s, Status::onlyRight, 0, 5), false, {}, true,
         {u"Backup only · — → 5 B"_s, DetailInk::dim, false}},
        {"narrow folder", folder, false, {}, true,
         {u"Different · Backup is newer · Folder → Folder"_s, DetailInk::difference, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detailLine(c.entry, c.newer, c.lock, c.narrow, kNames), c.expected);
    }
}

TEST(CompareSheetTextTest, SideTextsAndTableSizes)
{
    // The folder has sizes on purpose: they must not show, as "Folder" takes their place.
    CompareEntry folder = entry(u"sub"_s, Status::differs, 4096, 4096);
    folder.isDirectory = true;
    const CompareEntry right = entry(u"r"_s, Status::onlyRight, 0, 2048);
    // The second argument picks the side, true for the left. An item that exists only on the right
    // has a dash there, even though its left size is stored as 0.
    EXPECT_EQ(sideText(right, true), u"—"_s);
    EXPECT_EQ(sideText(right, false), u"2 KB"_s);
    EXPECT_EQ(sideText(folder, true), u"Folder"_s);
    EXPECT_EQ(sideText(folder, false), u"Folder"_s);
    EXPECT_EQ(tableSize(right, true), u"—"_s);
    EXPECT_EQ(tableSize(entry(u"l"_s, Status::onlyLeft, 10), false), u"—"_s);
    EXPECT_EQ(tableSize(entry(u"l"_s, Status::onlyLeft, 10), true), u"10 B"_s);
    EXPECT_EQ(tableWord(Status::onlyLeft), u"Only left"_s);
}

TEST(CompareSheetTextTest, ComparingStatusShowsThePercentCutTowardZero)
{
    using Progress = CompareFolderModel::ContentProgress;
    EXPECT_EQ(comparingStatus(std::nullopt), u"Comparing…"_s);
    // A total of 0 gives no percentage, so the line stays the plain one, even though a file name
    // is known.
    EXPECT_EQ(comparingStatus(Progress{0, 0, u"a.psd"_s}), u"Comparing…"_s);
    EXPECT_EQ(comparingStatus(Progress{5, 20, u"a.psd"_s}), u"Comparing contents: 25 % — a.psd"_s);
    // 1 of 3 is 33.3 percent and shows as 33. 5 of 20 is exactly 25.
    EXPECT_EQ(comparingStatus(Progress{1, 3, u"b/c.tif"_s}), u"Comparing contents: 33 % — b/c.tif"_s);
}

TEST(CompareSheetTextTest, TheListSaysWhyAGroupIsEmpty)
{
    QList<CompareEntry> seven;
    for (int i = 0; i < 7; ++i)
        seven.append(entry(QString::number(i), Status::identical));
    const QList<CompareEntry> onlyRight{entry(u"r"_s, Status::onlyRight)};
    // The second argument is how many entries the chosen group shows. Here it is 0 while a
    // difference exists elsewhere, so the message speaks of the group and not of identical
    // folders.
    EXPECT_EQ(listMessage(onlyRight, group(onlyRight, Filter::onlyLeft).size(), true),
              (ListMessage{u"Nothing in this group"_s, false}));
    // The whole result is identical, so an empty group gets the same sentence as the summary, with
    // the count taken from the full list.
    EXPECT_EQ(listMessage(seven, group(seven, Filter::onlyLeft).size(), true),
              (ListMessage{u"Identical — 7 items match"_s, true}));
    EXPECT_EQ(listMessage(seven.mid(0, 1), 0, true), (ListMessage{u"Identical — 1 item match"_s, true}));
    EXPECT_EQ(listMessage({}, 0, true), (ListMessage{u"Identical — the folders match"_s, true}));
    EXPECT_EQ(listMessage({}, 0, false), std::nullopt) << "before a result the list shows only its header";
    // With one entry to show there is no message, and the list itself appears.
    EXPECT_EQ(listMessage(onlyRight, 1, true), std::nullopt);
}

TEST(CompareSheetTextTest, TilesCountEveryGroupAndTheIdenticalTileComesWithItsOption)
{
    const QList<CompareEntry> entries{entry(u"a"_s, Status::onlyLeft), entry(u"b"_s, Status::differs),
                                      entry(u"c"_s, Status::identical), entry(u"d"_s, Status::identical)};
    const QList<Tile> off = filterTiles(entries, false, kNames);
    ASSERT_EQ(off.size(), 4);
    // The first tile counts every entry handed in, the two identical ones included, so it says 4.
    EXPECT_EQ(off[0], (Tile{Filter::all, 4, u"All differences"_s}));
    EXPECT_EQ(off[3], (Tile{Filter::differs, 1, u"Different"_s}));
    const QList<Tile> on = filterTiles(entries, true, kNames);
    // With the option on a fifth tile is added at the end, and the first one is renamed, since it
    // no longer stands for differences alone.
    ASSERT_EQ(on.size(), 5);
    EXPECT_EQ(on[0].label, u"All items"_s);
    EXPECT_EQ(on[4], (Tile{Filter::identical, 2, u"Identical"_s}));
    EXPECT_EQ(group(entries, Filter::identical).size(), 2);
    // The group for all entries is the list itself, in the same order.
    EXPECT_EQ(group(entries, Filter::all), entries);
    CompareEntry cloud = entries[2];
    cloud.notCompared = CompareEntry::CloudOnly{};
    // Only the cloud entry lacks a comparison, so the note counts 1. When none does, there is no
    // note instead of one with 0.
    EXPECT_EQ(notComparedNote({cloud, entries[0]}), u"Not compared (cloud-only or unreadable): 1"_s);
    EXPECT_EQ(notComparedNote(entries), std::nullopt);
}

} // namespace
} // namespace tarnwick::CompareSheetText
