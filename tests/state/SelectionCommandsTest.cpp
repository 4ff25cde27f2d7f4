/*
 * Drives the selection commands on a small real folder tree and reads the results from the app
 * state: the selection, the open sheet, the compare pair, the folder sizes and the active side.
 * Beeps, Quick Look and the sequence player are replaced by hooks that write to the fixture's
 * counters and lists. These build up within a test, so cases that share one clear what they check
 * before each round. Sizes and listings arrive later than the command, which is why some checks
 * wait for them first.
 */
#include "core/panes/PaneModel.h"
#include "platform/sound/SystemBeep.h"
#include "state/FolderStateFixture.h"
#include "state/opening/ViewHandlers.h"
#include "state/selection/SelectionCommands.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tarnwick::test {
namespace {

// Select all, invert, the pattern rule, folder sizes, the space bar, Quick
// Look, Play Sequence and Compare Files on real folders in both panes; the
// player and Quick Look are watched through their hooks.
class SelectionCommandsTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        // With tools kept out of tabs, Compare Files and the pattern rule open as sheets, which
        // the tests read from state().sheet().
        defaults.set(QStringLiteral("toolsAsTabs"), false);
        beepSound = [this] { ++beeps; };
        temp.file("L/a.txt", "a");
        temp.file("L/b.txt", "b");
        temp.file("L/c.txt", "c");
        temp.file("L/Dir/inner.bin", QByteArray(3000, 'x'));
        temp.file("L/Dir2/inner.bin", QByteArray(5000, 'y'));
        temp.file("R/r.txt", "r");
        temp.file("R/Dir/x", "x");
        // The relative target is resolved from the link's own folder, so L/DirLink leads to L/Dir
        // and not to R/Dir.
        ASSERT_EQ(::symlink("Dir", (temp / "L/DirLink").toUtf8().constData()), 0);
        state().handlers().setQuickLookHandler([this](const QList<QUrl>& urls) { lookedAt.append(urls); });
        state().handlers().setSequencePlayerHandler([this](const QUrl& url, AppState&) { played.append(url); });
        state().setDualPane(true);
    }
    // The hook captures this fixture and outlives it; left set, a later beep would write to a
    // destroyed object.
    void TearDown() override { beepSound = nullptr; }

    TabModel& tabAt(PaneSide side) { return *state().pane(side).activeTab(); }
    TabModel& left() { return tabAt(PaneSide::left); }
    TabModel& right() { return tabAt(PaneSide::right); }

    QList<QUrl> urls(const QString& folder, const QStringList& names) const
    {
        QList<QUrl> list;
        for (const QString& name : names)
            list.append(url(folder + u'/' + name));
        return list;
    }

    int beeps = 0;
    QList<QUrl> lookedAt;
    QList<QUrl> played;
};

