/*
 * Shows a VisualSearchSheet in a real window, either in its window form or, when given a tool tab,
 * in its tab form, and checks which parts each form has, where they stand and how they follow the
 * index, the model, a picture and the indexing job. make() builds the sheet from the fixture's
 * services, so a test changes those services before it calls make(). After that it clicks or works
 * on the sheet's state, lets pending work settle, and only then reads the widgets.
 */
#include "ui/visualsearch/VisualSearchSheet.h"

#include "IndexViewsFixture.h"
#include "core/panes/ToolTab.h"
#include "search/semantic/EmbeddingFixtures.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/SemanticMatch.h"
#include "search/semantic/SemanticInstaller.h"
#include "ui/visualsearch/IndexBar.h"
#include "ui/visualsearch/IndexScopeLine.h"
#include "ui/visualsearch/SemanticStatusLine.h"
#include "ui/visualsearch/SheetFace.h"
#include "ui/visualsearch/TabResultsArea.h"
#include "ui/visualsearch/TabResultsFooter.h"
#include "ui/visualsearch/WindowActionBar.h"
#include "ui/visualsearch/WindowQueryRow.h"
#include "state/tools/ToolTabs.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "state/settings/SettingsWindow.h"
#include "ui/chrome/FrameWindow.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/settings/SettingsFrame.h"

#include <QImage>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

// The visual search in both forms over a real index under the temporary
// home, the real indexing job and application state, a recorded
// background indexer and an installer of the base model with nothing
// installed; its dismiss action counted.
class VisualSearchSheetIndexTest : public test::IndexViewsTest {
protected:
    // The layout must exist before make() adds a sheet to it, and has no margins so that the sheet
    // fills the window. The dismiss action is set on the window, where the sheet inside it finds
    // it, and here it only counts.
    void SetUp() override
    {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
    }

    // A null tool gives the window form, any other the tab form, each with its own window size.
    // Adding the sheet to the layout hands it to the window, which then owns it.
    VisualSearchSheet& make(ToolTab* tool = nullptr)
    {
        VisualSearchSheet::Services given;
        given.state.index = &index;
        given.state.job = &job;
        // The services are copied here, so changing the fixture's figureServices later does not
        // reach a sheet already made.
        given.figures = figureServices;
        given.commands.background = &background;
        given.installer = &installer;
        view = new VisualSearchSheet(state(), tool, given);
        // An empty search action lets a test set a picture without starting a search for it.
        view->state().setPictureSearch([] {});
        window.layout()->addWidget(view);
        showWindow(tool ? 1000 : 1400, tool ? 900 : 1000);
        settleTarget();
        return *view;
    }

    // The tab is read back as the active one on the active side, so this relies on a newly opened
    // tool tab becoming active.
    ToolTab& openTool()
    {
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::visualSearch));
        return *state().pane(state().activeSide()).activeTab()->toolTab();
    }

    // The top of a widget in the sheet's coordinates.
    int top(const QWidget& widget) const { return widget.mapTo(view, QPoint(0, 0)).y(); }

    SemanticInstaller installer{SemanticModel::base(), index};
    // No model, unless a test installs one.
    IndexFigures::Services figureServices{&index, [] { return nullptr; }, [] { return nullptr; }};
    // Null until make() runs, so top() can be used only after that. The window owns the sheet; a
    // test that needs a second one deletes the first.
    VisualSearchSheet* view = nullptr;
    int dismissed = 0;
};

// Also holds the parts that belong to the tab form to null, so that the two forms do not mix.
TEST_F(VisualSearchSheetIndexTest, TheWindowFormHasTheIndexBarInItsHeaderAndTheStatusLineAboveTheActions)
{
    VisualSearchSheet& sheet = make();
    ASSERT_NE(sheet.indexBar(), nullptr);
    EXPECT_TRUE(sheet.indexBar()->isVisible());
    // The added 1 lets the two touch: a bar at 10 with a height of 30 ends at 40, and the query
    // row may start at 40.
    EXPECT_LT(top(*sheet.indexBar()) + sheet.indexBar()->height(), top(*sheet.queryRow()) + 1)
        << "the bar is in the header, above the query row";
    // Without a model the line says semantic search is off.
    ASSERT_TRUE(sheet.statusLine().text());
    EXPECT_TRUE(sheet.statusLine().isVisible());
    EXPECT_GT(top(sheet.statusLine()), top(*sheet.queryRow()));
    EXPECT_LT(top(sheet.statusLine()), top(*sheet.actionBar()));
    EXPECT_EQ(sheet.scopeCard(), nullptr);
    EXPECT_EQ(sheet.resultsArea(), nullptr);
    EXPECT_EQ(sheet.footer(), nullptr);
    EXPECT_NE(sheet.slot(VisualSearchSheet::Slot::results), nullptr) << "the window's results come later";
}

