/*
 * Checks how numbered image files in a listing are folded into one summary row per run. The
 * constructor does all the work: it yields the rows to show, a map from each summary row to its
 * frames, and a map from each frame back to its row. Small builders make the file items, so the
 * tests need no files on disk. Whatever isn't folded must come through unchanged and in place.
 */
#include "core/listing/CollapsedSequences.h"
#include "support/ItemNames.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using tarnwick::test::names;

namespace {

// A fixed UTC time keeps the date sums free of the local time zone and its clock changes.
const QDateTime kMonday(QDate(2024, 3, 4), QTime(9, 0), Qt::UTC);

FileItem file(const QString& name, qint64 size = 1, int day = 0)
{
    FileItem item;
    item.url = QUrl::fromLocalFile("/renders/" + name);
    item.name = name;
    // The extension is whatever follows the last dot, in lower case, so "s_0002.EXR" gets "exr"
    // while its name keeps the capitals.
    item.ext = name.section(u'.', -1).toLower();
    item.size = size;
    item.dateModified = kMonday.addDays(day);
    return item;
}

// Zeros fill the number up to the padding, so 7 with a padding of 4 becomes 0007. A number that is
// already wider is not cut.
QList<FileItem> numbered(const QString& pattern, const QList<int>& numbers, int padding = 4)
{
    QList<FileItem> items;
    for (const int number : numbers)
        items.append(file(pattern.arg(number, padding, 10, QLatin1Char('0'))));
    return items;
}

// Both ends are included. The default of -1 skips nothing as long as the range starts at 0 or
// above.
QList<int> range(int first, int last, int skipped = -1)
{
    QList<int> numbers;
    for (int number = first; number <= last; ++number) {
        if (number != skipped)
            numbers.append(number);
    }
    return numbers;
}

} // namespace

TEST(CollapsedSequencesTest, ARunBecomesOneSummaryRowWhereItsFirstFrameStood)
{
    // Listed out of frame order, with an unrelated file between the frames.
    const QList<FileItem> items{file("a.txt"), file("img_0002.png", 10, 1),
                                file("img_0001.png", 20, 0), file("notes.txt"),
                                file("img_0003.png", 30, 2)};
    const CollapsedSequences collapsed(items);

    EXPECT_EQ(names(collapsed.rows), (QStringList{"a.txt", "img_[0001-0003].png", "notes.txt"}));
    const FileItem& row = collapsed.rows[1];
    EXPECT_EQ(row.url, items[2].url); // the lowest frame's URL and place
    EXPECT_EQ(row.kind, "Image Sequence");
    EXPECT_EQ(row.sequence, (SequenceSummary{3, 0}));
    // Sizes add up, 10 + 20 + 30, while the date is that of the newest frame, two days after the
    // first.
    EXPECT_EQ(row.size, 60);
    EXPECT_EQ(row.dateModified, kMonday.addDays(2));
    EXPECT_EQ(row.ext, "png");

    // Frames are listed by number, not as they stood in the listing: items 2, 1 and 4 hold frames
    // 1, 2 and 3.
    EXPECT_EQ(collapsed.frames.value(row.url),
              (QList<QUrl>{items[2].url, items[1].url, items[4].url}));
    EXPECT_EQ(collapsed.owner.size(), 3);
    for (const int frame : {1, 2, 4})
        EXPECT_EQ(collapsed.owner.value(items[frame].url), row.url);
}

TEST(CollapsedSequencesTest, WhichRunsCollapse)
{
    // Gives 1, 1001, 2001 and so on up to 49001. That span covers 49001 numbers of which 50 exist,
    // hence the 48951 missing below.
    QList<int> farApart;
    for (int number = 0; number < 50; ++number)
        farApart.append(number * 1000 + 1);
    // Three frames are enough when they lie close together, but 1, 500 and 999 stay single. The
    // range 1 to 10 without 4 has nine files and one gap. Digit count is part of a run's identity,
    // so 001 and 0001 never share a row.
    const struct {
        const char* what;
        QList<FileItem> items;
        QStringList rows;
    } cases[] = {
        {"two frames stay", numbered("img_%1.png", {1, 2}), {"img_0001.png", "img_0002.png"}},
        {"a gap is counted", numbered("shot_%1.exr", range(1, 10, 4)),
         {"shot_[0001-0010].exr · 1 missing"}},
        {"three far-apart photos stay", numbered("IMG_%1.jpg", {1, 500, 999}),
         {"IMG_0001.jpg", "IMG_0500.jpg", "IMG_0999.jpg"}},
        {"fifty frames collapse whatever the gaps", numbered("r_%1.dpx", farApart, 5),
         {"r_[00001-49001].dpx · 48951 missing"}},
        {"paddings make two runs",
         numbered("shot_%1.exr", range(1, 9), 3) + numbered("shot_%1.exr", range(1, 9), 4),
         {"shot_[001-009].exr", "shot_[0001-0009].exr"}},
        {"extensions of other kinds stay",
         numbered("DSC_%1.nef", range(1, 3)) + numbered("clip_%1.mov", range(1, 3)),
         {"DSC_0001.nef", "DSC_0002.nef", "DSC_0003.nef",
          "clip_0001.mov", "clip_0002.mov", "clip_0003.mov"}},
        {"extensions match without case",
         QList<FileItem>{file("s_0001.exr"), file("s_0002.EXR"), file("s_0003.Exr")},
         {"s_[0001-0003].exr"}},
    };
    for (const auto& step : cases)
        EXPECT_EQ(names(CollapsedSequences(step.items).rows), step.rows) << step.what;
}

TEST(CollapsedSequencesTest, FoldersLinksAndTheParentRowAreNeverGrouped)
{
    QList<FileItem> items = numbered("a_%1.exr", range(1, 3));
    items[0].isDirectory = true;  // a folder named like a frame
    items[1].isSymlink = true;
    items[2].isParentLink = true;
    const CollapsedSequences collapsed(items);
    EXPECT_EQ(collapsed.rows, items);
    EXPECT_TRUE(collapsed.frames.isEmpty());
    EXPECT_TRUE(collapsed.owner.isEmpty());
}

TEST(CollapsedSequencesTest, AListingWithoutSequencesComesBackAsItWas)
{
    // A numbered name alone makes no sequence: a7.png and c_0001.png have no neighbours, so both
    // maps stay empty.
    const QList<FileItem> items{file("b.txt"), file("a7.png"), file("c_0001.png")};
    const CollapsedSequences collapsed(items);
    EXPECT_EQ(collapsed.rows, items);
    EXPECT_TRUE(collapsed.frames.isEmpty());
    EXPECT_TRUE(collapsed.owner.isEmpty());
}
