/*
 * Drives path bars in a shown window and checks what their crumbs, menus, drops and filter field
 * do to the tab behind them. A test sets the bar settings, builds a bar on a pane's active tab,
 * moves that tab, and reads the bar's public state back. Facts about the tab's place are waited
 * for after a navigation, because titles, crumbs and widths are read from them. The tests share
 * one fixture that holds the menu, its clock and a count of beeps. Filter tests also go through a
 * search request that is shared by both panes, so they set the active side first.
 */
#include "actions/archives/ArchiveBrowser.h"
#include "core/files/FinderTags.h"
#include "core/listing/FolderSource.h"
#include "core/panes/PaneModel.h"
#include "core/panes/PathCrumbs.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/sound/SystemBeep.h"
#include "state/chrome/WindowBars.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "ui/PaneFixture.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/menus/ThemedMenuButton.h"
#include "ui/pathbar/PaneFilterField.h"
#include "ui/pathbar/PathBarMetrics.h"
#include "ui/pathbar/PathBarView.h"
#include "ui/pathbar/PathCrumb.h"
#include "ui/pathbar/PathCrumbRow.h"
#include "ui/pathbar/VirtualListingRow.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <memory>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// Path bars over the left and right panes' active tabs, in a shown and
// active window; clicks go through the window as the user's do.
class PathBarTest : public test::PaneWidgetTest {
protected:
    // Beeps are counted rather than sounded, which lets a test prove that a drop was refused. The
    // hook captures this fixture, so it must not stay installed longer than the fixture lives.
    PathBarTest() { beepSound = [this] { ++beeps; }; }
    ~PathBarTest() override
    {
        // Both hooks are set from outside the objects under test and would carry over into the
        // next test. The beep hook would then point at a destroyed counter, and the archive source
        // would still answer for folders.
        beepSound = nullptr;
        FolderSource::install(nullptr);
    }

    // The bar is a child of the window, which owns and deletes it, so the reference is good as
    // long as the window is. It takes the tab that is active now; a tab opened later in that pane
    // does not replace it. The right pane's bar sits 50 points below the left one's, so both can
    // be shown and clicked in one test.
    PathBarView& makeBar(int width, PaneSide side = PaneSide::left)
    {
        auto* bar = new PathBarView(state(), menu, &window);
        bar->setGeometry(10, side == PaneSide::left ? 10 : 60, width, PathBarView::kHeight);
        bar->setTab(state().pane(side).activeTab());
        bar->show();
        // Wide enough for the widest bar used here: 1300 points from x = 10 end at 1310. A crumb
        // beyond the window's edge could not be clicked.
        window.resize(1400, 200);
        window.show();
        window.activateWindow();
        // Keyboard focus is given only in an active window, so the filter field tests depend on
        // this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, int(test::kEventWait.count())));
        waitForFacts(*bar);
        return *bar;
    }

    // Until the bar shows the facts of where its tab is now.
    static void waitForFacts(const PathBarView& bar)
    {
        // Having facts is not enough after a navigation, since they may still be those of the
        // folder just left. The place they were made for has to match the URL shown, and their
        // folder the URL of the tab.
        EXPECT_TRUE(test::spinUntil(
            [&] {
                return bar.hasFacts() && bar.facts().location == bar.displayURL() &&
                       bar.facts().folder == bar.tab()->url();
            }))
            << "the crumbs' facts came";
        // Events that the arrival of the facts has queued are handled before the caller looks at
        // crumbs or geometry.
        settle();
    }

    // Creates the folder before navigating, so the tab has a real place to go to. Tests also call
    // this for folders that exist already, as when going back up to "a" after "a/b/c".
    void go(PathBarView& bar, const QString& folder)
    {
        temp.folder(folder);
        bar.tab()->navigate(url(folder));
        settle();
        waitForFacts(bar);
    }

