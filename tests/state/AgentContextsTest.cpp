/*
 * Puts real folders into the tabs of both panes and compares what the command assistant reads from
 * that state with the expected values. Each test fills the tabs first, through the fixture's show
 * or showList, and then asks Agent::makeContext or Agent::folderSummary for a side, so later
 * changes to the state need a new call. The context also depends on the process clipboard and on a
 * disk scan that finishes later, which is why the tests clear the one and wait for the other.
 */
#include "core/panes/PaneModel.h"
#include "state/AgentContexts.h"
#include "state/FolderStateFixture.h"
#include "state/disks/Disks.h"
#include "state/sharing/Sharing.h"
#include "state/sidebar/SidebarLayout.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// The context of a command, taken from an application state over real
// folders, with the offscreen platform's real clipboard.
class AgentContextsTest : public FolderStateTest {
protected:
    // The clipboard belongs to the process and not to one test. Text left behind would turn up as
    // clipboardLink in a later test, so it is emptied both before and after.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    // Dereferences the active tab without a check, so the pane must have one.
    TabModel& tabOf(PaneSide side) { return *state().pane(side).activeTab(); }
};

TEST_F(AgentContextsTest, TheActivePaneIssuesAndTheOtherOneCountsOnlyInDualPaneMode)
{
    // Created out of alphabetical order, so that the order expected below cannot come from the
    // order of creation.
    for (const char* name : {"c.txt", "a.txt", "b.txt"})
        temp.file(u"Work/"_s + QString::fromLatin1(name));
    state().setActiveSide(PaneSide::right);
    // Selected as c, a, while the context must give a, c: the order of the rows wins over the
    // order of selecting.
    show(tabOf(PaneSide::right), u"Work"_s, {u"c.txt"_s, u"a.txt"_s});
    show(tabOf(PaneSide::left), u"Other"_s);
    const Agent::CommandMemory memory{{url(u"Out/x.png"_s)}, url(u"Out"_s), u"copy the pictures"_s};

    // The right pane is active here, so its folder Work is the current one and the left pane's
    // Other is the second.
    Agent::Context context = Agent::makeContext(state(), state().activeSide(), memory);
    EXPECT_EQ(context.current, url(u"Work"_s));
    EXPECT_EQ(context.other, url(u"Other"_s));
    // In the order the tab shows them.
    EXPECT_EQ(context.selection, (QList<QUrl>{url(u"Work/a.txt"_s), url(u"Work/c.txt"_s)}));
    EXPECT_EQ(context.lastResult, memory.lastResult);
    EXPECT_EQ(context.lastDestination, memory.lastDestination);
    EXPECT_EQ(context.lastCommand, memory.lastCommand);
    EXPECT_EQ(context.now, clock->date());
    EXPECT_EQ(context.shelfDestination, state().sharing().shareDestination());
    // No command text has been seen yet, so both languages are still English and the content
    // threshold is 0.7.
    EXPECT_EQ(context.languages, (VisionLM::Languages{u"en"_s, u"en"_s}));
    EXPECT_FLOAT_EQ(context.tools.contentThreshold, 0.7f);
    EXPECT_FALSE(context.clipboardLink);

    // Submitted, the command completes it with its bundle.
    Agent::completeForCommand(context, state(), u"Переименуй по-чешски"_s,
                              Agent::Tools::make(context.driveStorage, u"qwen2.5vl:7b"_s));
    // The text is Russian for "rename in Czech": cs is the language asked for and ru the one it is
    // written in. The same call raises the threshold from 0.7 to 0.78 with the bundle made for the
    // given model.
    EXPECT_EQ(context.languages, (VisionLM::Languages{u"cs"_s, u"ru"_s}));
    EXPECT_FLOAT_EQ(context.tools.contentThreshold, 0.78f);
    EXPECT_EQ(context.tools.shareHistory, state().sharing().shareHistory());
    // The best-parts step can cut clips once the command is submitted.
    EXPECT_TRUE(bool(context.tools.clipper));

    state().setDualPane(false);
    // The left tab still shows Other; only the single-pane mode takes it out of the context.
    EXPECT_FALSE(Agent::makeContext(state(), state().activeSide(), {}).other);
    const Agent::Context fresh = Agent::makeContext(state(), state().activeSide(), {});
    // An empty memory gives empty last fields, so nothing of the earlier context is carried over.
    EXPECT_TRUE(fresh.lastResult.isEmpty());
    EXPECT_FALSE(fresh.lastDestination);
    EXPECT_FALSE(fresh.lastCommand);
}

