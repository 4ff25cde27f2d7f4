/*
 * Checks how the selection in the active tab is turned into the reading that menus go by: which
 * archives, files and pictures it holds, whether two files can be compared, what the tab's lock
 * allows. The tests write real files, show a folder with a selection, and call
 * currentMenuSelection(), which may reuse the stored reading. The later ones start the watch,
 * which waits for a delay on the manual clock, reads again and stores the result, sending
 * menuSelectionChanged only if readers would see a difference.
 */
#include "core/panes/PaneModel.h"
#include "state/FolderStateFixture.h"
#include "state/selection/SelectionCommands.h"
#include "support/EventLoop.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

class MenuSelectionTest : public FolderStateTest {
protected:
    void picture(const QString& relative)
    {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(temp.file(relative), "PNG"));
    }

    // The names of the URLs, in order.
    static QStringList names(const QList<QUrl>& urls)
    {
        QStringList names;
        for (const QUrl& url : urls)
            names.append(url.fileName());
        return names;
    }
};

TEST_F(MenuSelectionTest, TheSelectionTellsArchivesFilesAndPictures)
{
    for (const char* name : {"photo.tar.zst", "b.ZIP", "c.txt", "d.tar.lzo", "e.zst.txt", "notes.7Z"})
        temp.file(QStringLiteral("M/") + QLatin1String(name));
    temp.folder("M/sub");
    temp.folder("M/Tool.app");
    temp.folder("M/zipped.zip");
    picture("M/x.png");
    // The archives are expected in the order of the listing, not of the selection: photo.tar.zst
    // is selected first and comes last. Only the end of a name counts, in either case, so b.ZIP is
    // an archive and e.zst.txt is not. Tool.app is a folder yet sets hasFile, which the folder sub
    // does not.
    struct Case {
        QStringList selected;
        QStringList archives;
        bool hasFile;
        bool hasImage;
    } cases[] = {
        {{"photo.tar.zst", "b.ZIP", "c.txt", "d.tar.lzo", "e.zst.txt", "notes.7Z"},
         {"b.ZIP", "d.tar.lzo", "notes.7Z", "photo.tar.zst"}, true, false},
        {{"sub", "Tool.app"}, {}, true, false},
        {{"sub"}, {}, false, false},
        {{"x.png", "sub"}, {}, true, true},
        {{}, {}, false, false},
    };
    AppState& state = this->state();
    TabModel& tab = *state.left().activeTab();
    show(tab, "M");
    for (const Case& step : cases) {
        show(tab, "M", step.selected);
        const MenuSelection selection = state.selection().currentMenuSelection();
        const std::string label = step.selected.join(u',').toStdString();
        EXPECT_EQ(names(selection.archives), step.archives) << label;
        EXPECT_EQ(selection.hasFile, step.hasFile) << label;
        EXPECT_EQ(selection.hasImage, step.hasImage) << label;
        EXPECT_EQ(selection.urls.size(), step.selected.size()) << label;
        EXPECT_EQ(selection.items.size(), step.selected.size()) << label;
        // True in every step, even with nothing selected: it asks whether a picture such as x.png
        // is among the rows shown, while hasImage asks about the selected ones.
        EXPECT_TRUE(selection.slideshow) << label;
        EXPECT_FALSE(selection.insideArchive);
    }
}