    // The centre of the target is mapped to window coordinates and Qt finds the widget at that
    // point. A target that is hidden or covered does not get the click, so this also proves that
    // it can be reached.
    void click(QWidget& target)
    {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, target.mapTo(&window, target.rect().center()));
        settle();
    }

    // The crumb of that title among those shown.
    static PathCrumb* crumb(const PathBarView& bar, const QString& title)
    {
        // The root crumb is not among the shown crumbs and cannot be found here. The folders above
        // the test's own come first, and the first crumb with a matching title wins. A miss
        // records a failure and returns null without ending the test, so assert on the result
        // before using it further.
        for (PathCrumb* each : bar.crumbRow().shownCrumbs()) {
            if (each->face().title == title)
                return each;
        }
        ADD_FAILURE() << "no crumb " << title.toStdString();
        return nullptr;
    }

    static QStringList shownTitles(const PathBarView& bar)
    {
        QStringList titles;
        for (const PathCrumb* each : bar.crumbRow().shownCrumbs())
            titles.append(each->face().title);
        return titles;
    }

    static QStringList titles(const MenuModel& model)
    {
        QStringList shown;
        for (const auto& entry : model.entries())
            shown.append(entry->title);
        return shown;
    }

    // Drops the files on the crumb as the platform would, with the keys held.
    bool drop(PathCrumb& target, const QList<QUrl>& files, Qt::KeyboardModifiers keys = {})
    {
        // One data object serves both events and outlives them, as the events only point to it.
        // The answer to the enter event is not looked at: the drop is sent even after a refusal,
        // and its own acceptance is the result.
        QMimeData data;
        data.setUrls(files);
        const QPointF at = QRectF(target.rect()).center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(&target, &enter);
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        QCoreApplication::sendEvent(&target, &dropped);
        settle();
        return dropped.isAccepted();
    }

    // Must stay declared before the menu: members are initialised in order of declaration, and the
    // menu is built with this clock.
    std::shared_ptr<test::ManualClock> menuClock = std::make_shared<test::ManualClock>();
    ThemedMenu menu{menuClock};
    int beeps = 0;
};

TEST_F(PathBarTest, AtTheRootOnlyTheRootCrumbShows)
{
    state().bars().setShowPaneFilter(false);
    // A new tab has no trail yet.
    state().left().openTab(fileURL(QStringLiteral("/")));
    // Built after the new tab is opened, because the bar takes the pane's active tab at this
    // moment.
    PathBarView& bar = makeBar(600);
    const PathCrumbRow& row = bar.crumbRow();
    EXPECT_TRUE(row.shownCrumbs().isEmpty());
    EXPECT_TRUE(row.rootCrumb().face().isCurrent);
    EXPECT_FALSE(row.rootCrumb().face().showsChevron);
    EXPECT_FALSE(row.foldControl().isVisible());
    EXPECT_FALSE(row.trailControl().isVisible());
    // The width is checked in three places that have to agree: as computed from the facts, as
    // granted to the path by the bar, and as taken by the row. With a bar of 600 this also shows
    // that the path takes only what it needs.
    EXPECT_EQ(PathBarMetrics::naturalWidth(bar.facts().titles, bar.facts().current), 56);
    EXPECT_EQ(bar.pathWidth(), 56);
    EXPECT_EQ(row.width(), 56);
    EXPECT_EQ(row.rootCrumb().path(), "/");
}

