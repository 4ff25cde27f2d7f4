/*
 * Drives a whole AppState through its public setters and checks panes, focus flags, notices,
 * sidebar values and saved pane views. Notice timers sleep on a ManualClock shared by the fixture
 * and its states, so notice time passes only when a test calls advance(). Folder listings and
 * folder watching run in real time instead and are waited for with spinUntil(). A typical test
 * builds a state, connects counters to its signals, writes a value and compares both the result
 * and the number of signals.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/PaneModel.h"
#include "core/panes/ViewMode.h"
#include "state/AppState.h"
#include "state/sidebar/SidebarLayout.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// A copy of the result, or the same object changed later, still counts as the same notice for the
// state, which goes by the notice's id and not by its text.
AppNotice titled(const QString& title, const QString& text = {})
{
    AppNotice notice;
    notice.title = title;
    notice.text = text;
    return notice;
}

// The title of the notice shown, "none" without one.
QString shownTitle(const AppState& state)
{
    return state.notice() ? state.notice()->title : QStringLiteral("none");
}

class AppStateTest : public TempHomeTest {
protected:
    // The states are locals of the tests and are gone by now, but their sleepers still wait on the
    // fixture's clock. The 60 seconds exceed the longest notice posted here, 30 seconds.
    ~AppStateTest() override
    {
        // Lets every notice timer end, so no coroutine outlives the test.
        advance(60s);
        deliverListings();
    }

    // The flags come in the order left, right, third, fourth, so {true, false, false, false} means
    // that the left pane alone has the focus.
    static QList<bool> focusFlags(const AppState& state)
    {
        QList<bool> flags;
        for (const PaneSide side : PaneSide::allCases)
            flags.append(state.pane(side).focus().isOn());
        return flags;
    }

    // Moves the clock and lets the notice timers due by then run: a sleeper
    // wakes through a queued call, so the clock must not move again first.
    void advance(Clock::Duration duration)
    {
        clock->advance(duration);
        QCoreApplication::processEvents();
    }

    // Handed to each state as its clock and kept here as well, so that the destructor can still
    // wake sleepers after the state is gone.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

} // namespace

TEST_F(AppStateTest, AFreshHomeStartsOnTwoPanesWithTheLeftOneActiveAndTheRightOnDownloads)
{
    // The folder must exist before the state is built, because the right pane's first folder is
    // chosen at construction. The next test leaves it out and gets the home folder instead.
    const QString downloads = home.folder().folder("Downloads");
    AppState state(clock);

    EXPECT_EQ(state.paneCount(), 2);
    EXPECT_TRUE(state.dualPane());
    EXPECT_EQ(state.activeSide(), PaneSide::left);
    EXPECT_EQ(focusFlags(state), (QList<bool>{true, false, false, false}));
    EXPECT_EQ(state.left().activeTab()->url(), fileUrl(QDir::homePath()));
    EXPECT_EQ(state.right().activeTab()->url(), fileUrl(downloads));
    EXPECT_EQ(state.third().tabs().size(), 1);
    EXPECT_EQ(state.fourth().tabs().size(), 1);
    EXPECT_FALSE(state.showHidden());
    EXPECT_TRUE(state.foldersFirst());
    EXPECT_EQ(state.appearanceMode(), AppearanceMode::dark);
    EXPECT_EQ(state.rowShading(), RowShading::size);
    EXPECT_EQ(state.nameConflicts(), NameConflicts::keepBoth);
    EXPECT_TRUE(state.sidebar().showSidebar());
    EXPECT_EQ(state.sidebar().sidebarWidth(), 300);
    EXPECT_EQ(state.sidebar().sidebarOrder(), SidebarSection::defaultOrder());
    EXPECT_EQ(SidebarSection::visible(state.sidebar().sidebarOrder(), state.sidebar().sidebarHidden(),
                                      state.sidebar().sidebarSub(), true),
              (QList<SidebarSection>{SidebarSection::brand, SidebarSection::weather, SidebarSection::clocks,
                                     SidebarSection::calendar, SidebarSection::tasks}));
    EXPECT_TRUE(state.sidebar().sidebarHidden().isEmpty());
    EXPECT_TRUE(state.sidebar().systemHidden().isEmpty());
    EXPECT_FALSE(state.isRestoring());
    // Waiting for the listing to end lets the check for a notice also cover a problem that listing
    // might have reported.
    ASSERT_TRUE(spinUntil([&] { return !state.right().activeTab()->isLoading(); }));
    EXPECT_FALSE(state.notice()) << "nothing to report on a fresh start";
}

TEST_F(AppStateTest, WithoutADownloadFolderTheRightPaneStartsAtHomeWithoutANotice)
{
    AppState state(clock);
    EXPECT_EQ(state.right().activeTab()->url(), fileUrl(QDir::homePath()));
    ASSERT_TRUE(spinUntil([&] { return !state.right().activeTab()->isLoading(); }));
    EXPECT_FALSE(state.notice());
}

TEST_F(AppStateTest, ASeventhTabShowsTheTabsNoticeForThreeSeconds)
{
    AppState state(clock);
    // Counting starts at 1 because a pane begins with one tab. With the limit of 6 that the notice
    // names, the loop opens 5 more and fills the pane exactly, still without a notice.
    for (int index = 1; index < PaneModel::kMostTabs; ++index)
        state.third().openTab(fileUrl(temp.folder(QString::number(index))));
    EXPECT_FALSE(state.notice());

    state.third().openTab(fileUrl(temp.path()));
    ASSERT_TRUE(state.notice());
    EXPECT_EQ(state.notice()->title, "Tabs");
    EXPECT_EQ(state.notice()->text, "Up to 6 tabs in a pane — close one to open another.");
    EXPECT_TRUE(state.notice()->failed);
    EXPECT_FALSE(state.notice()->action);
    // 2900 ms and then 100 ms make exactly the 3 seconds, so a notice that ends too early fails
    // the first check and one that ends too late fails the second.
    advance(2900ms);
    EXPECT_TRUE(state.notice());
    advance(100ms);
    EXPECT_FALSE(state.notice());
}

TEST_F(AppStateTest, AVanishedFolderNamesItAndTheFolderShownForSixSeconds)
{
    const QString gone = temp.folder("Projects/Draft");
    AppState state(clock);
    // A tab opened after the start is answered too.
    state.fourth().openTab(fileUrl(gone));
    // The tab must have finished listing Draft before the folder is removed, so that the test
    // covers a shown folder that vanishes and not one that could never be opened.
    ASSERT_TRUE(spinUntil([&] { return !state.fourth().activeTab()->isLoading(); }));

    ASSERT_TRUE(QDir(gone).removeRecursively());
    // The removal is noticed in real time, but the manual clock stands still meanwhile. The six
    // seconds therefore count from the notice, however long this wait takes.
    ASSERT_TRUE(spinUntil([&] { return state.notice().has_value(); }));
    EXPECT_EQ(state.fourth().activeTab()->url(), fileUrl(temp / "Projects"));
    EXPECT_EQ(state.notice()->title, "Folder");
    EXPECT_EQ(state.notice()->text, "Draft was moved or deleted — showing Projects.");
    EXPECT_TRUE(state.notice()->failed);
    advance(5900ms);
    EXPECT_TRUE(state.notice());
    advance(100ms);
    EXPECT_FALSE(state.notice());
}

TEST_F(AppStateTest, TheFolderNoticeOfTheRootShowsItsWholePath)
{
    AppState state(clock);
    // A root URL has no last path component to use as a name, so the text falls back to the path
    // itself.
    state.showFolderGoneNotice("Mnt", fileUrl("/"));
    ASSERT_TRUE(state.notice());
    EXPECT_EQ(state.notice()->text, "Mnt was moved or deleted — showing /.");
}

TEST_F(AppStateTest, ANoticeIsClearedOnlyByItsOwnTimerWhileItIsStillShown)
{
    AppState state(clock);
    const AppNotice a = titled("A");
    const AppNotice b = titled("B");

    // B replaces A at once and keeps its own timer.
    state.showNotice(a, 6);
    // Counted from A's post, B is posted at 2 s and is due at 8 s, while A's timer wakes at 6 s.
    // The steps of 4 s and 2 s below land exactly on those two moments.
    advance(2s);
    state.showNotice(b, 6);
    EXPECT_EQ(shownTitle(state), "B");
    advance(4s);
    EXPECT_EQ(shownTitle(state), "B") << "A's timer finds another notice";
    advance(2s);
    EXPECT_FALSE(state.notice());

    // A dismissed notice stays gone, and the next one is not cut short by it.
    state.showNotice(a, 30);
    advance(2s);
    state.setNotice(std::nullopt);
    // A was posted for 30 s and dismissed at 2 s, so the clock now stands at 29 s. B is then due
    // at 35 s, and A's old timer wakes one second after B appears, when it must leave B alone.
    advance(27s);
    state.showNotice(b, 6);
    advance(1s); // A's timer wakes here
    EXPECT_EQ(shownTitle(state), "B");
    advance(5s);
    EXPECT_FALSE(state.notice());
}

TEST_F(AppStateTest, TheSameNoticePostedTwiceClearsSixSecondsAfterTheFirstPost)
{
    AppState state(clock);
    int changes = 0;
    QObject::connect(&state, &AppState::noticeChanged, [&] { ++changes; });
    AppNotice notice = titled("Disk", "first");
    state.showNotice(notice, 6);
    advance(3s);
    notice.text = "second";
    // The second post does not extend the time: the first post's timer wakes at 6 s, finds a
    // notice with its own id and clears it, although the second post alone would last until 9 s.
    state.showNotice(notice, 6);
    EXPECT_EQ(changes, 1) << "the same id is stored without telling the views";
    ASSERT_TRUE(state.notice());
    EXPECT_EQ(state.notice()->text, "second");
    advance(3s);
    EXPECT_FALSE(state.notice());
    // One signal came from the first post and one from the clearing; the changed text in between
    // sent none.
    EXPECT_EQ(changes, 2);
}

TEST_F(AppStateTest, ATimerThatWakesAfterTheStateIsGoneDoesNothing)
{
    auto state = std::make_unique<AppState>(clock);
    state->showNotice(titled("Late"), 6);
    // The state goes while its timer still sleeps. Moving the clock by the full 6 s then really
    // wakes that timer, and no sleeper may be left on the clock.
    state.reset();
    advance(6s);
    EXPECT_EQ(clock->sleepers(), 0);
}

TEST_F(AppStateTest, AChangeOfActiveSideFlipsExactlyTwoFocusFlags)
{
    AppState state(clock);
    // With four panes the third side lies within the count, so making it active is an ordinary
    // change of side.
    state.setPaneCount(4);
    int flips = 0;
    for (const PaneSide side : PaneSide::allCases)
        QObject::connect(&state.pane(side).focus(), &PaneFocus::isOnChanged, [&] { ++flips; });

    state.setActiveSide(PaneSide::third);
    // Left goes off and third goes on; right and fourth must not be written to.
    EXPECT_EQ(flips, 2);
    EXPECT_EQ(focusFlags(state), (QList<bool>{false, false, true, false}));

    // The side already active writes nothing, not even a wrong flag.
    state.fourth().focus().setIsOn(true);
    // The flag set by hand just above was counted too, so the counter starts again from zero.
    flips = 0;
    int sideChanges = 0;
    QObject::connect(&state, &AppState::activeSideChanged, [&] { ++sideChanges; });
    state.setActiveSide(PaneSide::third);
    EXPECT_EQ(flips, 0);
    EXPECT_EQ(sideChanges, 0);
    EXPECT_TRUE(state.fourth().focus().isOn());
}

TEST_F(AppStateTest, APaneCountBelowTheActiveSideMovesItToLeftAlsoWhenWrittenEqual)
{
    struct Case {
        int countBefore;
        PaneSide active;
        int countWritten;
        PaneSide expected;
    };
    // Numbering the sides from left as 1 to fourth as 4, the active side stays if its number is
    // within the written count. Third (3) with a count of 2 falls back to left, and so does fourth
    // (4) with 3, while third with 4 stays.
    const Case cases[] = {
        {3, PaneSide::third, 2, PaneSide::left},
        {2, PaneSide::right, 2, PaneSide::right},
        {4, PaneSide::fourth, 3, PaneSide::left},
        {4, PaneSide::third, 4, PaneSide::third},
    };
    for (const Case& c : cases) {
        AppState state(clock);
        state.setPaneCount(c.countBefore);
        state.setActiveSide(c.active);
        state.setPaneCount(c.countWritten);
        EXPECT_EQ(state.activeSide(), c.expected) << c.countBefore << "→" << c.countWritten;
        EXPECT_TRUE(state.pane(c.expected).focus().isOn());
    }

    // Written equal: the count stays silent, the side still moves.
    AppState state(clock);
    state.setPaneCount(4);
    state.setActiveSide(PaneSide::fourth);
    // This already moves the active side from fourth to left, so fourth has to be made active once
    // more to get a side beyond the count.
    state.setPaneCount(2);
    state.setActiveSide(PaneSide::fourth); // a side beyond the count, set directly
    int countChanges = 0;
    QObject::connect(&state, &AppState::paneCountChanged, [&] { ++countChanges; });
    state.setPaneCount(2);
    EXPECT_EQ(countChanges, 0);
    EXPECT_EQ(state.activeSide(), PaneSide::left);
    EXPECT_EQ(focusFlags(state), (QList<bool>{true, false, false, false}));
}

TEST_F(AppStateTest, VisibleSidesOtherSideAndPreviousSideFollowTheSideCycle)
{
    using S = PaneSide;
    struct Case {
        bool dualPane;
        int paneCount;
        PaneSide active;
        QList<PaneSide> visible;
        PaneSide other;
        PaneSide previous;
    };
    // With dual panes the visible sides are the first paneCount ones, and 9 shows no more than
    // four. With a single pane only the active side shows, whatever the count. The other side is
    // right for left, and left for the rest. The previous side steps back through the visible ones
    // and wraps, so left of two goes to right; in the single-pane cases it is left, the same as
    // the other side.
    const Case cases[] = {
        {true, 3, S::third, {S::left, S::right, S::third}, S::left, S::right},
        {true, 9, S::fourth, {S::left, S::right, S::third, S::fourth}, S::left, S::third},
        {true, 4, S::fourth, {S::left, S::right, S::third, S::fourth}, S::left, S::third},
        {false, 3, S::fourth, {S::fourth}, S::left, S::left},
        {false, 2, S::right, {S::right}, S::left, S::left},
        {false, 4, S::third, {S::third}, S::left, S::left},
        {true, 2, S::left, {S::left, S::right}, S::right, S::right},
    };
    for (const Case& c : cases) {
        AppState state(clock);
        state.setPaneCount(c.paneCount);
        state.setDualPane(c.dualPane);
        // The active side is written last because setPaneCount() sends a side beyond the count
        // back to left. The case with 3 panes and fourth active could not be reached the other way
        // round.
        state.setActiveSide(c.active);
        ASSERT_EQ(state.activeSide(), c.active);
        const QString label = QStringLiteral("dual %1, %2 panes, active %3")
                                  .arg(c.dualPane)
                                  .arg(c.paneCount)
                                  .arg(c.active.rawValue());
        EXPECT_EQ(state.visibleSides(), c.visible) << label.toStdString();
        EXPECT_EQ(state.otherSide(), c.other) << label.toStdString();
        state.focusPreviousSide();
        EXPECT_EQ(state.activeSide(), c.previous) << label.toStdString();
        EXPECT_TRUE(state.pane(c.previous).focus().isOn()) << label.toStdString();
    }
}

TEST_F(AppStateTest, AllTabsListsEveryPaneInSideOrderAndPreviewingLooksAtTheFirstTwo)
{
    AppState state(clock);
    state.left().openTab(fileUrl(temp.folder("l2")));
    state.fourth().openTab(fileUrl(temp.folder("f2")));
    state.fourth().openTab(fileUrl(temp.folder("f3")));

    QList<TabModel*> expected;
    for (const PaneSide side : PaneSide::allCases)
        expected.append(state.pane(side).tabs());
    const QList<TabModel*> tabs = state.allTabs();
    EXPECT_EQ(tabs, expected);
    // Four panes start with one tab each, left gains one and fourth gains two, which makes 7. Left
    // takes indexes 0 and 1, right 2, third 3 and fourth 4 to 6, so l2 is at 1 and f3 at 6.
    ASSERT_EQ(tabs.size(), 7);
    EXPECT_EQ(tabs[1]->url(), fileUrl(temp / "l2"));
    EXPECT_EQ(tabs[6]->url(), fileUrl(temp / "f3"));

    state.third().setViewMode(ViewMode::preview);
    EXPECT_FALSE(state.isPreviewing());
    state.right().setViewMode(ViewMode::preview);
    EXPECT_TRUE(state.isPreviewing());
}

TEST_F(AppStateTest, EqualWritesAreStoredSilently)
{
    AppState state(clock);
    int changes = 0;
    // The signals in one braced list must have the same pointer type, so those of SidebarLayout
    // and those of AppState need a loop each. All of them add to one counter.
    for (auto signal : {&SidebarLayout::sidebarSubChanged, &SidebarLayout::systemHiddenChanged})
        QObject::connect(&state.sidebar(), signal, [&] { ++changes; });
    for (auto signal : {&AppState::rowShadingStrengthChanged, &AppState::dualPaneChanged})
        QObject::connect(&state, signal, [&] { ++changes; });
    // This write and the three after it repeat the values a fresh state starts with: the default
    // sub set, a strength of 0.5, dual panes on and no hidden system places.
    state.sidebar().setSidebarSub(SidebarSection::defaultSub());
    state.setRowShadingStrength(0.5);
    state.setDualPane(true);
    state.sidebar().setSystemHidden({});
    EXPECT_EQ(changes, 0);
    state.sidebar().setSidebarSub({SidebarSection::tasks});
    state.setRowShadingStrength(0.75);
    state.setDualPane(false);
    state.sidebar().setSystemHidden({SystemPlace::tmp});
    // Four setters were given a new value, and each sent its signal exactly once.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(state.sidebar().sidebarSub(), QSet<SidebarSection>{SidebarSection::tasks});
    EXPECT_EQ(state.sidebar().systemHidden(), QSet<SystemPlace>{SystemPlace::tmp});
}

TEST_F(AppStateTest, APanesViewIsSavedUnderItsSidesKeysWithSizesAsNumbers)
{
    // A store in a file of its own keeps this test away from the standard defaults. It is declared
    // before the state, which refers to this very object, so that it is destroyed after it.
    Defaults defaults(temp / "defaults.json");
    AppState state(clock, defaults);
    EXPECT_EQ(&state.d(), &defaults);
    state.right().setViewMode(ViewMode::preview);
    state.right().setGridIconSize(96);
    state.right().setRowIconSize(20);
    // The side passed in picks the prefix of the keys, here "right"; nothing may appear under
    // "left".
    state.savePaneView(state.right(), PaneSide::right);

    EXPECT_EQ(defaults.value("rightViewMode"), QVariant(QStringLiteral("preview")));
    // The sizes are set as whole numbers but must be stored as doubles, so the stored type is
    // checked as well as the value.
    EXPECT_EQ(defaults.value("rightGridIconSize").typeId(), QMetaType::Double);
    EXPECT_EQ(defaults.number("rightGridIconSize"), 96.0);
    EXPECT_EQ(defaults.value("rightRowIconSize").typeId(), QMetaType::Double);
    EXPECT_EQ(defaults.number("rightRowIconSize"), 20.0);
    EXPECT_FALSE(defaults.contains("leftViewMode"));
}

TEST_F(AppStateTest, AnUnreadableJournalIsToldAsAFailedNotice)
{
    const QString path = temp.file("journal.json", "{ not json");
    // The journal reads its file while it is built, so the problem exists before the state starts
    // watching. The state must therefore report a problem it finds, not only one that comes later.
    OperationJournal journal(path);
    ASSERT_TRUE(journal.loadProblem());
    AppState state(clock);
    state.watchJournal(journal);
    ASSERT_TRUE(state.notice());
    EXPECT_EQ(state.notice()->text, *journal.loadProblem());
    EXPECT_TRUE(state.notice()->failed);
}

TEST_F(AppStateTest, AFailedFieldWriteOfAnyTabIsToldAsAFailedNotice)
{
    AppState state(clock);
    state.right().openTab(fileUrl(temp.path()));
    // Sending the tab's own signal takes the place of a real failed write, so Report.pdf need not
    // exist. The tab was opened after the state was built, which shows that later tabs are
    // listened to as well.
    Q_EMIT state.right().activeTab()->fieldWriteFailed(fileUrl(temp / "Report.pdf"));
    ASSERT_TRUE(state.notice());
    EXPECT_TRUE(state.notice()->failed);
    EXPECT_TRUE(state.notice()->text.contains("“Report.pdf”")) << state.notice()->text.toStdString();
}