// Whether the title and controls fit depends on the fonts at hand, so the test works out the case
// first and then holds the header to it.
TEST_F(VisualSearchSheetIndexTest, TheWindowHeaderKeepsTheControlsAtTheirSizeAndStacksWhenARowDoesNotFit)
{
    // Added before the sheet is made, so the bar already has a folder when it is first laid out.
    index.addRoot(fileURL(temp.folder(u"Shoot"_s)));
    VisualSearchSheet& sheet = make();
    IndexBar& bar = *sheet.indexBar();
    // The 6 is the gap between title and controls, the 24 a margin of 12 on each side, the same 12
    // as in the right-edge check below. When the sum is too wide, the title gives way and the bar
    // stacks.
    const bool fits = sheet.title()->sizeHint().width() + 6 + bar.rowWidth() <= VisualSearchSheet::kWidth - 24;
    EXPECT_EQ(sheet.title()->isVisible(), fits);
    EXPECT_EQ(bar.stacked(), !fits);
    for (QWidget* control : {static_cast<QWidget*>(&bar.foldersButton()), static_cast<QWidget*>(&bar.chooseButton()),
                             static_cast<QWidget*>(&bar.indexCurrentButton()),
                             static_cast<QWidget*>(&bar.backgroundButton()),
                             static_cast<QWidget*>(&bar.scheduleButton())}) {
        EXPECT_GE(control->width(), control->sizeHint().width()) << "never squeezed";
        EXPECT_LE(control->mapTo(view, QPoint(control->width(), 0)).x(), VisualSearchSheet::kWidth - 12);
    }
    // Once stacked, the count stands wholly above the buttons.
    if (bar.stacked()) {
        EXPECT_LE(top(bar.countLabel()) + bar.countLabel().height(), top(bar.chooseButton()));
    }
}

TEST_F(VisualSearchSheetIndexTest, TheWindowFormsStatusLineKnowsWhenAPictureIsSearchedBy)
{
    // A file without its parts: a picture search can only find it whole.
    VisualAsset shot;
    shot.path = temp / u"shot.png"_s;
    shot.mtime = 100;
    shot.size = 10;
    shot.width = 4;
    shot.height = 3;
    index.store(shot);
    test::TinySigLip(test::baseLengthShape()).install(SemanticModel::base());
    const std::shared_ptr<SemanticEncoder> encoder = SemanticEncoder::create(SemanticModel::base());
    // Replaces the fixture's answer of no model, and must do so before make() copies the services.
    // The lambda shares ownership of the encoder and keeps it alive for the sheet.
    figureServices.ready = [encoder] { return SemanticMatch::availableEncoder(encoder); };
    VisualSearchSheet& sheet = make();
    // The model's readiness and the file count arrive later on. Both are awaited before the text
    // is noted, so that a later change in it comes from the picture alone.
    ASSERT_TRUE(test::spinUntil([&] { return sheet.figures().semantic().ready && sheet.figures().count() == 1; }));
    settle();
    const std::optional<QString> words = sheet.statusLine().text();
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    sheet.state().setPicture(picture, u"shot.png"_s, std::nullopt);
    settle();
    EXPECT_NE(sheet.statusLine().text(), words) << "with a picture the line speaks of finding parts";
    sheet.state().removePicture();
    settle();
    // Removing the picture must bring back the very same text, not just some other one.
    EXPECT_EQ(sheet.statusLine().text(), words);
}