TEST_F(PathBarTest, GoingUpKeepsTheTrailAndItsCrumbsLeadBack)
{
    state().bars().setShowPaneFilter(false);
    PathBarView& bar = makeBar(1300);
    // Going down to c and then up to a leaves b and c as the trail, the crumbs below the current
    // folder.
    go(bar, "a/b/c");
    go(bar, "a");
    // Only the last three titles are compared, since the folders that lead to the temporary folder
    // come before them and differ between machines.
    EXPECT_EQ(shownTitles(bar).mid(shownTitles(bar).size() - 3), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(crumb(bar, "a")->face().isCurrent);
    EXPECT_FALSE(crumb(bar, "a")->face().isTrail);
    EXPECT_TRUE(crumb(bar, "b")->face().isTrail);
    EXPECT_TRUE(crumb(bar, "c")->face().isTrail);
    EXPECT_FALSE(bar.crumbRow().trailControl().isVisible());

    click(*crumb(bar, "c"));
    waitForFacts(bar);
    EXPECT_EQ(bar.tab()->url(), url("a/b/c"));
    // A click on a trail crumb is an ordinary navigation, so the folder just left becomes the
    // latest entry to go back to.
    EXPECT_EQ(bar.tab()->backStack().back(), url("a"));
    EXPECT_TRUE(crumb(bar, "c")->face().isCurrent);

    // Somewhere else below a: the new folder starts a new trail.
    go(bar, "a");
    go(bar, "a/x");
    EXPECT_EQ(shownTitles(bar).back(), "x");
    EXPECT_TRUE(crumb(bar, "x")->face().isCurrent);
    EXPECT_FALSE(shownTitles(bar).contains("b"));
}

TEST_F(PathBarTest, TheFilterFieldAndThePathShareTheWidth)
{
    // A shown field takes 112 points from the path: 400 leaves 288 and 340 leaves 228. At 100 the
    // difference would be -12, and the budget stops at 0. The setting alone shows the field from
    // 340 on; in these rows a revealed or typed filter shows it below that too. Without the field
    // the path may use the whole width.
    struct Case {
        double width;
        bool setting;
        bool revealed;
        bool typed;
        bool shows;
        double budget;
    };
    for (const Case& each : {
             Case{400, true, false, false, true, 288},
             Case{100, false, false, true, true, 0},
             Case{339, true, false, false, false, 339},
             Case{340, true, false, false, true, 228},
             Case{339, true, true, false, true, 227},
             Case{339, true, false, true, true, 227},
             Case{800, false, false, false, false, 800},
         }) {
        const bool shows = PathBarMetrics::showsFilter(each.width, each.setting, each.revealed, each.typed);
        EXPECT_EQ(shows, each.shows) << each.width;
        EXPECT_EQ(PathBarMetrics::pathBudget(each.width, shows), each.budget) << each.width;
    }

    // The bar itself at the two widths around the threshold.
    state().bars().setShowPaneFilter(true);
    PathBarView& bar = makeBar(339);
    EXPECT_TRUE(bar.isNarrow());
    EXPECT_FALSE(bar.filterField().isVisible());
    // One point more crosses the threshold: the setting is the same, and only the width brings the
    // field in.
    bar.resize(340, PathBarView::kHeight);
    settle();
    EXPECT_FALSE(bar.isNarrow());
    EXPECT_TRUE(bar.filterField().isVisible());
    // The field starts 8 points after the path and reaches the bar's right edge. QRect's right()
    // is x + width - 1, hence the added 1 to get 340.
    EXPECT_EQ(bar.filterField().x(), int(bar.pathWidth()) + 8);
    EXPECT_EQ(bar.filterField().geometry().right() + 1, 340);

    // A typed filter keeps the field on a narrow bar.
    bar.resize(339, PathBarView::kHeight);
    bar.tab()->setFilter("zz");
    settle();
    EXPECT_TRUE(bar.filterField().isVisible());
    bar.tab()->setFilter("");
    settle();
    EXPECT_FALSE(bar.filterField().isVisible());
}

TEST_F(PathBarTest, TheMiddleFoldsOnlyFromTheSecondCrumbOn)
{
    state().bars().setShowPaneFilter(false);
    const QString deep = "projects/orbit/branding/exports/final";
    PathBarView& bar = makeBar(1300);
    go(bar, deep);
    EXPECT_FALSE(bar.crumbRow().foldControl().isVisible()) << "everything fits";
    EXPECT_EQ(bar.crumbRow().range().first, 0);

    // Sixteen widths from 420 down to 120 let the range pass through different folds, and the same
    // rules are checked at each. The current folder must stay the last crumb shown however narrow
    // the bar gets.
    for (int width = 420; width >= 120; width -= 20) {
        bar.resize(width, PathBarView::kHeight);
        settle();
        const auto [first, last] = bar.crumbRow().range();
        // The range counts positions in the facts' titles. Position 0 never goes into the fold
        // menu, so there is something to fold only once the first shown position is 2 or more.
        // With first = 3, mid(1, 2) gives the titles at 1 and 2.
        EXPECT_EQ(bar.crumbRow().foldControl().isVisible(), first >= 2) << width;
        EXPECT_EQ(last, bar.facts().current) << width;
        EXPECT_EQ(shownTitles(bar).back(), "final") << width;
        if (first >= 2) {
            MenuModel folded;
            bar.crumbRow().foldMenu(folded);
            EXPECT_EQ(titles(folded), bar.facts().titles.mid(1, first - 1)) << width;
        }
    }
    // Choosing a folded crumb goes there.
    MenuModel folded;
    // The bar still has the loop's last width of 120, so the path is folded here.
    bar.crumbRow().foldMenu(folded);
    ASSERT_FALSE(folded.entries().isEmpty());
    // Taken before the action runs, because the navigation changes the range. The menu's last
    // entry is the crumb just before the first one shown: with first = 4 that is position 3.
    const qsizetype chosen = bar.crumbRow().range().first - 1;
    folded.entries().back()->action()();
    settle();
    EXPECT_EQ(bar.tab()->url(), crumbURL(chosen, url(deep)));
}

TEST_F(PathBarTest, DeeperTrailCrumbsThatDoNotFitFoldBehindTheTrailControl)
{
    state().bars().setShowPaneFilter(false);
    PathBarView& bar = makeBar(1300);
    go(bar, "a/second level/third level/fourth level");
    go(bar, "a");
    bar.resize(260, PathBarView::kHeight);
    settle();
    const auto [first, last] = bar.crumbRow().range();
    // Makes sure that something was left out at this width. Otherwise the trail menu would be
    // empty, and taking its last entry below would be undefined.
    ASSERT_LT(last, bar.facts().titles.size() - 1);
    EXPECT_TRUE(bar.crumbRow().trailControl().isVisible());
    EXPECT_TRUE(crumb(bar, "a")->face().isCurrent);
    MenuModel trail;
    bar.crumbRow().trailMenu(trail);
    // The menu continues where the row stops: with last = 4 and seven titles it holds those at 5
    // and 6.
    EXPECT_EQ(titles(trail), bar.facts().titles.mid(last + 1));
    trail.entries().back()->action()();
    settle();
    EXPECT_EQ(bar.tab()->url(), url("a/second level/third level/fourth level"));
}

TEST_F(PathBarTest, TheSubfolderMenuListsTheFolderRowsWithTheParentFirst)
{
    // Three subfolders, created out of order, and one file. The menu has to sort the folders and
    // leave notes.txt out.
    temp.file("p/Zeta/x.txt", "x");
    temp.folder("p/Alpha");
    temp.file("p/notes.txt", "n");
    temp.folder("p/Empty");
    state().bars().setShowPaneFilter(false);
    PathBarView& bar = makeBar(800);
    list(PaneSide::left, "p");
    waitForFacts(bar);
    ThemedMenuButton& control = bar.crumbRow().subfolderControl();
    EXPECT_TRUE(control.isEnabled());
    EXPECT_EQ(control.toolTip(), "Jump to a subfolder");
    MenuModel model;
    bar.crumbRow().subfolderMenu(model);
    EXPECT_EQ(titles(model), (QStringList{"..", "Alpha", "Empty", "Zeta"}));

    model.entries().front()->action()();
    settle();
    EXPECT_EQ(bar.tab()->url(), fileURL(temp.path()));

    // No folder rows at all: no menu to open.
    bar.tab()->navigate(url("p/Empty"));
    // The empty folder has no subfolders, and with the parent link off the ".." row goes as well.
    // That leaves nothing to list, so the control is disabled.
    bar.tab()->setShowParentLink(false);
    settle();
    EXPECT_FALSE(control.isEnabled());
}

TEST_F(PathBarTest, ATagListingShowsItsDotItsCountAndTheWayBack)
{
    state().bars().setShowPaneFilter(false);
    PathBarView& bar = makeBar(600);
    TabModel& tab = list(PaneSide::left, "tagged");
    // Replaces the folder's rows by a given list of files, so the tab has a title of its own in
    // place of a path.
    tab.showList("Tag: Red", {url("tagged/a.jpg"), url("tagged/b.jpg"), url("tagged/c.psd")});
    tab.setFilter("a");
    settle();
    const VirtualListingRow& row = bar.virtualRow();
    EXPECT_TRUE(row.isVisible());
    EXPECT_FALSE(bar.crumbRow().isVisible());
    EXPECT_EQ(row.dotColor(), tagColor("Red"));
    EXPECT_EQ(row.shownTitle(), "Tag: Red");
    // The count is that of the whole list, not of what the filter leaves: only a.jpg has an "a" in
    // its name, yet the row still says 3.
    EXPECT_EQ(row.foundText(), "· 3 found");
    // With the filter typed the field shows, and the row takes the whole
    // budget, min(450, 488), padded 4 on each side.
    EXPECT_TRUE(bar.filterField().isVisible());
    EXPECT_EQ(bar.pathWidth(), 450);
    EXPECT_EQ(row.geometry(), QRect(4, 0, 442, 28));

    click(row.backButton());
    // The way back is a new listing, so pending listings are delivered before the title and the
    // rows are checked.
    test::deliverListings();
    settle();
    EXPECT_EQ(tab.virtualTitle(), std::nullopt);
    EXPECT_TRUE(bar.crumbRow().isVisible());
    EXPECT_FALSE(row.isVisible());

    // A title without "Tag: " takes the colour of the whole title.
    tab.showList("Blue", {url("tagged/a.jpg")});
    settle();
    EXPECT_EQ(bar.virtualRow().dotColor(), tagColor("Blue"));
}

TEST_F(PathBarTest, ADoubleClickOnACrumbGoesThereCopiesItsPathAndSaysSo)
{
    state().bars().setShowPaneFilter(false);
    PathBarView& bar = makeBar(1300);
    go(bar, "work/shots");
    PathCrumb* work = crumb(bar, "work");
    ASSERT_TRUE(work);
    // The first click of the pair already goes to the folder, and the second one copies. Both must
    // reach the same crumb although the tab moves in between.
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, work->mapTo(&window, work->rect().center()));
    settle();
    EXPECT_EQ(bar.tab()->url(), url("work"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), temp / "work");
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Path copied");
    EXPECT_EQ(state().notice()->text, temp / "work");
    // The crumb found before the navigation is used again here, so the row has to keep its object
    // while that folder stays in the path.
    EXPECT_EQ(work->toolTip(), temp / "work" + " — double-click to copy");

    // The two steps bracket the notice's life: it still stands after 2400 ms and is gone after
    // 2600 ms.
    advance(2400ms);
    EXPECT_TRUE(state().notice());
    advance(200ms);
    EXPECT_FALSE(state().notice());
}