TEST_F(MenuSelectionTest, WhatIsKeptFromTheStoredSelectionMatchesAFreshRead)
{
    for (const char* name : {"a.txt", "b.zip", "c.iso", "d.7z"})
        temp.file(QStringLiteral("K/") + QLatin1String(name));
    temp.folder("K/e.iso");
    picture("K/f.png");
    temp.file("R/r.zip");
    AppState& state = this->state();
    TabModel& left = *state.left().activeTab();
    TabModel& right = *state.right().activeTab();
    show(right, "R", {"r.zip"});
    show(left, "K");
    struct Step {
        const char* label;
        std::function<void()> act;
        QStringList archives;
        bool hasFile;
        bool hasDiskImage;
    };
    // Each step runs with the reading of the one before still stored, so their order matters. Two
    // files follow two others, which a comparison by count would take for the same. The folder
    // e.iso counts as an archive and a disk image by its name alone, while hasFile stays false
    // until it becomes a file.
    const Step steps[] = {
        {"two files", [&] { show(left, "K", {"a.txt", "b.zip"}); }, {"b.zip"}, true, false},
        {"read again", [] {}, {"b.zip"}, true, false},
        {"as many others", [&] { show(left, "K", {"c.iso", "d.7z"}); }, {"c.iso", "d.7z"}, true, true},
        {"a folder and a picture", [&] { show(left, "K", {"e.iso", "f.png"}); }, {"e.iso"}, true, true},
        {"the folder alone", [&] { show(left, "K", {"e.iso"}); }, {"e.iso"}, false, true},
        {"the folder became a file",
         [&] {
             // The URL stays the same while the kind changes, so a reading kept by URL alone would
             // go on saying hasFile is false.
             ASSERT_TRUE(QDir(temp / "K/e.iso").removeRecursively());
             temp.file("K/e.iso");
             left.refresh();
             deliverListings();
         },
         {"e.iso"}, true, true},
        {"the other side", [&] { state.setActiveSide(PaneSide::right); }, {"r.zip"}, true, false},
        {"back", [&] { state.setActiveSide(PaneSide::left); }, {"e.iso"}, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.act();
        // Read with the last reading stored, as the menus' watch does, and
        // again from nothing stored.
        state.selection().setMenuSelection(state.selection().currentMenuSelection());
        // kept may draw on the stored reading; with the store emptied, fresh has to work
        // everything out from the rows. The table is checked against kept, and then the two
        // against each other, so a stale answer shows up in either comparison.
        const MenuSelection kept = state.selection().currentMenuSelection();
        state.selection().setMenuSelection({});
        const MenuSelection fresh = state.selection().currentMenuSelection();
        EXPECT_EQ(names(kept.archives), step.archives);
        EXPECT_EQ(kept.hasFile, step.hasFile);
        EXPECT_EQ(kept.hasDiskImage, step.hasDiskImage);
        EXPECT_EQ(kept.urls, fresh.urls);
        EXPECT_EQ(kept.archives, fresh.archives);
        EXPECT_EQ(kept.hasImage, fresh.hasImage);
        EXPECT_EQ(kept.hasFile, fresh.hasFile);
        EXPECT_EQ(kept.hasDiskImage, fresh.hasDiskImage);
        EXPECT_EQ(kept.items, fresh.items);
        QList<QUrl> urls;
        for (const FileItem& item : fresh.items)
            urls.append(item.url);
        EXPECT_EQ(fresh.urls, urls);
        // Stored as the watch stores it for the next step.
        state.selection().setMenuSelection(kept);
    }
}

TEST_F(MenuSelectionTest, TheActiveTabsLockDecidesWhetherItCanClose)
{
    AppState& state = this->state();
    TabModel& tab = *state.left().activeTab();
    show(tab, "L");
    EXPECT_FALSE(state.selection().currentMenuSelection().slideshow);
    // Both kinds of lock keep the tab from closing and give it a locked home. The unlocked case
    // comes last, so it also shows that lifting a lock takes both effects back.
    struct Case {
        TabModel::Lock lock;
        bool canClose;
        bool lockedHome;
    } cases[] = {{TabModel::Lock::lockedAllowingChanges, false, true},
                 {TabModel::Lock::locked, false, true},
                 {TabModel::Lock::none, true, false}};
    for (const Case& step : cases) {
        tab.setLock(step.lock);
        const MenuSelection selection = state.selection().currentMenuSelection();
        EXPECT_EQ(selection.tabLock, step.lock) << step.lock.rawValue().toStdString();
        EXPECT_EQ(selection.tabCanClose, step.canClose) << step.lock.rawValue().toStdString();
        EXPECT_EQ(selection.tabHasLockedHome, step.lockedHome) << step.lock.rawValue().toStdString();
    }
}

TEST_F(MenuSelectionTest, ATabInsideAnArchiveFileSaysSo)
{
    // The content is no archive at all, yet the answer is to be true, so it cannot rest on
    // unpacking the file. folder.zip below is a true folder, so a name with an archive's ending is
    // not enough either.
    temp.file("Z/box.tar.gz", "not read");
    temp.folder("Z/folder.zip/inner");
    const struct {
        QString folder;
        bool inside;
    } cases[] = {{"Z/box.tar.gz/inner", true}, {"Z/folder.zip/inner", false}, {"Z", false}};
    AppState& state = this->state();
    TabModel& tab = *state.left().activeTab();
    for (const auto& step : cases) {
        tab.navigate(url(step.folder));
        deliverListings();
        ASSERT_EQ(tab.url(), url(step.folder));
        EXPECT_EQ(state.selection().currentMenuSelection().insideArchive, step.inside) << step.folder.toStdString();
    }
}

TEST_F(MenuSelectionTest, TwoFilesHereOrOneOnEachSideMakeAPairToCompare)
{
    temp.file("A/one");
    temp.file("A/two");
    temp.file("A/three");
    temp.folder("A/dir");
    ASSERT_EQ(::symlink("dir", QFile::encodeName(temp / "A/link").constData()), 0);
    temp.file("B/other");
    temp.file("B/more");
    // Two files on the active side are a pair, even with one selected on the other. With one here,
    // exactly one there completes it. Folders are not counted, but a link to a folder is: link and
    // dir make one file here, paired with B/other. Three files, or two on the other side alone,
    // make none.
    struct Case {
        QStringList here;
        QStringList there;
        std::optional<std::pair<QString, QString>> pair;
    } cases[] = {
        {{"one", "two"}, {"other"}, std::pair{QStringLiteral("A/one"), QStringLiteral("A/two")}},
        {{"one"}, {"other"}, std::pair{QStringLiteral("A/one"), QStringLiteral("B/other")}},
        {{"link", "dir"}, {"other"}, std::pair{QStringLiteral("A/link"), QStringLiteral("B/other")}},
        {{"one", "dir"}, {}, std::nullopt},
        {{"one", "two", "three"}, {"other"}, std::nullopt},
        {{"one"}, {"other", "more"}, std::nullopt},
        {{}, {"other", "more"}, std::nullopt},
    };
    AppState& state = this->state();
    for (const Case& step : cases) {
        show(*state.left().activeTab(), "A", step.here);
        show(*state.right().activeTab(), "B", step.there);
        std::optional<std::pair<QUrl, QUrl>> expected;
        if (step.pair)
            expected = std::pair{url(step.pair->first), url(step.pair->second)};
        const std::string label = (step.here + step.there).join(u',').toStdString();
        EXPECT_EQ(state.selection().filesToCompare(), expected) << label;
        EXPECT_EQ(state.selection().currentMenuSelection().comparable, expected.has_value()) << label;
    }
}

TEST_F(MenuSelectionTest, ABurstOfChangesIsReadOnceAfterTheDelayAndAnEqualResultIsNotStored)
{
    temp.file("W/a");
    temp.file("W/b");
    AppState& state = this->state();
    TabModel& tab = *state.left().activeTab();
    show(tab, "W");
    int told = 0;
    QObject::connect(&state.selection(), &SelectionCommands::menuSelectionChanged, [&] { ++told; });

    state.selection().startMenuWatching();
    // A second start must not add a second watch; the single sleeper after the burst below
    // confirms it.
    state.selection().startMenuWatching();
    EXPECT_TRUE(state.selection().menuWatching());
    EXPECT_EQ(told, 0); // the empty selection equals the start value
    EXPECT_EQ(clock->sleepers(), 0);

    // Five changes, the last leaving b selected. The first starts the delay, and the others
    // neither start another nor push it back.
    for (const QStringList& names : {QStringList{"a"}, {"b"}, {"a", "b"}, {}, {"b"}})
        show(tab, "W", names);
    EXPECT_EQ(clock->sleepers(), 1);
    EXPECT_EQ(clock->sleeps(), QList<Clock::Duration>{SelectionCommands::kMenuDelay});
    // 79 ms plus 1 ms make up the delay of 80 ms: nothing is stored one millisecond early, and the
    // reading then taken is of b, the selection at that moment.
    advance(79ms);
    EXPECT_EQ(told, 0);
    advance(1ms);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(names(state.selection().menuSelection().urls), QStringList{"b"});

    // Changed and changed back: recomputed once, stored never.
    show(tab, "W", {"a"});
    show(tab, "W", {"b"});
    advance(SelectionCommands::kMenuDelay);
    EXPECT_EQ(clock->sleeps().size(), 2);
    EXPECT_EQ(told, 1);

    // The watch follows the active side to its tab.
    temp.file("Other/z");
    show(*state.right().activeTab(), "Other", {"z"});
    state.setActiveSide(PaneSide::right);
    advance(SelectionCommands::kMenuDelay);
    EXPECT_EQ(names(state.selection().menuSelection().urls), QStringList{"z"});
    show(*state.right().activeTab(), "Other");
    advance(SelectionCommands::kMenuDelay);
    EXPECT_TRUE(state.selection().menuSelection().urls.isEmpty());
    // One for b, one for z on the right side and one for its emptied selection.
    EXPECT_EQ(told, 3);
}

// The stored reading stands for the rows it was read from: it must never
// answer for rows that only look alike (same count, or other positions in
// the same list).
TEST_F(MenuSelectionTest, WhetherAnyRowIsAPictureFollowsTheRowsShown)
{
    temp.file("S/a.txt");
    AppState& state = this->state();
    TabModel& tab = *state.left().activeTab();
    show(tab, "S");
    struct Step {
        const char* label;
        std::function<void()> act;
        bool slideshow;
    };
    // Every step leaves its reading stored for the next. The filter a.t lets a.txt through and
    // hides p.png. The last step swaps p.png for b.txt, so there are as many files as before, and
    // only a look at the new rows tells that the picture is gone.
    const Step steps[] = {
        {"no picture", [] {}, false},
        {"a picture appears",
         [&] {
             picture("S/p.png");
             tab.refresh();
             deliverListings();
         },
         true},
        {"read again", [] {}, true},
        {"the filter hides it", [&] { tab.setFilter(QStringLiteral("a.t")); }, false},
        {"the filter is cleared", [&] { tab.setFilter(QString()); }, true},
        {"the picture goes",
         [&] {
             ASSERT_TRUE(QFile::remove(temp / "S/p.png"));
             temp.file("S/b.txt");
             tab.refresh();
             deliverListings();
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.act();
        state.selection().setMenuSelection(state.selection().currentMenuSelection());
        EXPECT_EQ(state.selection().menuSelection().slideshow, step.slideshow);
    }
}

// A value stored by hand, read from no rows, says nothing of the tab's.
TEST_F(MenuSelectionTest, AStoredValueReadFromNoRowsIsNeverTakenForTheTabs)
{
    temp.file("N/a.txt");
    AppState& state = this->state();
    TabModel& tab = *state.left().activeTab();
    tab.setShowParentLink(false);
    show(tab, "N");
    // Its rows are left empty, and nothing is selected in the tab either. If the two were matched
    // on that alone, the archive and the file claimed here would be handed out as the tab's own.
    MenuSelection stored;
    stored.urls = {url("elsewhere/x.zip")};
    stored.archives = stored.urls;
    stored.hasFile = true;
    state.selection().setMenuSelection(stored);
    const MenuSelection read = state.selection().currentMenuSelection();
    EXPECT_TRUE(read.urls.isEmpty());
    EXPECT_TRUE(read.archives.isEmpty());
    EXPECT_FALSE(read.hasFile);
}

// A refresh that leaves the selected files as they were changes nothing the
// readers see, yet the stored reading moves to the new rows, so the old
// listing is not held and the next reading finds what it read.
TEST_F(MenuSelectionTest, ARefreshKeepingTheSelectedFilesIsStoredWithoutAWord)
{
    temp.file("W/a.zip");
    temp.file("W/b.txt");
    AppState& state = this->state();
    TabModel& tab = *state.left().activeTab();
    show(tab, "W", {"a.zip", "b.txt"});
    int told = 0;
    QObject::connect(&state.selection(), &SelectionCommands::menuSelectionChanged, [&] { ++told; });
    state.selection().startMenuWatching();
    // The start takes its first reading at once, without the delay, and as two files are selected
    // it differs from the empty start value.
    EXPECT_EQ(told, 1);
    const QList<QUrl> urls = state.selection().menuSelection().urls;

    temp.file("W/c.txt");
    tab.refresh();
    deliverListings();
    ASSERT_EQ(tab.items().size(), 3);
    advance(SelectionCommands::kMenuDelay);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(state.selection().menuSelection().urls, urls);
    EXPECT_EQ(names(state.selection().menuSelection().archives), QStringList{"a.zip"});
    // Equal URLs would not show this: the stored reading has to point at the rows of the new
    // listing.
    EXPECT_TRUE(state.selection().menuSelection().rows.sharesRowsWith(tab.displayItems()));
    EXPECT_EQ(state.selection().menuSelection(), state.selection().currentMenuSelection());

    // Removing a selected file does change what readers see, so this time the signal is sent.
    ASSERT_TRUE(QFile::remove(temp / "W/a.zip"));
    tab.refresh();
    deliverListings();
    advance(SelectionCommands::kMenuDelay);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(names(state.selection().menuSelection().urls), QStringList{"b.txt"});
    EXPECT_TRUE(state.selection().menuSelection().archives.isEmpty());
}

// A big selection listed anew is walked on the work pool: equal findings
// keep the stored lists and tell no one, and what the tab shows once the
// walk is done is what gets stored, a change made meanwhile included.
TEST_F(MenuSelectionTest, ABigSelectionIsWalkedOffTheMainThreadAndTheTabsPresentIsStored)
{
    QStringList selected{QStringLiteral("a.zip")};
    temp.file("Big/a.zip");
    // With a.zip this selects one file more than kParallelListing. Numbers are padded to four
    // digits, as in f0001.txt, and section() keeps only the name after the last slash, which is
    // what show() selects by.
    for (int index = 0; index < int(FileItem::kParallelListing); ++index)
        selected.append(temp.file(QStringLiteral("Big/f%1.txt").arg(index, 4, 10, QChar(u'0'))).section(u'/', -1));
    AppState& state = this->state();
    TabModel& tab = *state.left().activeTab();
    tab.setShowParentLink(false);
    show(tab, "Big", selected);
    int told = 0;
    QObject::connect(&state.selection(), &SelectionCommands::menuSelectionChanged, [&] { ++told; });
    state.selection().startMenuWatching();
    // Already complete when the start returns, so the first reading is not left to the pool.
    ASSERT_EQ(state.selection().menuSelection().urls.size(), selected.size());
    const QList<QUrl> urls = state.selection().menuSelection().urls;

    temp.file("Big/new.txt");
    tab.refresh();
    deliverListings();
    advance(SelectionCommands::kMenuDelay);
    // The manual clock ends the delay only; the walk itself takes real time on another thread, so
    // its result has to be waited for.
    ASSERT_TRUE(
        test::spinUntil([&] { return state.selection().menuSelection().rows.sharesRowsWith(tab.displayItems()); }));
    EXPECT_EQ(told, 1);
    // Stricter than equality: the stored list must still be the same block of data, not a new list
    // with the same URLs.
    EXPECT_TRUE(state.selection().menuSelection().urls.isSharedWith(urls));
    EXPECT_EQ(names(state.selection().menuSelection().archives), QStringList{"a.zip"});
    EXPECT_EQ(state.selection().menuSelection(), state.selection().currentMenuSelection());

    ASSERT_TRUE(QFile::remove(temp / "Big/new.txt"));
    tab.refresh();
    deliverListings();
    advance(SelectionCommands::kMenuDelay);
    // Most likely while the rows are being walked.
    tab.setSelection({url("Big/f0001.txt")});
    advance(SelectionCommands::kMenuDelay);
    // The wait ends when the single file is stored, whether or not the walk was still running when
    // the selection changed.
    EXPECT_TRUE(test::spinUntil([&] { return state.selection().menuSelection().urls.size() == 1; }));
    EXPECT_EQ(names(state.selection().menuSelection().urls), QStringList{"f0001.txt"});
    EXPECT_TRUE(state.selection().menuSelection().archives.isEmpty());
    // One signal from the start and one for the single file; the equal findings in between add
    // none.
    EXPECT_EQ(told, 2);
}

} // namespace
