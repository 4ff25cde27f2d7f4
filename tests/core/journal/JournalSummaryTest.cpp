/*
 * Checks the one line of text that summary() makes of a journal entry: first over a table of kinds
 * and item counts, then with a pseudo-localised bundle installed, whose brackets show which texts
 * were looked up.
 */
#include "core/journal/JournalSummary.h"

#include "platform/text/PseudoBundle.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

using Kind = JournalEntry::Kind;
using Item = JournalEntry::Item;

// Numbers from 1, so one copy into /home/u/Out runs from /src/f1 to /home/u/Out/f1 and reads as f1
// in the summary.
QList<Item> copies(int count, const QString& folder)
{
    QList<Item> items;
    for (int index = 1; index <= count; ++index)
        items.append({.from = u"/src/f%1"_s.arg(index), .to = folder + u"/f%1"_s.arg(index)});
    return items;
}

TEST(JournalSummaryTest, EachKindReadsAsOneLine)
{
    // A single item is named, several are counted, and a missing name reads as a question mark.
    // Sync differs: it counts even one file and keeps only the part of the note before the colon,
    // so "Left: mirror" gives Left.
    const struct {
        JournalEntry entry;
        QString expected;
    } cases[] = {
        {{.kind = Kind::copy, .items = copies(3, "/home/u/Out")}, "Copied 3 items to Out"},
        {{.kind = Kind::copy, .items = copies(1, "/home/u/Out")}, "Copied f1 to Out"},
        {{.kind = Kind::copy}, "Copied 0 items to ?"},
        {{.kind = Kind::copy, .items = {{.from = "/a"}}}, "Copied ? to ?"},
        {{.kind = Kind::move, .items = copies(2, "/Data")}, "Moved 2 items to Data"},
        {{.kind = Kind::move, .items = {{.from = "/home/x", .to = "/x"}}}, "Moved x to /"},
        {{.kind = Kind::rename, .items = {{.from = "/w/a.txt", .to = "/w/b.txt"}}}, u"Renamed a.txt → b.txt"_s},
        {{.kind = Kind::rename, .items = copies(4, "/w")}, "Renamed 4 items"},
        {{.kind = Kind::trash, .items = {{.from = "/w/report.pdf"}}}, "Moved report.pdf to the Trash"},
        {{.kind = Kind::trash, .items = copies(2, "/t")}, "Moved 2 items to the Trash"},
        {{.kind = Kind::newFolder, .items = {{.to = "/w/untitled folder"}}}, "New folder untitled folder"},
        {{.kind = Kind::newFolder}, "New folder ?"},
        {{.kind = Kind::duplicate, .items = {{.from = "/w/a.txt", .to = "/w/a copy.txt"}}}, "Duplicated a.txt"},
        {{.kind = Kind::duplicate, .items = copies(5, "/w")}, "Duplicated 5 items"},
        {{.kind = Kind::sync, .items = copies(12, "/r"), .note = "Left: mirror"}, "Synced 12 files: Left"},
        {{.kind = Kind::sync, .items = copies(1, "/r")}, "Synced 1 file"},
        {{.kind = Kind::sync, .items = copies(2, "/r"), .note = "Backup"}, "Synced 2 files: Backup"},
        {{.kind = Kind::undo, .note = "Undo: Copied a to b"}, "Undo: Copied a to b"},
        {{.kind = Kind::undo}, "Undo"},
    };
    for (const auto& [entry, expected] : cases)
        EXPECT_EQ(summary(entry), expected);
}

TEST(JournalSummaryTest, TextsGoThroughTheLocalisationHelper)
{
    PseudoBundle bundle;
    bundle.install();
    EXPECT_EQ(summary({.kind = Kind::rename, .items = {{.from = "/w/a.txt", .to = "/w/b.txt"}}}),
              u"⟦Renamed a.txt → b.txt⟧"_s);
    // The count is a text of its own, looked up before it goes into the sentence, hence the
    // brackets within brackets.
    EXPECT_EQ(summary({.kind = Kind::trash, .items = copies(2, "/t")}), u"⟦Moved ⟦2 items⟧ to the Trash⟧"_s);
}

} // namespace