TEST_F(PathBarTest, DropsInsideAnArchiveBeepAndOthersGoIntoTheCrumbsFolder)
{
    // With this source a zip file can be entered like a folder. The fixture's destructor takes it
    // out again.
    FolderSource::install(std::make_shared<const ArchiveBrowser::FolderSourceWithArchives>());
    temp.file("w/Docs/a.txt", "inside");
    temp.folder("w/Albums.zip");
    // Runs inside w, so the archive's entries start at Docs and the path w/Photos.zip/Docs exists
    // in it. The assertion ends the test if no archive was made, as the rest depends on it.
    ASSERT_EQ(ProcessRunner::run("/usr/bin/zip", {"-qr", temp / "w/Photos.zip", "Docs"}, {.directory = temp / "w"})
                  .status,
              0);
    temp.file("outside/pic.jpg", "jpeg");
    state().bars().setShowPaneFilter(false);
    PathBarView& bar = makeBar(1300);
    // Does not use go(), which would first try to create a folder at a path that leads through a
    // file.
    bar.tab()->navigate(url("w/Photos.zip/Docs"));
    test::deliverListings();
    waitForFacts(bar);

    PathCrumb* archive = crumb(bar, "Photos.zip");
    PathCrumb* inside = crumb(bar, "Docs");
    PathCrumb* folder = crumb(bar, "w");
    ASSERT_TRUE(archive && inside && folder);
    // Only the crumb of the archive itself is marked, not the folder inside it nor the one that
    // holds it.
    EXPECT_TRUE(archive->face().isArchive);
    EXPECT_FALSE(inside->face().isArchive);
    EXPECT_FALSE(folder->face().isArchive);

    // Both the archive and a folder within it refuse the drop, with one beep each. The source file
    // has to remain where it was.
    EXPECT_FALSE(drop(*inside, {url("outside/pic.jpg")}, Qt::ControlModifier));
    EXPECT_FALSE(drop(*archive, {url("outside/pic.jpg")}, Qt::ControlModifier));
    EXPECT_EQ(beeps, 2);
    EXPECT_TRUE(QFileInfo::exists(temp / "outside/pic.jpg"));

    // A folder named like an archive is a folder: no symbol, and it takes drops.
    go(bar, "w/Albums.zip");
    PathCrumb* albums = crumb(bar, "Albums.zip");
    ASSERT_TRUE(albums);
    EXPECT_FALSE(albums->face().isArchive);
    EXPECT_EQ(albums->face().insideArchive, false);

    // Ctrl copies into the crumb's folder.
    folder = crumb(bar, "w");
    ASSERT_TRUE(folder);
    EXPECT_TRUE(drop(*folder, {url("outside/pic.jpg")}, Qt::ControlModifier));
    // The copy may finish after the drop event has returned, so the file is waited for. The source
    // is still there afterwards, which tells a copy from a move.
    EXPECT_TRUE(test::spinUntil([&] { return QFileInfo::exists(temp / "w/pic.jpg"); }));
    EXPECT_TRUE(QFileInfo::exists(temp / "outside/pic.jpg"));
    // Still the two beeps from the archive: an accepted drop is silent.
    EXPECT_EQ(beeps, 2);
}