TEST_F(SelectionCommandsTest, CompareTakesTwoHereOrOneOnEachSide)
{
    struct Case {
        const char* what;
        QStringList here;   // selected in L, the active pane
        QStringList there;  // selected in R
        std::optional<std::pair<QString, QString>> pair;
    };
    // Folders are left out before counting, so a.txt with Dir is one file here and r.txt becomes
    // its partner, while DirLink counts as a file. Two files here win even when the other pane has
    // one selected, and three are refused outright instead of falling back on the other pane.
    const Case cases[] = {
        {"two in the active pane", {"a.txt", "b.txt"}, {"r.txt"}, std::pair{"L/a.txt", "L/b.txt"}},
        {"one in each pane", {"b.txt"}, {"r.txt"}, std::pair{"L/b.txt", "R/r.txt"}},
        {"three in the active pane", {"a.txt", "b.txt", "c.txt"}, {"r.txt"}, std::nullopt},
        {"a file and a folder here, one file there", {"a.txt", "Dir"}, {"r.txt"}, std::pair{"L/a.txt", "R/r.txt"}},
        {"a link to a folder counts as a file", {"a.txt", "DirLink"}, {}, std::pair{"L/DirLink", "L/a.txt"}},
        {"folders only", {"Dir", "Dir2"}, {"Dir"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rounds share one state: without these resets the sheet and pair of "one in each
        // pane" would still be there when the next case expects none.
        beeps = 0;
        state().setSheet(std::nullopt);
        state().setComparePair(std::nullopt);
        show(right(), "R", c.there);
        show(left(), "L", c.here);
        // Set after both panes are filled, so that L is the active pane when the command runs; the
        // order within the pair depends on it.
        state().setActiveSide(PaneSide::left);

        state().selection().compareFiles();

        if (!c.pair) {
            EXPECT_EQ(beeps, 1);
            EXPECT_FALSE(state().comparePair());
            EXPECT_FALSE(state().sheet());
            continue;
        }
        EXPECT_EQ(beeps, 0);
        ASSERT_TRUE(state().comparePair());
        EXPECT_EQ(localPath(state().comparePair()->first), temp / c.pair->first);
        EXPECT_EQ(localPath(state().comparePair()->second), temp / c.pair->second);
        EXPECT_EQ(state().sheet(), SheetKind::compareFiles);
    }
}

TEST_F(SelectionCommandsTest, TheSpaceBarSizesFoldersAndLooksAtAnythingElse)
{
    struct Case {
        const char* what;
        QStringList selected;
        bool sized;
        QStringList looked;
    };
    const Case cases[] = {
        {"two folders", {"Dir", "Dir2"}, true, {}},
        {"a folder and a file", {"Dir", "a.txt"}, false, {"Dir", "a.txt"}},
        {"a link to a folder", {"DirLink"}, false, {"DirLink"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lookedAt.clear();
        // The other side starts active, so finding the left one active afterwards shows that the
        // space bar switched to the pane it was pressed in.
        state().setActiveSide(PaneSide::right);
        show(left(), "L", c.selected);

        EXPECT_TRUE(state().selection().spaceAction(left(), PaneSide::left));
        // Folder sizes are worked out after spaceAction has returned, so the sized case waits
        // until both have arrived; the others go on at once.
        spinUntil([&] { return !c.sized || left().folderSizes().size() == 2; });

        EXPECT_EQ(state().activeSide(), PaneSide::left);
        QStringList looked;
        for (const QUrl& each : lookedAt)
            looked.append(each.fileName());
        // The order in which the URLs were handed over doesn't matter here. Sorting compares
        // character codes, which puts "Dir" before "a.txt", as in the expected list.
        looked.sort();
        EXPECT_EQ(looked, c.looked);
        if (c.sized) {
            EXPECT_GT(left().folderSizes().value(url("L/Dir")), 0);
            EXPECT_GT(left().folderSizes().value(url("L/Dir2")), 0);
        }
    }
    // No names are given, so nothing is selected: the action reports the key as not handled and
    // must leave the right side active.
    show(left(), "L");
    state().setActiveSide(PaneSide::right);
    EXPECT_FALSE(state().selection().spaceAction(left(), PaneSide::left));
    EXPECT_EQ(state().activeSide(), PaneSide::right) << "the space bar with nothing selected changed the side";
}

TEST_F(SelectionCommandsTest, InvertAndSelectAllWorkOnTheListedItems)
{
    const QSet<QUrl> all{url("L/a.txt"), url("L/b.txt"), url("L/c.txt"),
                         url("L/Dir"),   url("L/Dir2"),  url("L/DirLink")};
    state().setActiveSide(PaneSide::left);
    show(left(), "L");
    // Inverting an empty selection takes all six entries, and inverting again gives the empty
    // selection back.
    state().selection().invertSelection();
    EXPECT_EQ(left().selection(), all);
    state().selection().invertSelection();
    EXPECT_TRUE(left().selection().isEmpty());

    left().setSelection({url("L/a.txt"), url("L/Dir")});
    state().selection().invertSelection();
    const QSet<QUrl> kept{url("L/a.txt"), url("L/Dir")};
    // Of the six entries, b.txt, c.txt, Dir2 and DirLink remain.
    EXPECT_EQ(left().selection(), all - kept);

    left().setSelection({});
    state().selection().selectAll();
    EXPECT_EQ(left().selection(), all);
}

TEST_F(SelectionCommandsTest, ThePatternRuleOpensTheSheetAddingOrTakingAway)
{
    for (const bool adding : {true, false}) {
        state().setSheet(std::nullopt);
        state().selection().selectByPattern(adding);
        ASSERT_TRUE(state().pendingSelectRule());
        // Both calls prepare the same glob rule with the text "*."; the flag changes nothing but
        // the action.
        const SelectRule& rule = *state().pendingSelectRule();
        EXPECT_EQ(rule.match, SelectRule::Match::glob);
        EXPECT_EQ(rule.text, "*.");
        EXPECT_EQ(rule.action, adding ? SelectRule::Action::add : SelectRule::Action::remove);
        EXPECT_EQ(state().sheet(), SheetKind::advancedSelect);
    }
}

TEST_F(SelectionCommandsTest, PlaySequencePicksAFrameAndASequenceRowOpensThePlayer)
{
    temp.file("Shots/shot.0001.exr", "f1");
    temp.file("Shots/notes.txt", "n");
    state().setActiveSide(PaneSide::left);

    // One numbered frame is enough, and the text file selected beside it is passed over. With the
    // text file alone there is no frame to play, so the command beeps.
    show(left(), "Shots", {"notes.txt", "shot.0001.exr"});
    state().selection().playSequence();
    EXPECT_EQ(played, QList<QUrl>{url("Shots/shot.0001.exr")});
    EXPECT_EQ(beeps, 0);

    played.clear();
    show(left(), "Shots", {"notes.txt"});
    state().selection().playSequence();
    EXPECT_TRUE(played.isEmpty());
    EXPECT_EQ(beeps, 1);

    // Three frames collapse into one sequence row.
    temp.file("Seq/shot.0001.exr", "1");
    temp.file("Seq/shot.0002.exr", "2");
    temp.file("Seq/shot.0003.exr", "3");
    show(left(), "Seq");
    left().setCollapseSequences(true);
    // Collapsing takes effect in the tab's rows once the listings have been delivered, so they are
    // read after this.
    deliverListings();
    QList<FileItem> rows = left().fileItems();
    ASSERT_EQ(rows.size(), 1);
    ASSERT_TRUE(rows.first().sequence);
    left().setSelection({rows.first().url});
    lookedAt.clear();
    // Quick Look on a sequence row goes to the player, which gets the row's own URL.
    state().selection().quickLook(left());
    EXPECT_EQ(played, QList<QUrl>{rows.first().url});
    EXPECT_TRUE(lookedAt.isEmpty()) << "the sequence row went to Quick Look";

    // Nothing selected: nothing is shown.
    played.clear();
    left().setSelection({});
    state().selection().quickLook(left());
    EXPECT_TRUE(played.isEmpty());
    EXPECT_TRUE(lookedAt.isEmpty());
}

} // namespace
} // namespace tarnwick::test
