/*
 * Drives the font manager layer and the FontManagerState behind it, on a library filled by scans
 * of font files. A reveal request is put into the library and carried out by a state that exists
 * at that time, either the bare one from view() or the one inside a layer, so what a test creates
 * first decides who serves it. Results are read from the state, the library and the layer's child
 * widgets. A scan ends later than the call that starts it, so families are looked up only after
 * scanned() or finishScan().
 */
#include "ui/fonts/FontViewFixture.h"

#include "platform/text/KeyHints.h"
#include "support/HeldWorkPool.h"
#include "ui/fonts/FamilyInfoColumn.h"
#include "ui/fonts/FontFamilyList.h"
#include "ui/fonts/FontFamilyModel.h"
#include "ui/fonts/FontCompareView.h"
#include "ui/fonts/FontManagerWindow.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolEmptyState.h"

#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

namespace tarnwick::test {
namespace {

using Mode = FontManagerState::Mode;
using Kind = FontLibrarySection::Kind;
using Layer = ::tarnwick::FontManagerWindow;

// The fixture has the same name as the class it tests and hides it in this namespace, so the
// widget is reached through Layer, whose leading :: looks the name up from the global namespace.
class FontManagerWindow : public FontViewTest {
protected:
    // Each call builds another layer over the same state and library, so a test that needs one
    // layer throughout keeps the reference. A layer made after showWindow() stays hidden until
    // show(), as Qt does not show children added to a visible parent.
    Layer& manager()
    {
        auto* made = new Layer(state(), library(), google(), &window);
        made->resize(window.size());
        return *made;
    }
    // The callers check the outcome right after this returns, without settling, so a state that
    // can serve the request has to do it within the call.
    void reveal(FontLibrarySection section, std::optional<QString> family)
    {
        FontLibraryReveal request;
        request.section = std::move(section);
        request.family = std::move(family);
        library().setPendingReveal(request);
    }
};

TEST_F(FontManagerWindow, ShowingAnEmptyLibraryStartsOneScanAndNoneWhileOneRuns)
{
    FontLibrary& fonts = library();
    ASSERT_TRUE(fonts.families().isEmpty());
    ASSERT_FALSE(fonts.scanning());
    {
        // The scan waits in the pool's queue while the layers appear.
        HeldWorkPool held;
        // Built while the window is still hidden, which separates creating a layer from showing
        // it: only the latter may start a scan.
        manager();
        EXPECT_EQ(fonts.scansStarted(), 0U) << "nothing before the layer is on screen";
        showWindow();
        EXPECT_EQ(fonts.scansStarted(), 1U);
        EXPECT_TRUE(fonts.scanning());
        // A second layer is needed here, because the first is already on screen and would not
        // appear again.
        manager().show();
        settle();
        EXPECT_EQ(fonts.scansStarted(), 1U) << "a scan runs already";
    }
    // Runs after the block has ended and the pool is no longer held; inside it the queued scan
    // could not finish.
    finishScan();

    scanned();
    // Read after scanned(), whose own scans may have raised the count, so that only the next layer
    // could change it.
    const quint64 before = fonts.scansStarted();
    manager().show();
    settle();
    EXPECT_EQ(fonts.scansStarted(), before) << "the library has families";
}

TEST_F(FontManagerWindow, ARevealInCompareModeReturnsToTheBrowseModeAndServesTheFamily)
{
    scanned();
    FontManagerState& state = view();
    // Grid comes before compare so that the remembered browse mode differs from the default list;
    // otherwise a return to list would look right too.
    state.setMode(Mode::grid);
    state.setMode(Mode::compare);
    // "serif" does not occur in "DejaVu Sans Mono", so this search has to go for the revealed
    // family to be listed.
    state.setQuery(QStringLiteral("serif"));
    // Puts another family at the head of the recent list, so finding the revealed one there proves
    // that the reveal noted it.
    library().noteRecent(QStringLiteral("DejaVu Sans"));
    QSignalSpy targets(&state, &FontManagerState::scrollTargetChanged);
    reveal(FontLibrarySection::of(Kind::active), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(state.mode(), Mode::grid);
    EXPECT_EQ(state.query(), QString());
    EXPECT_EQ(state.section(), FontLibrarySection::of(Kind::active));
    ASSERT_TRUE(state.selected());
    EXPECT_EQ(state.selected()->name, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_TRUE(state.expanded().contains(QStringLiteral("DejaVu Sans Mono")));
    // The target is still set because only a bare state exists here; with a layer, its list takes
    // the target and clears it.
    EXPECT_EQ(state.scrollTarget(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(targets.count(), 1);
    EXPECT_EQ(library().state().recent.value(0), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(FontLibraryState::read(stateFile()).state.recent.value(0), QStringLiteral("DejaVu Sans Mono"))
        << "noted and saved";
    EXPECT_FALSE(library().pendingReveal());
}

TEST_F(FontManagerWindow, ARevealWaitsForARunningScanAndCompletesWhenItPublishes)
{
    FontManagerState& state = view();
    library().addFolder(fileURL(temp / "Fonts"));
    ASSERT_TRUE(library().scanning());
    // While a scan runs, an unknown family does not yet count as absent, so the request stays
    // pending; the section alone does not complete it.
    reveal(FontLibrarySection::of(Kind::all), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(library().pendingReveal()) << "the family may come with the scan";
    EXPECT_FALSE(state.selected());
    finishScan();
    ASSERT_TRUE(state.selected());
    EXPECT_EQ(state.selected()->name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(state.scrollTarget(), QStringLiteral("DejaVu Serif"));
    EXPECT_FALSE(library().pendingReveal());
}

TEST_F(FontManagerWindow, ARevealOfAMissingFamilyWithNoScanIsDroppedKeepingTheSection)
{
    scanned();
    FontManagerState& state = view();
    // With the scan over, nothing can bring this family any more. The request is given up, but its
    // section has been applied by then.
    reveal(FontLibrarySection::of(Kind::favorites), QStringLiteral("Nowhere Sans"));
    EXPECT_FALSE(library().pendingReveal());
    EXPECT_EQ(state.section(), FontLibrarySection::of(Kind::favorites));
    EXPECT_FALSE(state.selected());
    EXPECT_FALSE(state.scrollTarget());
}

TEST_F(FontManagerWindow, ARevealWithoutAFamilyChangesTheSectionAndIsClearedAtOnce)
{
    scanned();
    FontManagerState& state = view();
    // Selected first so that there is something to lose: select() clears the selection when it
    // changes the section, while a reveal must leave it.
    state.chooseFamily(family(QStringLiteral("DejaVu Sans")));
    reveal(FontLibrarySection::ofCollection(QStringLiteral("Work")), std::nullopt);
    EXPECT_EQ(state.section(), FontLibrarySection::ofCollection(QStringLiteral("Work")));
    EXPECT_FALSE(library().pendingReveal());
    ASSERT_TRUE(state.selected()) << "a reveal sets the section directly";
    EXPECT_FALSE(state.scrollTarget());
}

TEST_F(FontManagerWindow, ARevealPendingWhenTheLayerAppearsIsServed)
{
    scanned();
    reveal(FontLibrarySection::of(Kind::all), QStringLiteral("DejaVu Sans"));
    // Nobody served it: no font manager was open.
    ASSERT_TRUE(library().pendingReveal());
    // No state existed when the request was made, so the layer has to find it by looking at the
    // library as it appears, not by hearing of a change.
    Layer& shown = manager();
    showWindow();
    ASSERT_TRUE(shown.state().selected());
    EXPECT_EQ(shown.state().selected()->name, QStringLiteral("DejaVu Sans"));
    const FontFamilyModel& rows = shown.familyList().families();
    const std::optional<int> sans = rows.rowOf(QStringLiteral("DejaVu Sans"));
    ASSERT_TRUE(sans);
    // A family's styles follow its row only while it is unfolded; when folded, the next row would
    // be another family or none.
    EXPECT_EQ(rows.row(*sans + 1).kind, FontFamilyModel::Kind::style) << "unfolded";
    EXPECT_FALSE(shown.state().scrollTarget()) << "the list served it";
}

TEST_F(FontManagerWindow, ASidebarRowInCompareModeReturnsToTheListAndClearsTheInfoColumn)
{
    scanned();
    Layer& shown = manager();
    showWindow();
    FontManagerState& state = shown.state();
    EXPECT_FALSE(shown.infoColumn().isVisible());
    FontFamilyList& list = shown.familyList();
    const std::optional<int> serif = list.families().rowOf(QStringLiteral("DejaVu Serif"));
    ASSERT_TRUE(serif);
    // Item views take mouse events on their viewport, and visualRect() is in viewport coordinates,
    // so the click goes there and not to the list itself.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.families().index(*serif)).center());
    ASSERT_TRUE(state.selected());
    EXPECT_EQ(state.selected()->name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(library().state().recent.value(0), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(shown.infoColumn().isVisible());
    EXPECT_EQ(shown.infoColumn().width(), FamilyInfoColumn::kWidth);
    ASSERT_TRUE(shown.infoColumn().title());
    EXPECT_EQ(shown.infoColumn().title()->text(), QStringLiteral("DejaVu Serif"));

    // The unfolded family and the search are set so that the end of the test can show that they
    // outlive the change of section.
    state.setExpanded({QStringLiteral("DejaVu Sans")});
    state.setQuery(QStringLiteral("dejavu"));
    state.setMode(Mode::compare);
    EXPECT_EQ(shown.content(), &shown.compareView());
    state.select(FontLibrarySection::of(Kind::favorites));
    EXPECT_EQ(state.mode(), Mode::list);
    EXPECT_EQ(shown.content(), &shown.familyList());
    EXPECT_FALSE(state.selected());
    EXPECT_FALSE(shown.infoColumn().isVisible());
    EXPECT_EQ(state.query(), QStringLiteral("dejavu")) << "select leaves the search";
    EXPECT_EQ(state.expanded(), QSet<QString>{QStringLiteral("DejaVu Sans")});
}

TEST_F(FontManagerWindow, ModeMemoryKeepsTheLastListOrGridMode)
{
    FontManagerState& state = view();
    const struct {
        QList<Mode> steps;
        Mode browse;
    } cases[] = {
        {{}, Mode::list},
        {{Mode::grid, Mode::compare}, Mode::grid},
        {{Mode::grid, Mode::list, Mode::compare}, Mode::list},
        {{Mode::compare, Mode::grid, Mode::compare, Mode::compare}, Mode::grid},
    };
    for (const auto& c : cases) {
        // The cases share one state, so each starts from list. In the last one, compare, grid,
        // compare, compare gives grid: entering compare a second time must not overwrite the
        // memory with compare.
        state.setMode(Mode::list);
        for (const Mode step : c.steps)
            state.setMode(step);
        EXPECT_EQ(state.browseMode(), c.browse);
    }
}

TEST_F(FontManagerWindow, NoFontFoldersYetOnlyWithNeitherAFolderNorAFamily)
{
    Layer& shown = manager();
    showWindow();
    finishScan();
    EXPECT_EQ(shown.content(), &shown.emptyState());
    EXPECT_EQ(shown.emptyState().title().text(), QStringLiteral("No font folders yet"));
    EXPECT_FALSE(shown.emptyState().description().text().contains(QStringLiteral("for the session")))
        << "links stay across logins";

    // A single file, no folder: its family is listed.
    library().add(fileURL(temp / "Fonts/DejaVuSerif.ttf"));
    finishScan();
    // With no folder listed, the one family alone must be what replaces the empty state.
    ASSERT_TRUE(library().state().folders.isEmpty());
    EXPECT_EQ(shown.content(), &shown.familyList());
    ASSERT_EQ(shown.familyList().families().families().size(), 1);
    EXPECT_EQ(shown.familyList().families().families().first().name, QStringLiteral("DejaVu Serif"));

    // A folder without fonts shows the (empty) list too.
    library().forget(fileURL(temp / "Fonts/DejaVuSerif.ttf"));
    // The file was forgotten just before, so now the folder alone has to keep the empty state
    // away.
    library().addFolder(fileURL(temp.folder(QStringLiteral("Empty"))));
    finishScan();
    ASSERT_TRUE(library().families().isEmpty());
    EXPECT_EQ(shown.content(), &shown.familyList());
}

TEST_F(FontManagerWindow, TheLayerSplitsSidebarMiddleAndInfoColumnAtTheirWidths)
{
    scanned();
    showWindow(1200, 700);
    Layer& shown = manager();
    shown.show();
    settle();
    // The info column shows only with a family selected, so its width can be checked only after
    // this.
    shown.state().chooseFamily(family(QStringLiteral("DejaVu Sans")));
    settle();
    const QList<int> sizes = shown.split().sizes();
    ASSERT_EQ(sizes.size(), 3);
    EXPECT_EQ(sizes[0], Layer::kSidebarIdeal);
    EXPECT_GE(sizes[1], Layer::kMiddleLeast);
    EXPECT_EQ(sizes[2], FamilyInfoColumn::kWidth);
}

TEST_F(FontManagerWindow, CtrlShiftOIsTheFontManagersKeySoMetaStaysTheDesktops)
{
    EXPECT_EQ(keySequence(Shortcut::fontManager), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_O));
}

} // namespace
} // namespace tarnwick::test