// The mirror of the window form: the index bar and the window's results slot are null here, and
// the card, results area and footer take their place.
TEST_F(VisualSearchSheetIndexTest, TheTabFormPlacesTheScopeCardTheResultsAreaAndTheFooter)
{
    VisualSearchSheet& sheet = make(&openTool());
    EXPECT_EQ(sheet.indexBar(), nullptr);
    ASSERT_NE(sheet.scopeCard(), nullptr);
    ASSERT_NE(sheet.scopeLine(), nullptr);
    EXPECT_EQ(sheet.scopeCard()->content(), sheet.scopeLine());
    EXPECT_FALSE(sheet.scopeCard()->captionRow()) << "the index card has no title";
    EXPECT_TRUE(sheet.scopeLine()->isVisible());
    ASSERT_NE(sheet.resultsArea(), nullptr);
    EXPECT_TRUE(sheet.resultsArea()->isVisible());
    EXPECT_GT(top(*sheet.resultsArea()), top(*sheet.scopeCard()));
    ASSERT_NE(sheet.footer(), nullptr);
    EXPECT_TRUE(sheet.footer()->isVisible());
    // Measured in the sheet's own coordinates, so the bottom of the footer has to equal the
    // sheet's height exactly.
    EXPECT_EQ(top(*sheet.footer()) + sheet.footer()->height(), sheet.height()) << "the footer ends the tab";
    EXPECT_FALSE(sheet.statusHolder()->isVisible()) << "no picture, no status line";
    EXPECT_EQ(sheet.slot(VisualSearchSheet::Slot::results), nullptr);

    struct Case {
        bool compact;
        double tile;
    };
    for (const Case& form : {Case{true, 30}, Case{false, 36}}) {
        SCOPED_TRACE(form.compact ? "compact" : "regular");
        // The form is switched on the window while the sheet is showing, so this also checks that
        // a living sheet follows: tiles of 30 when compact, 36 when regular.
        ViewEnvironment::set<FormCompactKey>(window, form.compact);
        test::runEventLoop(std::chrono::milliseconds(20));
        EXPECT_EQ(sheet.scopeLine()->tileSide(), form.tile);
    }
}

// In the tab form the status line has a holder that is shown only while a picture is set, so both
// the holder and the line in it are checked.
TEST_F(VisualSearchSheetIndexTest, APictureInTheTabFormShowsTheStatusLineAboveTheIndexCard)
{
    VisualSearchSheet& sheet = make(&openTool());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    sheet.state().setPicture(picture, u"shot.png"_s, std::nullopt);
    settle();
    EXPECT_TRUE(sheet.statusHolder()->isVisible());
    EXPECT_TRUE(sheet.statusLine().isVisible());
    EXPECT_TRUE(sheet.statusLine().text());
    EXPECT_LT(top(*sheet.statusHolder()), top(*sheet.scopeCard()));
    sheet.state().removePicture();
    settle();
    EXPECT_FALSE(sheet.statusHolder()->isVisible());
}

TEST_F(VisualSearchSheetIndexTest, TheTabsResultsAreaFollowsTheSearch)
{
    VisualSearchSheet& sheet = make(&openTool());
    EXPECT_FALSE(sheet.resultsArea()->showsResults());
    // Reports progress by hand, so the area can be seen in its searching state without a search
    // under way.
    sheet.state().showPictureProgress(true, false);
    settle();
    // The expected headline comes from emptyState() itself, so the test checks which state is
    // chosen and leaves the wording free.
    EXPECT_EQ(sheet.resultsArea()->headline().text(), TabResultsArea::emptyState(true, 0, std::nullopt).headline);
    sheet.state().showPictureProgress(false, false);
    settle();
    EXPECT_EQ(sheet.resultsArea()->headline().text(), TabResultsArea::emptyState(false, 0, std::nullopt).headline);
}

TEST_F(VisualSearchSheetIndexTest, IndexInBackgroundClosesTheSheetOnceItsNoticeIsPosted)
{
    // Lists a folder in the left pane before the sheet is made, so that there is something to
    // index in the background.
    list(PaneSide::left, u"Shoot"_s);
    VisualSearchSheet& sheet = make();
    ASSERT_TRUE(sheet.indexBar()->backgroundButton().isEnabled());
    click(sheet.indexBar()->backgroundButton());
    // The sheet closes only after the notice is posted, so once the dismissal is counted the
    // notice must already be there.
    ASSERT_TRUE(test::spinUntil([&] { return dismissed == 1; }));
    EXPECT_EQ(notices.size(), 1u);
}

// The footer's button goes through the same dismiss action as the window form. The fixture only
// counts it, so the tab itself stays open here.
TEST_F(VisualSearchSheetIndexTest, CloseInTheTabFooterClosesTheTab)
{
    VisualSearchSheet& sheet = make(&openTool());
    click(sheet.footer()->closeButton());
    EXPECT_EQ(dismissed, 1);
}