TEST_F(AgentContextsTest, ATabOfSearchResultsHasNoFolder)
{
    temp.file(u"Work/a.txt"_s);
    show(tabOf(PaneSide::left), u"Work"_s);
    show(tabOf(PaneSide::right), u"Other"_s);
    state().setActiveSide(PaneSide::left);
    // The listed file lies in Work and the tab showed Work before, yet neither may stand in as the
    // current folder.
    tabOf(PaneSide::left).showList(u"Found"_s, {url(u"Work/a.txt"_s)});
    deliverListings();
    const Agent::Context context = Agent::makeContext(state(), state().activeSide(), {});
    EXPECT_FALSE(context.current);
    EXPECT_EQ(context.other, url(u"Other"_s));
}

TEST_F(AgentContextsTest, OnlyAVideoLinkOnTheClipboardIsKeptAndTrimmed)
{
    show(tabOf(PaneSide::left), u"Work"_s);
    const struct {
        QString clipboard;
        std::optional<QString> link;
    } cases[] = {
        {u"  https://vimeo.com/76979871 \n"_s, u"https://vimeo.com/76979871"_s},
        {u"https://example.org/76979871"_s, std::nullopt},
        {u"some plain words"_s, std::nullopt},
    };
    // The first case loses its outer spaces and the newline; the second has the same number in its
    // path but another host, so a link alone is not enough.
    for (const auto& c : cases) {
        QGuiApplication::clipboard()->setText(c.clipboard);
        EXPECT_EQ(Agent::makeContext(state(), state().activeSide(), {}).clipboardLink, c.link) << c.clipboard.toStdString();
    }
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(Agent::makeContext(state(), state().activeSide(), {}).clipboardLink);
}

TEST_F(AgentContextsTest, PlacesAreFavouritesThenVolumesThenCloudDisksWithRepeatsKept)
{
    const QString dropbox = home.folder().folder(u"Dropbox"_s);
    // The root is made a favourite on purpose, because the volumes contain it too and the repeat
    // has to survive.
    state().sidebar().setFavorites({url(u"Work"_s), fileURL(u"/"_s)});
    state().disks().refreshOnActivation();
    // The cloud disks arrive after the refresh has returned, so the context may be taken only once
    // they are there.
    ASSERT_TRUE(spinUntil([&] { return !state().disks().cloudDisks().isEmpty(); }));
    ASSERT_TRUE(state().disks().volumes().contains(fileURL(u"/"_s)));

    const Agent::Context context = Agent::makeContext(state(), state().activeSide(), {});
    const QList<QUrl> places = QList<QUrl>{url(u"Work"_s), fileURL(u"/"_s)} + state().disks().volumes()
                               + QList<QUrl>{fileURL(dropbox)};
    EXPECT_EQ(context.places, places);
    // One root comes from the favourites and one from the volumes.
    EXPECT_EQ(context.places.count(fileURL(u"/"_s)), 2);
    EXPECT_EQ(context.cloudDisks, state().disks().cloudDisks());
}

TEST_F(AgentContextsTest, TheSummaryNamesTheItemsFoldersWithASlashAndTheOtherTabOnlyWithTwoPanes)
{
    temp.file(u"Work/logo.svg"_s);
    temp.folder(u"Work/Shots"_s);
    temp.folder(u"Work/Edit.fcpbundle"_s);
    show(tabOf(PaneSide::left), u"Work"_s, {u"logo.svg"_s});
    show(tabOf(PaneSide::right), u"Other"_s);

    Agent::FolderSummary summary = Agent::folderSummary(state(), PaneSide::left);
    EXPECT_EQ(summary.title, u"Work"_s);
    // Compared as sets, so the order of the names is left open. Edit.fcpbundle is a folder on disk
    // but counts as one item and gets no slash, unlike Shots.
    EXPECT_EQ(QSet<QString>(summary.names.begin(), summary.names.end()),
              (QSet<QString>{u"logo.svg"_s, u"Shots/"_s, u"Edit.fcpbundle"_s}));
    EXPECT_EQ(summary.selected, QStringList{u"logo.svg"_s});
    EXPECT_EQ(summary.other, u"Other"_s);
    // The session's side speaks, also when the other side is active.
    state().setActiveSide(PaneSide::right);
    EXPECT_EQ(Agent::folderSummary(state(), PaneSide::left).title, u"Work"_s);
    EXPECT_EQ(Agent::folderSummary(state(), PaneSide::left).other, u"Other"_s);
    EXPECT_EQ(Agent::makeContext(state(), PaneSide::left, {}).current, url(u"Work"_s));
    EXPECT_EQ(Agent::makeContext(state(), PaneSide::left, {}).other, url(u"Other"_s));

    state().setDualPane(false);
    EXPECT_FALSE(Agent::folderSummary(state(), PaneSide::left).other);
    // A virtual title takes precedence over the folder name Work.
    tabOf(PaneSide::left).setVirtualTitle(u"Search results"_s);
    EXPECT_EQ(Agent::tabTitle(tabOf(PaneSide::left)), u"Search results"_s);
}

} // namespace
} // namespace tarnwick::test