// Adds nothing to the fixture; it only groups the filter field's tests under a name of their own.
class PaneFilterFieldTest : public PathBarTest {};

TEST_F(PaneFilterFieldTest, TypingFiltersTheListingAsItGoes)
{
    temp.file("f/photo.jpg", "x");
    temp.file("f/phone.txt", "x");
    temp.file("f/notes.txt", "x");
    state().bars().setShowPaneFilter(true);
    PathBarView& bar = makeBar(600);
    TabModel& tab = list(PaneSide::left, "f");
    // Without the parent link the rows are just the three files, which keeps the counts below
    // exact.
    tab.setShowParentLink(false);
    settle();
    PaneFilterField& field = bar.filterField();
    ASSERT_TRUE(field.isVisible());
    click(field);
    ASSERT_TRUE(field.editor().hasFocus());
    EXPECT_EQ(tab.displayItems().size(), 3);
    // The filter follows each key, with no settling in between. "p" leaves photo.jpg and
    // phone.txt, and "phot" leaves photo.jpg alone.
    QTest::keyClick(&field.editor(), 'p');
    EXPECT_EQ(tab.filter(), "p");
    EXPECT_EQ(tab.displayItems().size(), 2);
    QTest::keyClicks(&field.editor(), "hot");
    EXPECT_EQ(tab.filter(), "phot");
    EXPECT_EQ(tab.displayItems().size(), 1);

    // The clear button empties the filter and leaves the focus.
    ASSERT_TRUE(field.clearButton().isVisible());
    EXPECT_EQ(field.clearButton().toolTip(), "Clear filter");
    click(field.clearButton());
    EXPECT_EQ(tab.filter(), "");
    EXPECT_TRUE(field.editor().hasFocus());
    EXPECT_FALSE(field.clearButton().isVisible());
}

