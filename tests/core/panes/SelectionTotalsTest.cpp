/*
 * Checks the figures and row numbers a tab keeps for its selection, which it updates with each
 * change instead of counting again. The fixture lists made-up files through a gate, so a test
 * decides when a listing ends and what it found. The helpers recount and rowsCounted work the same
 * answers out by walking the displayed rows, and the tests compare the two after selecting,
 * filtering, sorting, collapsing and refreshing. Figures have to be read before a change as well,
 * or there would be no kept value for the change to get wrong.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/TabModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// A tab over a made-up listing of files of known sizes, a folder and a
// package, whose kept selection figures are held against a full recount.
class SelectionTotalsTest : public GatedListingTest {
protected:
    // Builds the URL of a listed name. The tests also use it for names that have no row, which a
    // selection must tolerate.
    QUrl at(const QString& name) const { return QUrl::fromLocalFile(temp / name); }

    FileItem item(const QString& name, qint64 size, bool folder = false, bool package = false) const
    {
        FileItem made = namedItem(temp.path(), name);
        made.size = size;
        made.isDirectory = folder;
        made.isPackage = package;
        return made;
    }

    // Each size that is not zero fills a decimal place of its own, so a wrong sum shows which row
    // is missing or counted twice: everything together is 543210. Docs is a plain folder of size
    // 0, while App.pkg is a folder and a package at once.
    QList<FileItem> listing() const
    {
        return {item("a.txt", 10), item("b.txt", 200), item("c.txt", 3000), item("Docs", 0, true),
                item("App.pkg", 40000, true, true), item("e.txt", 500000)};
    }

    // Finishes listing number 0, the one the new tab starts, and waits until the tab has taken it
    // over. The number is fixed, so a test can call this once; later listings count from 1. The
    // wait uses EXPECT because ASSERT cannot return from a function that has a result.
    std::unique_ptr<TabModel> tabListing(const QList<FileItem>& items)
    {
        auto tab = std::make_unique<TabModel>(QUrl::fromLocalFile(temp.path()));
        gate->finish(0, items);
        EXPECT_TRUE(spinUntil([&] { return !tab->isLoading(); }));
        return tab;
    }

    // What the figures are, counted over every row as the bars once did.
    static SelectionTotals::Figures recount(const TabModel& tab)
    {
        // Deliberately uses nothing but the displayed rows and the set of selected URLs, so it
        // cannot share a mistake with the kept figures. The parent row is skipped even when it is
        // selected, and a selected URL without a displayed row adds nothing. A package counts as a
        // file although it is a directory.
        SelectionTotals::Figures counted;
        for (const FileItem& row : tab.displayItems()) {
            if (row.isParentLink || !tab.selection().contains(row.url))
                continue;
            ++counted.rows;
            counted.bytes += row.size;
            if (!row.isDirectory || row.isPackage)
                ++counted.files;
        }
        return counted;
    }

    // The selected rows, found by looking at every row.
    static std::vector<qsizetype> rowsCounted(const TabModel& tab)
    {
        // Unlike recount, this includes the parent row when it is selected, as the table marks
        // that row too. The rows come out in ascending order, and the comparison with
        // selectedRowIndexes depends on it.
        std::vector<qsizetype> rows;
        for (qsizetype row = 0; row < tab.displayItems().size(); ++row) {
            if (tab.selection().contains(tab.displayItems()[row].url))
                rows.push_back(row);
        }
        return rows;
    }

    static QSet<QUrl> everyRow(const TabModel& tab)
    {
        // Includes the parent row, which selectAll leaves out; the tests use this to put that row
        // into a selection on purpose.
        QSet<QUrl> all;
        for (const FileItem& row : tab.displayItems())
            all.insert(row.url);
        return all;
    }

    static QSet<QUrl> inverted(const TabModel& tab)
    {
        // Computes the inversion outside the tab and writes it with setSelection, so it exercises
        // the general path rather than invertSelection. The parent row never enters the result.
        QSet<QUrl> flipped;
        for (const FileItem& row : tab.displayItems()) {
            if (!row.isParentLink && !tab.selection().contains(row.url))
                flipped.insert(row.url);
        }
        return flipped;
    }
};

} // namespace

TEST_F(SelectionTotalsTest, TheKeptFiguresEqualARecountAfterEveryKindOfChange)
{
    auto tab = tabListing(listing());
    // The figures are read between the steps, so that each step moves kept
    // figures rather than counting afresh.
    const struct {
        // The steps run on one tab, each from the state the last one left, so their order matters.
        // For example, "filtered" hides a.txt, selected two steps earlier, and the figures must
        // lose its 10 bytes.
        const char* what;
        std::function<void(TabModel&)> step;
    } steps[] = {
        {"one row", [&](TabModel& t) { t.setSelection({at("b.txt")}); }},
        {"a row added", [&](TabModel& t) { t.setSelection({at("b.txt"), at("App.pkg")}); }},
        {"a folder added, a file removed", [&](TabModel& t) { t.setSelection({at("App.pkg"), at("Docs")}); }},
        {"inverted", [&](TabModel& t) { t.setSelection(inverted(t)); }},
        {"the parent row with everything", [&](TabModel& t) { t.setSelection(everyRow(t)); }},
        {"a URL that is no row", [&](TabModel& t) { t.setSelection({at("gone.txt"), at("a.txt")}); }},
        {"reported by the table", [&](TabModel& t) { t.setSelectionFromTable({at("a.txt"), at("c.txt")}); }},
        {"re-sorted", [&](TabModel& t) { t.setSortOrder({{FileItemKey::size, false}}); }},
        {"filtered", [&](TabModel& t) { t.setFilter(QStringLiteral("c")); }},
        {"filter cleared", [&](TabModel& t) { t.setFilter(QString()); }},
        {"everything", [&](TabModel& t) { t.setSelection(everyRow(t)); }},
        {"refreshed with rows gone, renamed and grown",
         [&](TabModel& t) {
             // Indexes shift after the removal: next[0] is now b.txt and next[1] is c.txt. The
             // growth keeps the URL and changes the bytes, while the rename gives the row a URL
             // that was not selected.
             QList<FileItem> next = listing();
             next.removeAt(0);                                // a.txt gone
             next[0] = item("b.txt", 7777);                   // grown
             next[1] = item("renamed.txt", 3000);             // c.txt renamed
             t.setItems(next);
         }},
        {"everything again", [&](TabModel& t) { t.setSelection(everyRow(t)); }},
        {"inverted to nothing", [&](TabModel& t) { t.setSelection(inverted(t)); }},
        {"cleared", [&](TabModel& t) { t.setSelection({}); }},
    };
    for (const auto& [what, step] : steps) {
        step(*tab);
        SCOPED_TRACE(what);
        const SelectionTotals::Figures kept = tab->selectionFigures();
        const SelectionTotals::Figures counted = recount(*tab);
        EXPECT_EQ(kept.rows, counted.rows);
        EXPECT_EQ(kept.bytes, counted.bytes);
        EXPECT_EQ(kept.files, counted.files);
        // selectedItems also leaves the parent row out, so its size must agree with the row
        // figure.
        EXPECT_EQ(kept.rows, tab->selectedItems().size());
    }
}

TEST_F(SelectionTotalsTest, WhoeverHearsOfAChangeReadsItsFigures)
{
    auto tab = tabListing(listing());
    tab->setSelection({at("a.txt")});
    // This read makes the tab hold figures before the first change. Without it, the listener below
    // could get a fresh count and a late update would go unnoticed.
    ASSERT_EQ(tab->selectionFigures().bytes, 10);
    QList<qint64> heard;
    // The listener reads the figures inside the signal, so they must be up to date before the tab
    // emits, not just after setSelection returns.
    QObject::connect(&tab->selectionState(), &TabSelection::selectionChanged,
                     [&] { heard.append(tab->selectionFigures().bytes); });
    tab->setSelection({at("a.txt"), at("b.txt")});
    tab->setSelection({at("b.txt")});
    tab->setSelection({});
    // The sums are 10 + 200, then 200 alone, then nothing: one notice for each write.
    EXPECT_EQ(heard, (QList<qint64>{210, 200, 0}));
}

TEST_F(SelectionTotalsTest, FoldersAreNoFilesButPackagesAre)
{
    auto tab = tabListing(listing());
    const struct {
        QSet<QUrl> selection;
        qsizetype files;
    } cases[] = {
        {{at("Docs")}, 0},
        {{at("App.pkg")}, 1},
        {{at("Docs"), at("a.txt")}, 1},
        {{*tab->parentLinkURL()}, 0},
    };
    // Docs adds no file, App.pkg adds one, and the parent row adds none although it is a selected
    // row.
    for (const auto& [selection, files] : cases) {
        tab->setSelection(selection);
        EXPECT_EQ(tab->selectionFigures().files, files) << selection.size();
    }
}

TEST_F(SelectionTotalsTest, SelectedRowsFollowTheirURLsThroughAReSort)
{
    auto tab = tabListing(listing());
    // Hides the parent row, so the displayed rows are just the listed items.
    tab->setShowParentLink(false);
    tab->setSelection({at("e.txt")});
    ASSERT_EQ(tab->displayItems()[*tab->selectedRows().cbegin()].url, at("e.txt"));
    tab->setSortOrder({{FileItemKey::size, false}});
    // A row number kept from before the sort could point at another file, so the checks go from
    // the row back to its URL.
    ASSERT_EQ(tab->selectedRows().size(), 1);
    EXPECT_EQ(tab->displayItems()[*tab->selectedRows().cbegin()].url, at("e.txt"));
    EXPECT_EQ(tab->selectedItems().first().url, at("e.txt"));
}

TEST_F(SelectionTotalsTest, OneStepSelectionsAndTheirAftermathKeepFiguresAndRowsOfARecount)
{
    auto tab = tabListing(listing());
    // Each step is held against a recount of the figures and of the selected
    // rows, which the table takes from the tab instead of looking them up.
    const struct {
        // As in the first test, the steps build on each other, but here they use the one-step
        // calls selectAll and invertSelection and the table's own row numbers. Those numbers count
        // the parent row as 0 while it is shown: after the refresh, six items and the parent row
        // make rows 0 to 6. Hiding the parent row then moves each selected row up by one without a
        // change of its URL.
        const char* what;
        std::function<void(TabModel&)> step;
    } steps[] = {
        {"everything in one step", [](TabModel& t) { t.selectAll(); }},
        {"the same set written again", [](TabModel& t) { t.setSelection(QSet<QUrl>(t.selection())); }},
        {"one row left of everything", [&](TabModel& t) { t.setSelection({at("c.txt")}); }},
        {"inverted in one step", [](TabModel& t) { t.invertSelection(); }},
        {"inverted back", [](TabModel& t) { t.invertSelection(); }},
        {"everything, then filtered", [](TabModel& t) {
             // Nothing reads the figures between these two calls, so the filter has to work with
             // whatever selectAll left behind.
             t.selectAll();
             t.setFilter(QStringLiteral("txt"));
         }},
        {"inverted while filtered", [](TabModel& t) { t.invertSelection(); }},
        {"filter cleared", [](TabModel& t) { t.setFilter(QString()); }},
        {"everything, then refreshed with rows gone, renamed and added",
         [&](TabModel& t) {
             t.selectAll();
             QList<FileItem> next = listing();
             // After this removal c.txt is at index 1, which the next line replaces with the
             // renamed file.
             next.removeAt(1);                   // b.txt gone
             next[1] = item("renamed.txt", 3000); // c.txt renamed
             next.append(item("new.txt", 9));
             t.setItems(next);
         }},
        {"everything after the refresh", [](TabModel& t) { t.selectAll(); }},
        {"the table's rows, a file and a package", [](TabModel& t) { t.setSelectedRowsFromTable({0, 3, 5}); }},
        {"the table's rows, one more and one less", [](TabModel& t) { t.setSelectedRowsFromTable({0, 4, 5, 6}); }},
        {"the table's rows, the parent row left", [](TabModel& t) { t.setSelectedRowsFromTable({4, 5, 6}); }},
        {"the parent row hidden", [](TabModel& t) { t.setShowParentLink(false); }},
        {"inverted to nothing", [](TabModel& t) { t.invertSelection(); }},
    };
    for (const auto& [what, step] : steps) {
        // Read before each step, so that the step moves kept figures and rows.
        tab->selectionFigures();
        // The result is dropped on purpose: the call makes the tab hold row numbers that the step
        // can then leave out of date.
        tab->selectedRowIndexes();
        step(*tab);
        SCOPED_TRACE(what);
        const SelectionTotals::Figures kept = tab->selectionFigures();
        const SelectionTotals::Figures counted = recount(*tab);
        EXPECT_EQ(kept.rows, counted.rows);
        EXPECT_EQ(kept.bytes, counted.bytes);
        EXPECT_EQ(kept.files, counted.files);
        EXPECT_EQ(tab->selectedRowIndexes(), rowsCounted(*tab));
    }
}

TEST_F(SelectionTotalsTest, SelectAllAndInvertTellOfOneChangeAndLeaveTheParentRowOut)
{
    auto tab = tabListing(listing());
    // Selects the parent row together with a file. Inverting must drop both, and must not treat
    // the parent row as one more item to flip.
    tab->setSelection({at("a.txt"), *tab->parentLinkURL()});
    int changes = 0;
    QObject::connect(&tab->selectionState(), &TabSelection::selectionChanged, [&] { ++changes; });
    tab->invertSelection();
    EXPECT_EQ(changes, 1);
    // Five of the six listed items: the inversion takes everything but a.txt.
    EXPECT_EQ(tab->selection(), (QSet<QUrl>{at("b.txt"), at("c.txt"), at("Docs"), at("App.pkg"), at("e.txt")}));
    tab->selectAll();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(tab->selection().size(), listing().size());
    EXPECT_FALSE(tab->selection().contains(*tab->parentLinkURL()));
    // Everything is selected already, so a second selectAll changes nothing and must not notify.
    tab->selectAll();
    EXPECT_EQ(changes, 2);
}

TEST_F(SelectionTotalsTest, OneStepSelectionsTakeACollapsedSequenceWithAllItsFrames)
{
    QList<FileItem> items = listing();
    // Three numbered frames of one sequence, which collapsing turns into a single row; hence the
    // item count of 6 + 1 below.
    for (const char* frame : {"s_0001.exr", "s_0002.exr", "s_0003.exr"})
        items.append(item(QString::fromLatin1(frame), 100));
    auto tab = tabListing(items);
    tab->setCollapseSequences(true);
    ASSERT_EQ(tab->fileItemCount(), listing().size() + 1);
    const QSet<QUrl> frames{at("s_0001.exr"), at("s_0002.exr"), at("s_0003.exr")};

    tab->selectAll();
    // The selection holds the URL of each frame, though only one row stands for them. The figures
    // count that row once, which makes 7 rows.
    EXPECT_TRUE(tab->selection().contains(frames));
    EXPECT_EQ(tab->selectionFigures(), recount(*tab));
    EXPECT_EQ(tab->selectionFigures().rows, listing().size() + 1);

    tab->setSelection({at("a.txt")});
    tab->invertSelection();
    EXPECT_TRUE(tab->selection().contains(frames));
    EXPECT_FALSE(tab->selection().contains(at("a.txt")));
    EXPECT_EQ(tab->selectionFigures(), recount(*tab));

    // Inverting back must take out all three frames. If it removed just the URL of the collapsed
    // row, the others would stay selected without a row of their own.
    tab->invertSelection();
    EXPECT_EQ(tab->selection(), QSet<QUrl>{at("a.txt")});
    EXPECT_EQ(tab->selectionFigures(), recount(*tab));
}

TEST_F(SelectionTotalsTest, ARefreshListedAsideKeepsFiguresAndRowsOfARecount)
{
    QList<FileItem> items = listing();
    for (const char* frame : {"s_0001.exr", "s_0002.exr", "s_0003.exr"})
        items.append(item(QString::fromLatin1(frame), 100));
    auto tab = tabListing(items);
    // The number of the next listing: the tab's first one was 0 and has been finished by
    // tabListing.
    int listings = 1;
    // Each case selects, starts a refresh, may change things while the
    // listing runs, and lets the listing end with `next`: the figures and
    // rows the listing thread found for the selection it started with are
    // kept only while they still hold.
    const auto without = [&](const char* name) {
        // Starts from the full list each time, so a file missing in one case is back in the next.
        QList<FileItem> next = items;
        next.removeIf([&](const FileItem& row) { return row.url == at(QString::fromLatin1(name)); });
        return next;
    };
    const struct {
        const char* what;
        std::function<void(TabModel&)> select;
        // Runs after the listing has started with the old selection and before it ends. What the
        // listing thread found is then out of date, and the tab must not take it over. Null where
        // nothing happens in between.
        std::function<void(TabModel&)> meanwhile;
        QList<FileItem> next;
    } cases[] = {
        {"everything, a selected file gone", [](TabModel& t) { t.selectAll(); }, nullptr, without("b.txt")},
        {"everything, a file added", [](TabModel& t) { t.selectAll(); }, nullptr,
         items + QList<FileItem>{item("new.txt", 9)}},
        {"everything, a file renamed and one grown", [](TabModel& t) { t.selectAll(); }, nullptr,
         [&] {
             QList<FileItem> next = items;
             // The rename keeps the size of 10, so a match by size would wrongly keep it selected;
             // the grown c.txt keeps its URL and must bring its new size into the figures.
             next[0] = item("renamed.txt", 10);
             next[2] = item("c.txt", 123456);
             return next;
         }()},
        {"two rows, one of them gone", [&](TabModel& t) { t.setSelection({at("a.txt"), at("e.txt")}); }, nullptr,
         without("e.txt")},
        {"everything while filtered, a shown file gone",
         [](TabModel& t) {
             // The filter stays on when this case ends; the next case clears it. The collapsing
             // set later likewise stays on through the last two cases, so the cases cannot be
             // reordered freely.
             t.setFilter(QStringLiteral("txt"));
             t.selectAll();
         },
         nullptr, without("c.txt")},
        {"filter cleared, everything, one row chosen while listing",
         [](TabModel& t) {
             t.setFilter(QString());
             t.selectAll();
         },
         [&](TabModel& t) { t.setSelection({at("App.pkg")}); }, without("a.txt")},
        {"everything, sequences collapsed while listing", [](TabModel& t) { t.selectAll(); },
         [](TabModel& t) { t.setCollapseSequences(true); }, without("s_0002.exr")},
        {"a collapsed sequence and a file, a frame gone",
         [&](TabModel& t) { t.setSelection({at("s_0001.exr"), at("d.txt"), at("e.txt")}); }, nullptr,
         without("s_0003.exr")},
        {"the parent row and everything", [](TabModel& t) { t.setSelection(everyRow(t)); }, nullptr,
         items + QList<FileItem>{item("late.txt", 1)}},
    };
    for (const auto& [what, select, meanwhile, next] : cases) {
        SCOPED_TRACE(what);
        select(*tab);
        // Makes the tab hold figures and rows before the refresh, so there is something the
        // listing could leave stale.
        tab->selectionFigures();
        tab->selectedRowIndexes();
        tab->refresh();
        // Waits until this refresh's listing is really running. Changing the selection earlier
        // could let the listing start with the new one, and the case would test nothing.
        ASSERT_TRUE(spinUntil([&] { return gate->started() > listings; }));
        if (meanwhile)
            meanwhile(*tab);
        // Taken after the change made during the listing, as that is the choice the refresh has to
        // respect.
        const QSet<QUrl> chosen = tab->selection();
        gate->finish(listings++, next);
        // Passes as soon as the items match, so neighbouring cases must list different items, or
        // the wait would end before the refresh arrived.
        ASSERT_TRUE(spinUntil([&] { return tab->items() == next; }));
        deliverListings();
        // A row stays selected when it was and is still listed; nothing
        // unlisted stays (a collapsed row takes its new frames along).
        for (const QUrl& url : tab->selection()) {
            // Looks for leftovers: a file that has gone must leave the set of URLs itself, which
            // the walk over displayed rows below could not reveal.
            EXPECT_TRUE(url == tab->parentLinkURL()
                        || std::ranges::any_of(next, [&](const FileItem& listed) { return listed.url == url; }))
                << url.fileName().toStdString();
        }
        // Covers the other direction: a displayed row that was chosen is still selected, and a
        // newly listed one is not.
        for (const FileItem& row : tab->displayItems())
            EXPECT_EQ(tab->selection().contains(row.url), chosen.contains(row.url)) << row.name.toStdString();
        EXPECT_EQ(tab->selectionFigures(), recount(*tab));
        EXPECT_EQ(tab->selectedRowIndexes(), rowsCounted(*tab));
        // The parent row is selected in the last case, yet must be missing from both numbers.
        EXPECT_EQ(tab->selectedItems().size(), recount(*tab).rows);
    }
}

namespace {

// Select All over rows a listing made takes every row as the listing thread
// found it, and rows found by URL afterwards come from the index made there;
// rows rebuilt on the main thread (a filter) are walked instead. Either way
// the result is a recount's.
TEST_F(SelectionTotalsTest, SelectAllOverListedOrRebuiltRowsSelectsEveryRowButTheParent)
{
    auto tab = tabListing(listing());
    QList<FileItem> next = listing();
    // Drops c.txt and adds late.txt, so there are again six items, but an index left over from the
    // first listing would find the wrong ones.
    next.removeAt(2);
    next.append(item("late.txt", 7));
    tab->refresh();
    // Listing 0 belonged to tabListing; more than one started means that number 1 is running and
    // can be finished.
    ASSERT_TRUE(spinUntil([&] { return gate->started() > 1; }));
    gate->finish(1, next);
    ASSERT_TRUE(spinUntil([&] { return tab->items() == next; }));
    deliverListings();

    const struct {
        const char* what;
        // Changes the rows before selecting. The filter from the second case lasts until the third
        // clears it; its 4 rows are a.txt, b.txt, e.txt and late.txt.
        std::function<void(TabModel&)> before;
        qsizetype rows;
    } cases[] = {
        {"rows the listing made", nullptr, next.size()},
        {"rows filtered on the main thread", [](TabModel& t) { t.setFilter(QStringLiteral("txt")); }, 4},
        {"the filter cleared", [](TabModel& t) { t.setFilter(QString()); }, next.size()},
    };
    for (const auto& [what, before, rows] : cases) {
        SCOPED_TRACE(what);
        // Empties the selection first, so that selectAll does real work in each case instead of
        // finding everything selected.
        tab->setSelection({});
        if (before)
            before(*tab);
        tab->selectAll();
        QSet<QUrl> expected = everyRow(*tab);
        // everyRow includes the parent row, which selectAll must leave out.
        expected.remove(*tab->parentLinkURL());
        EXPECT_EQ(tab->selection(), expected);
        EXPECT_EQ(tab->selectionFigures(), recount(*tab));
        EXPECT_EQ(tab->selectionFigures().rows, rows);
        EXPECT_EQ(tab->selectedRowIndexes(), rowsCounted(*tab));
        // One row chosen out of everything: its row is found by URL.
        tab->setSelection({at("late.txt")});
        EXPECT_EQ(tab->selectedRowIndexes(), rowsCounted(*tab));
        ASSERT_NE(tab->displayItem(at("late.txt")), nullptr);
        EXPECT_EQ(tab->displayItem(at("late.txt"))->size, 7);
        // c.txt was in the first listing but not in the second, so finding it here would mean that
        // the lookup still used the old rows. late.txt works in all three cases because its name
        // also passes the filter.
        EXPECT_EQ(tab->displayItem(at("c.txt")), nullptr);
    }
}

} // namespace
