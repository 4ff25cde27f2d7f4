/*
 * Feeds a tab made-up listings and checks how its set of selected URLs is seen elsewhere: as table
 * rows, selected items, row flags, figures and notifications. Writes come from two sides.
 * setSelection is the model's own and moves the epoch, while setSelectionFromTable and
 * setSelectedRowsFromTable report what the table already shows and leave the epoch alone.
 * tabListing answers the listing source's first request, and watch then counts changes from the
 * point where it is called. With the parent link shown, row 0 is "..", so the first entry is row
 * 1.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/TabModel.h"
#include "support/ItemNames.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Tabs on `temp` whose listings are made up by the test.
class TabSelectionTest : public GatedListingTest {
protected:
    QUrl at(const QString& name) const { return QUrl::fromLocalFile(temp / name); }

    // The test's tab, whose first listing (the source's first) holds `entries`.
    std::unique_ptr<TabModel> tabListing(const QStringList& entries)
    {
        // The tab has to exist before finish(0) is called, because index 0 stands for the first
        // listing request, which is this tab's.
        auto tab = std::make_unique<TabModel>(QUrl::fromLocalFile(temp.path()));
        QList<FileItem> items;
        for (const QString& name : entries)
            items.append(namedItem(temp.path(), name));
        gate->finish(0, items);
        // The listing arrives through the event loop, so the tab is handed out only after loading
        // ends. EXPECT is used because ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(spinUntil([&] { return !tab->isLoading(); }));
        return tab;
    }

    // Counts the selection's notifications.
    void watch(TabModel& tab)
    {
        // Each call adds another connection, so watching the same tab twice would count every
        // change twice.
        QObject::connect(&tab.selectionState(), &TabSelection::selectionChanged, [this] { ++changes; });
    }

    // Runs on through a whole test; a test with several watched steps sets it back itself.
    int changes = 0;
    const QStringList frames{"f_0001.png", "f_0002.png", "f_0003.png", "f_0004.png", "f_0005.png"};

    // The five URLs that a selected collapsed row stands for.
    QSet<QUrl> frameURLs() const
    {
        QSet<QUrl> urls;
        for (const QString& frame : frames)
            urls.insert(at(frame));
        return urls;
    }
};

} // namespace

TEST_F(TabSelectionTest, EveryModelWriteMovesTheEpochButOnlyANewSetNotifies)
{
    auto tab = tabListing({"a.txt", "b.txt"});
    watch(*tab);
    // Read after loading, so that only the writes below count towards the difference.
    const qint64 epoch = tab->selectionEpoch();
    // Fetched before the write and kept, so the check shows that a flag already handed out is
    // switched on.
    const auto flag = tab->rowFlags().flag(at("a.txt"));

    tab->setSelection({at("a.txt")});
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(flag->isOn());
    // An equal set: the count stays at 1, yet the epoch moves a second time.
    tab->setSelection({at("a.txt")});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tab->selectionEpoch(), epoch + 2); // the table re-reads it either way
    EXPECT_EQ(tab->selectedRows(), QSet<qint64>{1});
}

TEST_F(TabSelectionTest, TheTablesEchoChangesNothingAndItsOwnReportKeepsTheEpoch)
{
    auto tab = tabListing({"a.txt", "b.txt"});
    tab->setSelection({at("a.txt")});
    // Watched only after the first write, which would otherwise count as a change.
    watch(*tab);
    const qint64 epoch = tab->selectionEpoch();
    const auto flag = tab->rowFlags().flag(at("b.txt"));

    tab->setSelectionFromTable({at("a.txt")});
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(tab->selectionEpoch(), epoch);

    // A larger set is news to listeners, but the table made it and has no need to read it again,
    // so the epoch stays.
    tab->setSelectionFromTable({at("a.txt"), at("b.txt")});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tab->selection(), (QSet<QUrl>{at("a.txt"), at("b.txt")}));
    EXPECT_TRUE(flag->isOn());
    EXPECT_EQ(tab->selectionEpoch(), epoch);
    // The selection is an unordered set; the selected items come in row order.
    EXPECT_EQ(names(tab->selectedItems()), (QStringList{"a.txt", "b.txt"}));
}

TEST_F(TabSelectionTest, TheTablesRowsAreReadAsTheURLsTheyHold)
{
    // Rows: 0 "..", 1 a.txt, 2 b.txt, 3 c.txt.
    auto tab = tabListing({"a.txt", "b.txt", "c.txt"});
    // A tab in the temporary folder has a parent row, so the optional holds a value.
    const QUrl parent = *tab->parentLinkURL();
    // `rows` is the table's complete selection, not a difference. From {a.txt}, the report {3}
    // therefore removes a.txt and adds c.txt, in a single notification. In the last case gone.txt
    // has no row that could be reported, so {1} leaves just a.txt, and losing gone.txt counts as a
    // change.
    const struct {
        const char* what;
        QSet<QUrl> before;
        std::vector<qsizetype> rows;
        QSet<QUrl> after;
        int changes;
    } cases[] = {
        {"a row added", {at("a.txt")}, {1, 2}, {at("a.txt"), at("b.txt")}, 1},
        {"a row gone", {at("a.txt"), at("b.txt")}, {2}, {at("b.txt")}, 1},
        {"one row for another", {at("a.txt")}, {3}, {at("c.txt")}, 1},
        {"the parent row", {}, {0, 1}, {parent, at("a.txt")}, 1},
        {"everything gone", {at("a.txt"), at("c.txt")}, {}, {}, 1},
        {"the table's echo", {at("a.txt"), at("c.txt")}, {1, 3}, {at("a.txt"), at("c.txt")}, 0},
        {"a URL that is no row is dropped", {at("gone.txt"), at("a.txt")}, {1}, {at("a.txt")}, 1},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.what);
        // All steps share one tab, so each writes its own starting set, and does so before
        // watching to keep that write out of the count.
        tab->setSelection(step.before);
        // Read first, so that the report moves kept rows and figures.
        tab->selectionFigures();
        tab->selectedRowIndexes();
        // Taken after setSelection, which moves the epoch itself.
        const qint64 epoch = tab->selectionEpoch();
        const auto flag = tab->rowFlags().flag(at("a.txt"));
        changes = 0;
        watch(*tab);
        tab->setSelectedRowsFromTable(step.rows);
        // Null receiver and method drop every connection to this signal. Without that, the second
        // step would count each change twice.
        QObject::disconnect(&tab->selectionState(), &TabSelection::selectionChanged, nullptr, nullptr);
        EXPECT_EQ(tab->selection(), step.after);
        EXPECT_EQ(changes, step.changes);
        EXPECT_EQ(tab->selectionEpoch(), epoch);
        EXPECT_EQ(flag->isOn(), step.after.contains(at("a.txt")));
        EXPECT_EQ(tab->selectedRowIndexes(), step.rows);
        // The figures leave out the parent row: {parent, a.txt} holds two URLs but gives 2 - 1 = 1
        // row.
        EXPECT_EQ(tab->selectionFigures().rows, step.after.size() - (step.after.contains(parent) ? 1 : 0));
    }
}

TEST_F(TabSelectionTest, TheTablesRowOfASequenceSelectsAndDeselectsAllItsFrames)
{
    auto tab = tabListing(frames + QStringList{"notes.txt"});
    // Collapsing turns the five frames into row 1 and moves notes.txt to row 2.
    tab->setCollapseSequences(true);
    ASSERT_EQ(names(tab->displayItems()), (QStringList{"..", "f_[0001-0005].png", "notes.txt"}));
    tab->setSelectedRowsFromTable({1, 2});
    EXPECT_EQ(tab->selection(), frameURLs() + QSet<QUrl>{at("notes.txt")});
    EXPECT_EQ(tab->selectedRowIndexes(), (std::vector<qsizetype>{1, 2}));
    // Row 1 is missing from the report, so all five frames go at once.
    tab->setSelectedRowsFromTable({2});
    EXPECT_EQ(tab->selection(), QSet<QUrl>{at("notes.txt")});
    tab->setSelectedRowsFromTable({1});
    EXPECT_EQ(tab->selection(), frameURLs());
    // Counts displayed rows: five selected frames are one row.
    EXPECT_EQ(tab->selectionFigures().rows, 1);
}

TEST_F(TabSelectionTest, TwoOfFiveFramesSelectAllFive)
{
    auto tab = tabListing(frames + QStringList{"notes.txt"});
    tab->setCollapseSequences(true);
    ASSERT_EQ(names(tab->displayItems()), (QStringList{"..", "f_[0001-0005].png", "notes.txt"}));
    // The collapsed row's own URL, which the third case writes by itself.
    const QUrl row = tab->displayItems()[1].url;

    using Write = void (TabModel::*)(QSet<QUrl>);
    // The member pointer lets the same checks run on the model's write and the table's.
    const struct {
        const char* who;
        Write write;
        QSet<QUrl> written;
    } cases[] = {
        {"the model, two frames", &TabModel::setSelection, {at("f_0002.png"), at("f_0004.png")}},
        {"the table, two frames", &TabModel::setSelectionFromTable,
         {at("f_0002.png"), at("f_0004.png")}},
        {"the table, the row", &TabModel::setSelectionFromTable, {row}},
    };
    for (const auto& step : cases) {
        // Start from nothing, or the second case would find all five frames selected by the first.
        tab->setSelection({});
        ((*tab).*step.write)(step.written);
        EXPECT_EQ(tab->selection(), frameURLs()) << step.who;
        // One item for the row, while selectedURLs still gives the five files behind it.
        EXPECT_EQ(names(tab->selectedItems()), QStringList{"f_[0001-0005].png"}) << step.who;
        EXPECT_EQ(tab->selectedURLs(), frameURLs()) << step.who;
        EXPECT_EQ(tab->selectedRows(), QSet<qint64>{1}) << step.who;
    }

    // All five already: nothing to complete, one notification.
    tab->setSelection({});
    watch(*tab);
    tab->setSelection(frameURLs());
    EXPECT_EQ(changes, 1);
    // False means that the set had no frames left to add.
    EXPECT_FALSE(tab->expandSequenceSelection(frameURLs()));
}

TEST_F(TabSelectionTest, ARebuildKeepsOnlyWhatIsShownFramesThroughTheirRow)
{
    auto tab = tabListing(frames + QStringList{"notes.txt"});
    tab->setCollapseSequences(true);
    tab->setSelection(frameURLs() + QSet<QUrl>{at("notes.txt")});

    // The filter ignores outer spaces and case. The "[" occurs only in the collapsed row's name,
    // f_[0001-0005].png, and in no frame's own name, so the frames stay selected through their
    // row. notes.txt is hidden and leaves the selection.
    tab->setFilter("  F_[ ");
    EXPECT_EQ(tab->selection(), frameURLs());
    // notes.txt is shown again but not selected again, since the filter before dropped it; now the
    // frames go too.
    tab->setFilter("notes");
    EXPECT_TRUE(tab->selection().isEmpty());

    // Uncollapsed, the frames are rows of their own and stay selected one by one.
    tab->setFilter("");
    tab->setSelection({at("f_0003.png")});
    EXPECT_EQ(tab->selection(), frameURLs());
    tab->setCollapseSequences(false);
    EXPECT_EQ(tab->selection(), frameURLs());
    // With no collapsed row, one frame is no longer completed to five.
    tab->setSelection({at("f_0003.png")});
    EXPECT_EQ(tab->selection(), QSet<QUrl>{at("f_0003.png")});
}

TEST_F(TabSelectionTest, TheParentRowIsNeverASelectedItem)
{
    auto tab = tabListing({"a.txt", "b.txt"});
    const QUrl parent = *tab->parentLinkURL();
    // The parent stays in the selection and in selectedRows as row 0, but is left out of
    // selectedItems and selectedURLs.
    tab->setSelection({parent, at("b.txt")});
    EXPECT_EQ(names(tab->selectedItems()), QStringList{"b.txt"});
    EXPECT_EQ(tab->selectedURLs(), QSet<QUrl>{at("b.txt")});
    EXPECT_TRUE(tab->hasSelectedURLs());
    EXPECT_EQ(tab->selectedRows(), (QSet<qint64>{0, 2}));
    tab->setSelection({parent});
    EXPECT_TRUE(tab->selectedURLs().isEmpty());
    EXPECT_FALSE(tab->hasSelectedURLs()) << "the parent row alone is no selected URL";

    // Without a parent row every selected URL counts, the parent's too.
    tab->setShowParentLink(false);
    tab->setSelection({parent, at("b.txt")});
    EXPECT_EQ(tab->selectedURLs(), (QSet<QUrl>{parent, at("b.txt")}));
    tab->setSelection({parent});
    EXPECT_TRUE(tab->hasSelectedURLs());
}

TEST_F(TabSelectionTest, TheSoleSelectedRowIsTheOneSelectedItem)
{
    auto tab = tabListing(frames + QStringList{"notes.txt", "todo.txt"});
    tab->setCollapseSequences(true);
    const QUrl parent = *tab->parentLinkURL();
    // The collapsed row carries the URL of its first frame, so this stands for both.
    const QUrl row = at("f_0001.png");
    // What counts is rows after completion. {f_0003.png, notes.txt} grows to the sequence row and
    // a file, which makes two, so there is no sole row. The parent row and entries that are not
    // listed add nothing, so either one next to a file still leaves that file as the sole row.
    const struct {
        const char* what;
        QSet<QUrl> selection;
        std::optional<QUrl> sole;
    } cases[] = {
        {"nothing", {}, std::nullopt},
        {"one file", {at("notes.txt")}, at("notes.txt")},
        {"two files", {at("notes.txt"), at("todo.txt")}, std::nullopt},
        {"the parent row", {parent}, std::nullopt},
        {"the parent row and a file", {parent, at("todo.txt")}, at("todo.txt")},
        {"a collapsed row", {row}, row},
        {"a frame, completed to its row", {at("f_0004.png")}, row},
        {"a collapsed row and a file", {at("f_0003.png"), at("notes.txt")}, std::nullopt},
        {"an entry that is not listed", {at("gone.txt")}, std::nullopt},
        {"an entry that is not listed and a file", {at("gone.txt"), at("notes.txt")}, at("notes.txt")},
    };
    for (const auto& c : cases) {
        tab->setSelection(c.selection);
        EXPECT_EQ(tab->soleSelectedRow(), c.sole) << c.what;
        const QList<FileItem> selected = tab->selectedItems();
        // The same answer derived from selectedItems, so the two methods cannot drift apart.
        EXPECT_EQ(tab->soleSelectedRow(),
                  selected.size() == 1 ? std::optional(selected.first().url) : std::nullopt)
            << c.what;
    }
}

TEST_F(TabSelectionTest, SelectWhenLoadedWaitsForAListingThatHoldsTheName)
{
    // Built by hand instead of by tabListing, because the name must be asked for while the listing
    // is still open.
    auto tab = std::make_unique<TabModel>(QUrl::fromLocalFile(temp.path()));
    tab->selectWhenLoaded("b.txt");
    EXPECT_TRUE(tab->selection().isEmpty()); // still loading
    gate->finish(0, {namedItem(temp.path(), "a.txt"), namedItem(temp.path(), "b.txt")});
    ASSERT_TRUE(spinUntil([&] { return !tab->isLoading(); }));
    EXPECT_EQ(tab->selection(), QSet<QUrl>{at("b.txt")});
    // Once the name was found and selected, nothing is left pending.
    EXPECT_FALSE(tab->pendingSelectionNames());

    // Already loaded, but without this name: it stays pending and the current selection is
    // untouched.
    tab->selectWhenLoaded("later.txt");
    EXPECT_EQ(tab->pendingSelectionNames(), QSet<QString>{"later.txt"});
    EXPECT_EQ(tab->selection(), QSet<QUrl>{at("b.txt")});
}

TEST_F(TabSelectionTest, TheHoveredDropFolderIsAnEntryAboveZero)
{
    // The listing is empty, so the hovered folder is found from the hover map alone.
    auto tab = tabListing({});
    const QUrl folder = at("Inbox");
    const struct {
        QHash<QUrl, qint64> hover;
        std::optional<QUrl> hovered;
    } cases[] = {
        {{}, std::nullopt},
        {{{folder, 0}}, std::nullopt},
        {{{folder, 1}}, folder},
        {{{at("Other"), 0}, {folder, 1}}, folder},
    };
    int notified = 0;
    QObject::connect(&tab->listing(), &TabListing::dropHoverChanged, [&] { ++notified; });
    for (const auto& step : cases) {
        tab->setDropHover(step.hover);
        // Writing an equal map again must not notify.
        tab->setDropHover(step.hover);
        EXPECT_EQ(tab->hoveredDropFolder(), step.hovered);
    }
    EXPECT_EQ(notified, 3); // the first write was the empty map it had
}

TEST_F(TabSelectionTest, WhoeverHearsASelectionChangeReadsTheNewSelectedItems)
{
    auto tab = tabListing({"a.txt", "b.txt", "c.txt"});
    QList<QStringList> heard;
    // Reads the items inside the notification, when a stale cache would still give the previous
    // selection.
    QObject::connect(&tab->selectionState(), &TabSelection::selectionChanged, [&] {
        QStringList names;
        for (const FileItem& item : tab->selectedItems())
            names.append(item.name);
        heard.append(names);
    });
    // Each read before the change leaves the old answer where a cache could
    // keep it.
    EXPECT_TRUE(tab->selectedItems().isEmpty());
    tab->setSelection({at("a.txt")});
    EXPECT_EQ(tab->selectedItems().size(), 1);
    tab->setSelectionFromTable({at("b.txt"), at("c.txt")});
    tab->setSelection({});
    // Three writes, three notifications; the last, empty list belongs to the cleared selection.
    EXPECT_EQ(heard, QList<QStringList>({{"a.txt"}, {"b.txt", "c.txt"}, {}}));
}