TEST_F(PaneFilterFieldTest, EscapeClearsTheFilterDropsTheFocusAndHidesARevealedField)
{
    state().bars().setShowPaneFilter(false);
    PathBarView& bar = makeBar(600);
    list(PaneSide::left, "f");
    PaneFilterField& field = bar.filterField();
    EXPECT_FALSE(field.isVisible());

    // A request is made by raising the counter, so the change matters and not the number.
    state().bars().setSearchFocusRequest(state().bars().searchFocusRequest() + 1);
    settle();
    EXPECT_TRUE(bar.isRevealed());
    ASSERT_TRUE(field.isVisible());
    // The focus may arrive later than the field itself, and keys sent before it would be lost to
    // the test.
    ASSERT_TRUE(test::spinUntil([&] { return field.editor().hasFocus(); }));

    QTest::keyClicks(&field.editor(), "zz");
    EXPECT_EQ(bar.tab()->filter(), "zz");
    // One Escape does it all: it empties the filter, gives up the focus and ends the reveal. As
    // the setting is off, the field then has no reason left to show.
    QTest::keyClick(&field.editor(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(bar.tab()->filter(), "");
    EXPECT_FALSE(field.editor().hasFocus());
    EXPECT_FALSE(bar.isRevealed());
    EXPECT_FALSE(field.isVisible());

    // Escape with nothing typed still calls back.
    int exits = 0;
    field.setOnExit([&] { ++exits; });
    // The field is hidden by now and has no focus, so exit() is called directly instead of through
    // a key.
    field.exit();
    EXPECT_EQ(exits, 1);
}

TEST_F(PaneFilterFieldTest, ASearchFocusRequestFocusesOnlyTheActiveTabOfTheActivePane)
{
    state().bars().setShowPaneFilter(true);
    PathBarView& left = makeBar(600, PaneSide::left);
    PathBarView& right = makeBar(600, PaneSide::right);
    list(PaneSide::left, "l");
    list(PaneSide::right, "r");
    // Gives the request something to select: selected text shows that the editor was prepared for
    // typing over, not merely focused.
    left.tab()->setFilter("abc");
    settle();
    state().setActiveSide(PaneSide::left);
    state().bars().setSearchFocusRequest(state().bars().searchFocusRequest() + 1);
    ASSERT_TRUE(test::spinUntil([&] { return left.filterField().editor().selectedText() == "abc"; }));
    EXPECT_TRUE(left.filterField().editor().hasFocus());
    EXPECT_FALSE(right.filterField().editor().hasFocus());

    state().setActiveSide(PaneSide::right);
    state().bars().setSearchFocusRequest(state().bars().searchFocusRequest() + 1);
    EXPECT_TRUE(test::spinUntil([&] { return right.filterField().editor().hasFocus(); }));

    // Not while the font manager is shown; not for a tab that is not in front.
    left.filterField().editor().setFocus();
    state().bars().setShowFontManager(true);
    state().bars().setSearchFocusRequest(state().bars().searchFocusRequest() + 1);
    test::PaneWidgetTest::settle();
    // There is no event to wait for when nothing should happen, so a fixed time is given in which
    // a late change of focus would show.
    QTest::qWait(300);
    EXPECT_TRUE(left.filterField().editor().hasFocus());
    state().bars().setShowFontManager(false);

    // Without the field shown for good, a request reveals it only in the
    // bar of the active pane's tab in front.
    state().bars().setShowPaneFilter(false);
    state().setActiveSide(PaneSide::right);
    // Removes the typed text, which would keep the left field shown without a request.
    left.tab()->setFilter("");
    settle();
    state().bars().setSearchFocusRequest(state().bars().searchFocusRequest() + 1);
    settle();
    EXPECT_TRUE(right.isRevealed());
    EXPECT_FALSE(left.isRevealed());
    state().setActiveSide(PaneSide::left);
    state().left().openTab(url("l"));
    settle();
    // The bar still shows the tab that went behind the new one.
    state().bars().setSearchFocusRequest(state().bars().searchFocusRequest() + 1);
    settle();
    EXPECT_FALSE(left.isRevealed());
}

} // namespace
} // namespace tarnwick