TEST_F(VisualSearchSheetIndexTest, TheFootersSettingsLinkOpensTheSettingsAtTheirToolsPage)
{
    VisualSearchSheet& sheet = make(&openTool());
    // isVisibleTo asks whether the link would show if the sheet did, whatever the state of the
    // widgets above the sheet.
    ASSERT_TRUE(sheet.footer()->settingsLink().isVisibleTo(&sheet)) << "no model is installed";
    click(sheet.footer()->settingsLink());
    settle();
    ASSERT_NE(SettingsFrame::shared().window(), nullptr);
    EXPECT_TRUE(SettingsFrame::shared().window()->isVisible());
    EXPECT_EQ(state().settingsWindow().section(), SettingsWindow::Section::tools);
    // The settings window is shared and not owned by the fixture, so it is closed here and not
    // left open for the next test.
    SettingsFrame::shared().window()->close();
}

// Runs a held pass in each form and checks that the count stays put until the pass ends, then
// grows by the number of new pictures: 2 for the window, 3 for the tab.
TEST_F(VisualSearchSheetIndexTest, TheFiguresFollowAFinishedPass)
{
    for (const bool inTab : {false, true}) {
        SCOPED_TRACE(inTab ? "tab" : "window");
        const QString folder = pictures(inTab ? u"Tab"_s : u"Window"_s, inTab ? 3 : 2);
        // Null in the first round, where delete does nothing. In the second it removes the window
        // form's sheet, so only the new one is there to follow the job.
        delete view;
        VisualSearchSheet& sheet = make(inTab ? &openTool() : nullptr);
        // Read and not assumed to be zero, since the index is not emptied between the two rounds.
        const qint64 before = sheet.figures().count();
        // The job is started past the commands, as another sheet or the
        // settings would: only the sheet sees it end.
        hold = true;
        // Closed before the job starts, so the pass cannot end before the unchanged count is
        // checked. The second round needs it closed again, because the first leaves it open.
        latch.open = false;
        job.start({fileURL(folder)});
        settleTarget();
        EXPECT_EQ(sheet.figures().count(), before) << "the pass waits";
        latch.open = true;
        finishJob();
        const qint64 after = before + (inTab ? 3 : 2);
        // The sheet reads its figures anew after the job has ended, so the count may lag behind
        // finishJob().
        ASSERT_TRUE(test::spinUntil([&] { return sheet.figures().count() == after; }))
            << sheet.figures().count();
        settle();
        // The figures alone are not enough: the label the user sees must show the new count too,
        // and each form has its own label.
        if (inTab)
            EXPECT_EQ(sheet.scopeLine()->countLabel().text(), IndexScopeLine::countText(after));
        else
            EXPECT_EQ(sheet.indexBar()->countLabel().text(), IndexBar::countText(after));
    }
}

TEST_F(VisualSearchSheetIndexTest, AModelThatAppearsIsReadOnceItsInstallerFindsIt)
{
    // Made before any model files exist. The same encoder is offered throughout, and it becomes
    // available once the files are there.
    const std::shared_ptr<SemanticEncoder> encoder = SemanticEncoder::create(SemanticModel::base());
    figureServices.ready = [encoder] { return SemanticMatch::availableEncoder(encoder); };
    VisualSearchSheet& sheet = make();
    // The installer's first look must be over, so that the checks below rest on its finished
    // answer of no model.
    ASSERT_TRUE(test::spinUntil([&] { return !installer.running(); }));
    settleTarget();
    ASSERT_FALSE(sheet.figures().semantic().ready);
    ASSERT_FALSE(installer.installed());
    test::TinySigLip(test::baseLengthShape()).install(SemanticModel::base());
    // The files were put in place without the installer's part, so it has to be told to look
    // again.
    installer.refresh();
    ASSERT_TRUE(test::spinUntil([&] { return installer.installed(); }));
    // Two steps in turn: the installer finds the model, and the sheet then reads its figures again
    // because of it.
    ASSERT_TRUE(test::spinUntil([&] { return sheet.figures().semantic().ready; }));
    // This test stores no files, so "every indexed file" holds for an index with none.
    EXPECT_EQ(sheet.statusLine().text(), u"Semantic search on — every indexed file is described."_s);
}

} // namespace
} // namespace tarnwick
