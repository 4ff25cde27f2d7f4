/*
 * Checks how the grid of search results places its cells, loads thumbnails and answers clicks,
 * menus, the wheel, tooltips and drags, and what the views around it say when there is nothing to
 * show. A test builds the sheet with make(), fills it through search(), which queries the index,
 * or through showMatches(), which puts matches straight into the results, then sends events to the
 * viewport and reads the state back. What the sheet's services depend on has to be prepared before
 * make(). The player, Quick Look, the menu and the encoder are shared beyond one test, so the
 * fixture's destructor resets them.
 */
#include "ui/visualsearch/ResultGrid.h"

#include "IndexViewsFixture.h"
#include "core/panes/ToolTab.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "state/tools/ToolTabs.h"
#include "ui/theme/ApplyAppearance.h"
#include "search/semantic/EmbeddingFixtures.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/SemanticMatch.h"
#include "support/MediaFixtures.h"
#include "support/TinySigLip.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ScrollerFader.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/media/MomentPlayer.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/preview/QuickLook.h"
#include "ui/visualsearch/ResultActions.h"
#include "ui/visualsearch/ResultCell.h"
#include "ui/visualsearch/ResultsPanel.h"
#include "ui/visualsearch/TabResultsArea.h"
#include "ui/visualsearch/VisualSearchResults.h"
#include "ui/visualsearch/VisualSearchSheet.h"

#include <QContextMenuEvent>
#include <QWheelEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The result grid inside the real sheet, in either form, over a real index
// of files made under the temporary folder; the sheet's dismiss counted.
class ResultGridTest : public test::IndexViewsTest {
protected:
    void SetUp() override
    {
        // Without margins the sheet that make() adds later fills the whole window, so the widths
        // the tests check follow from the window's size.
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        // Dismissing is only counted and closes nothing, so a test can tell whether the view asked
        // for it and in which order with other effects.
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
    }

    ~ResultGridTest() override
    {
        MomentPlayer::shared().stop();
        if (MomentPlayer::shared().panel())
            MomentPlayer::shared().panel()->hide();
        QuickLook::shared().closePanel();
        ThemedMenu::shared().dismiss();
        // A held search must be let go before the fixture is destroyed, since the condition
        // variable it waits on is a member here. A test that has already deleted the view sets the
        // pointer to null, which makes the next line do nothing.
        release();
        delete view;
        // Lets go of the encoder that readyModel() creates for the base model, so the next test
        // starts without it.
        SemanticEncoder::release(SemanticModel::base());
    }

    void onlyTheCellsOnScreenAskForThumbnails();

    // With a tool the sheet takes the tab form, without one the window form. An earlier sheet must
    // be deleted first, because view is overwritten here. The index services and placeholders are
    // also read here, so a test that changes them does so before this call.
    VisualSearchSheet& make(ToolTab* tool = nullptr)
    {
        VisualSearchSheet::Services given;
        given.state.index = &index;
        given.state.job = &job;
        // The ranking is wrapped so that a test can hold a search midway and look at the sheet.
        // The predicate covers a release that came before the wait. The lock is dropped before the
        // query runs, so that release() is not blocked for as long as the query takes.
        given.state.ranking = [this](const VisualQuery& query, VisualIndex& in,
                                     const std::optional<QHash<QString, VectorSet::Hit>>& hits,
                                     const SemanticModel::Manifest& manifest) {
            std::unique_lock lock(mutex);
            opened.wait(lock, [this] { return !holdSearch; });
            lock.unlock();
            return query.search(in, hits, manifest, std::nullopt, false, VisualSearchState::kMostMatches);
        };
        given.figures = figureServices;
        given.commands.background = &background;
        given.thumbs.placeholders = placeholders;
        view = new VisualSearchSheet(state(), tool, given);
        // Picture searches are given an empty action, so setPicture() in these tests changes the
        // state of the sheet without a search following it.
        view->state().setPictureSearch([] {});
        window.layout()->addWidget(view);
        showWindow(tool ? 1000 : 1400, tool ? 900 : 1000);
        settleTarget();
        return *view;
    }

    ToolTab& openToolTabFor()
    {
        // The new tool tab is expected to become the active one in the active pane, since that is
        // where the reference is taken from. A test that needs a certain source tab sets the
        // active side first.
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::visualSearch));
        return *state().pane(state().activeSide()).activeTab()->toolTab();
    }

    void release()
    {
        {
            // The flag changes under the mutex, otherwise a ranking that has just tested it and is
            // about to wait could miss the notification and wait for good. The inner scope frees
            // the mutex before the waiting thread is woken and needs it.
            std::lock_guard lock(mutex);
            holdSearch = false;
        }
        opened.notify_all();
    }

    // A picture of one colour at `name` under the temporary folder, stored
    // in the index with its swatches.
    VisualAsset picture(const QString& name, const QList<VisualAsset::Swatch>& colors,
                        const std::function<void(VisualAsset&)>& shape = {})
    {
        VisualAsset asset;
        // The pixels are red whatever swatches are passed. The colour searches here go by the
        // stored swatches: blue.png is a red picture that a search for red must not find.
        asset.path = temp.file(name, test::solidPicture(60, 40, Qt::red, "png"));
        asset.mtime = 1000;
        asset.size = 100;
        asset.width = 60;
        asset.height = 40;
        asset.colors = colors;
        if (shape)
            shape(asset);
        // The callback has run by now, so its changes are in the index as well as in the returned
        // asset.
        index.store(asset);
        return asset;
    }

    // A 70-second video whose dog was seen at 65 s.
    VisualAsset video(const QString& name)
    {
        VisualAsset asset;
        asset.path = temp / name;
        // The folder part of the name is made first, because the file is written by ffmpeg:
        // "Clips/walk.mp4" gives "Clips".
        temp.folder(name.section(u'/', 0, -2));
        // One frame a second at 32×32 keeps 70 seconds of video quick to encode.
        EXPECT_TRUE(test::makeWithFfmpeg(asset.path, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"color=c=red:s=32x32:r=1:d=70"_s,
                                                      u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s, u"yuv420p"_s}));
        asset.mtime = 1000;
        asset.size = 100;
        asset.width = 32;
        asset.height = 32;
        asset.duration = 70;
        // The label lets a search for "dog" find the video, and the label's time is what the match
        // then carries as its moment.
        asset.labels = {{u"dog"_s, 0.9}};
        asset.labelTimes = {{u"dog"_s, 65}};
        asset.colors = {{u"#E02020"_s, 0.9, u"red"_s}};
        index.store(asset);
        return asset;
    }

    void search(const QString& words)
    {
        view->state().setQuery(words);
        view->state().run();
        // The ranking can end only while this thread keeps handling events. A failed assertion
        // leaves just this helper, so the calling test goes on with the failure recorded.
        ASSERT_TRUE(test::spinUntil([&] { return !view->state().searching(); }));
        settle();
    }

    // Shows the matches as a search would have left them.
    void showMatches(QList<VisualQuery::Match> matches)
    {
        view->state().results().setMatches(std::move(matches));
        settle();
    }

    ResultGrid& grid() const { return view->resultGrid(); }
    // The rectangles are in the viewport's coordinates, which is why the mouse, menu and tooltip
    // events below go to the viewport and not to the grid.
    QPoint centre(int row) const { return grid().cellRect(row).center(); }

    void doubleClick(int row)
    {
        QTest::mouseDClick(grid().viewport(), Qt::LeftButton, Qt::NoModifier, centre(row));
        settle();
    }

    // The titles of the menu a context click on the row opens.
    QStringList menuTitles(int row)
    {
        // A menu left from an earlier call is closed first. An empty list therefore means that
        // this click opened no menu, not that an old one was read.
        ThemedMenu::shared().dismiss();
        const QPoint at = centre(row);
        QContextMenuEvent context(QContextMenuEvent::Mouse, at, grid().viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid().viewport(), &context);
        settle();
        QStringList titles;
        if (!ThemedMenu::shared().isOpen())
            return titles;
        // Only the top level is read. A separator becomes a dash, so that a list of titles also
        // fixes where the separators are.
        for (const auto& entry : ThemedMenu::shared().levels().front().model->entries())
            titles.append(entry->kind() == MenuEntry::Kind::separator ? u"—"_s : entry->title);
        return titles;
    }

    void choose(int row, const QString& title)
    {
        // Called to open the menu on that row; the titles it returns are not needed.
        menuTitles(row);
        ASSERT_TRUE(ThemedMenu::shared().isOpen());
        for (const auto& entry : ThemedMenu::shared().levels().front().model->entries()) {
            // The whole title is compared, since "Find Similar" is also the beginning of "Find
            // Similar Colours".
            if (entry->title == title) {
                // The action is copied out before the menu is dismissed, so it does not depend on
                // the entry still being there. The return after it matters for the same reason:
                // the loop must not go on over entries of a closed menu.
                const MenuEntry::Action action = entry->action();
                ThemedMenu::shared().dismiss();
                action();
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no entry " << title.toStdString();
    }

    // Must be called before make(), which hands figureServices to the sheet. The lambda shares
    // ownership of the encoder and so keeps it alive for as long as the services hold it.
    void readyModel()
    {
        test::TinySigLip(test::baseLengthShape()).install(SemanticModel::base());
        const std::shared_ptr<SemanticEncoder> encoder = SemanticEncoder::create(SemanticModel::base());
        figureServices.ready = [encoder] { return SemanticMatch::availableEncoder(encoder); };
    }

    // Such a match is not stored in the index and its file need not exist, which is enough for
    // tests of layout, menus and keys and makes thousands of matches cheap.
    static VisualQuery::Match matchFor(const QString& path, const std::function<void(VisualQuery::Match&)>& shape = {})
    {
        VisualQuery::Match made;
        made.asset.path = path;
        made.asset.width = 10;
        made.asset.height = 10;
        if (shape)
            shape(made);
        return made;
    }

    // Both functions return null by default, so no model is ready and the menu has no "Find
    // Similar" until readyModel() replaces one of them.
    IndexFigures::Services figureServices{&index, [] { return nullptr; }, [] { return nullptr; }};
    std::shared_ptr<const CloudSync::CloudPlaceholders> placeholders;
    // Guards holdSearch, which the test's thread sets and the thread of the ranking reads.
    std::mutex mutex;
    std::condition_variable opened;
    bool holdSearch = false;
    VisualSearchSheet* view = nullptr;
    int dismissed = 0;
};

TEST_F(ResultGridTest, CellsAreAtLeastTheFormsWidthAndFollowTheResultsInReadingOrder)
{
    struct Form {
        bool tab;
        int least;
    };
    for (const Form form : {Form{false, ResultGrid::kWindowLeast}, Form{true, ResultGrid::kTabLeast}}) {
        SCOPED_TRACE(form.tab ? "tab" : "window");
        VisualSearchSheet& sheet = make(form.tab ? &openToolTabFor() : nullptr);
        QList<VisualQuery::Match> matches;
        // The exact match is put in the middle, at row 6, to show that the grid keeps the order it
        // is given and does not move such a match to the front.
        for (int i = 0; i < 11; ++i)
            matches.append(matchFor(temp / u"r%1.png"_s.arg(i), [&](VisualQuery::Match& m) { m.exact = i == 6; }));
        showMatches(matches);
        ResultGrid& shown = sheet.resultGrid();
        ASSERT_TRUE(shown.isVisible());
        // With at least two columns and fewer than eleven, the loop meets both a neighbour in the
        // same row and the start of a new row.
        ASSERT_GE(shown.columns(), 2);
        ASSERT_LT(shown.columns(), 11);
        for (int row = 0; row < 11; ++row) {
            const QRect cell = shown.cellRect(row);
            EXPECT_GE(cell.width(), form.least) << row;
            EXPECT_EQ(cell.height(), ResultCell::height()) << row;
            EXPECT_EQ(shown.rowAt(cell.center()), row) << "the cell at its place shows its own match";
            if (row % shown.columns() != 0) {
                const QRect before = shown.cellRect(row - 1);
                EXPECT_EQ(cell.top(), before.top()) << row;
                // QRect::right() is the last pixel inside the rectangle, hence the extra 1. A cell
                // from 0 to 99 followed by one at 110 has a gap of 110 − 99 − 1 = 10.
                EXPECT_EQ(cell.left() - before.right() - 1, form.tab ? ResultGrid::kTabGap : ResultGrid::kWindowGap)
                    << row;
                EXPECT_EQ(shown.rowAt(QPoint(before.right() + 3, cell.center().y())), std::nullopt) << "a gap";
            } else if (row > 0) {
                EXPECT_GT(cell.top(), shown.cellRect(row - 1).bottom()) << "a new row below";
            }
        }
        EXPECT_EQ(sheet.state().results().match(6)->exact, true) << "the exact match stays where it was put";
        if (form.tab) {
            EXPECT_EQ(sheet.resultsArea()->showsResults(), true);
            // Division rounded up: eleven matches in four columns take (11 + 3) / 4 = 3 rows, the
            // last one not full.
            const int rows = (11 + shown.columns() - 1) / shown.columns();
            EXPECT_EQ(shown.height(), rows * (ResultCell::height() + ResultGrid::kTabGap)) << "every row, unscrolled";
        } else {
            EXPECT_TRUE(sheet.resultsPanel()->showsResults());
        }
        // The second form needs a sheet of its own. Clearing the pointer keeps the destructor from
        // deleting the sheet again if make() is not reached.
        delete view;
        view = nullptr;
    }
}

// Run with the bars beside the viewport, and with the bars over it as the
// program shows them: the columns counted must be the rows the list lays.
TEST_F(ResultGridTest, OnlyTheCellsOnScreenAskForThumbnails)
{
    for (const bool overlay : {false, true}) {
        SCOPED_TRACE(overlay ? "bars over the viewport" : "bars beside the viewport");
        // Made anew for each pass and declared before the sheet is built, so it outlives the
        // sheet, which is deleted at the end of the pass.
        ScrollerFader fader(Clock::system());
        if (overlay)
            fader.install();
        onlyTheCellsOnScreenAskForThumbnails();
        delete view;
        view = nullptr;
    }
}

void ResultGridTest::onlyTheCellsOnScreenAskForThumbnails()
{
    // None of the 2000 files exists. The test looks at which thumbnails are asked for, not at
    // whether they load.
    VisualSearchSheet& sheet = make();
    QList<VisualQuery::Match> matches;
    for (int i = 0; i < 2000; ++i)
        matches.append(matchFor(temp / u"many/%1.png"_s.arg(i)));
    showMatches(matches);
    ResultGrid& shown = sheet.resultGrid();
    // An upper bound, not the exact number: the rows that fit, with three more for rows cut at the
    // edges. A viewport 900 high with rows of 200 gives 4 + 3 = 7 rows, times the columns.
    const int onScreen = (shown.viewport()->height() / shown.gridSize().height() + 3) * shown.columns();
    const QList<QString> first = shown.thumbKeys();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_LE(first.size(), onScreen);
    // The key is built from the file and the moment, and pictures have no moment. The first and
    // last match show which end of the list is loaded.
    const QString firstKey = ResultThumb::loadKey(ResultCell::url(matches.first()), std::nullopt);
    const QString lastKey = ResultThumb::loadKey(ResultCell::url(matches.last()), std::nullopt);
    EXPECT_TRUE(first.contains(firstKey));

    shown.verticalScrollBar()->setValue(shown.verticalScrollBar()->maximum());
    settle();
    const QList<QString> scrolled = shown.thumbKeys();
    EXPECT_LE(scrolled.size(), onScreen);
    EXPECT_TRUE(scrolled.contains(lastKey));
    EXPECT_FALSE(scrolled.contains(firstKey)) << "the thumbs scrolled away are let go";
    // The grid is still scrolled to its end, so these cells lie above the viewport. Only their
    // positions relative to each other are compared.
    const int columns = shown.columns();
    EXPECT_EQ(shown.cellRect(columns - 1).top(), shown.cellRect(0).top()) << "a row holds the columns counted";
    EXPECT_GT(shown.cellRect(columns).top(), shown.cellRect(0).top()) << "and no more";
}

TEST_F(ResultGridTest, TheWindowPanelWithoutResultsShowsProgressTheExplanationOrTheInvitation)
{
    VisualSearchSheet& sheet = make();
    ResultsPanel& panel = *sheet.resultsPanel();
    const QString invitation =
        u"Index a folder first — the search runs over labels, text, colours and dates stored locally."_s;
    EXPECT_FALSE(panel.showsResults());
    EXPECT_EQ(panel.emptyText().text(), invitation);
    EXPECT_FALSE(panel.progress().isVisible());

    // A search over an empty index: the progress indicator alone.
    holdSearch = true;
    sheet.state().setQuery(u"red"_s);
    sheet.state().run();
    settle();
    EXPECT_TRUE(panel.progress().isVisible());
    EXPECT_FALSE(panel.emptyText().isVisible());
    // Nothing can be said about the outcome before this, as the ranking is still waiting for the
    // flag.
    release();
    ASSERT_TRUE(test::spinUntil([&] { return !sheet.state().searching(); }));

    picture(u"blue.png"_s, {{u"#2040E0"_s, 0.9, u"blue"_s}});
    // The figures are read again and awaited, so that the panel knows of the stored picture. With
    // a count of zero it would still invite the user to index a folder.
    sheet.figures().refreshRoots();
    ASSERT_TRUE(test::spinUntil([&] { return sheet.figures().count() == 1; }));
    search(u"red"_s);
    ASSERT_TRUE(sheet.state().matches().isEmpty());
    // The expected words come from the query itself, so the test fixes how the panel joins title
    // and detail and leaves the wording to the query.
    const VisualQuery::EmptyResultMessage why = sheet.state().parsed().emptyResultMessage();
    EXPECT_EQ(panel.emptyText().text(), why.title + u' ' + why.detail);
    EXPECT_TRUE(panel.emptyText().isVisible());
    EXPECT_FALSE(panel.progress().isVisible());

    // Words typed but not yet searched: nothing about the older words.
    sheet.state().setQuery(u"red car"_s);
    settle();
    EXPECT_FALSE(panel.emptyText().isVisible());
    EXPECT_EQ(ResultsPanel::noResultsHint(sheet.state()), std::nullopt);
    sheet.state().setQuery(u"  red \n"_s);
    EXPECT_NE(ResultsPanel::noResultsHint(sheet.state()), std::nullopt) << "white space at the ends is trimmed";

    // A picture search reports through its own line.
    QImage sample(40, 30, QImage::Format_RGB32);
    sample.fill(Qt::darkCyan);
    sheet.state().setPicture(sample, u"sample.png"_s, std::nullopt);
    settle();
    EXPECT_EQ(ResultsPanel::noResultsHint(sheet.state()), std::nullopt);
    EXPECT_FALSE(panel.emptyText().isVisible());
}

TEST_F(ResultGridTest, TheWindowPanelShowsTheCheckingLineOverTheGridOnlyWhileVerifying)
{
    VisualSearchSheet& sheet = make();
    ResultsPanel& panel = *sheet.resultsPanel();
    showMatches({matchFor(temp / u"a.png"_s), matchFor(temp / u"b.png"_s)});
    ASSERT_TRUE(panel.showsResults());
    EXPECT_FALSE(panel.verificationLine().isVisible());
    // No picture is searched here; the progress is set by hand on top of results that are already
    // shown, and it must not push them away.
    sheet.state().showPictureProgress(true, true);
    settle();
    ASSERT_TRUE(panel.verificationLine().isVisible());
    EXPECT_LE(panel.verificationLine().geometry().bottom(), sheet.resultGrid().geometry().top());
    EXPECT_FALSE(panel.progress().isVisible()) << "results are shown, so no empty state";
    sheet.state().showPictureProgress(false, false);
    settle();
    EXPECT_FALSE(panel.verificationLine().isVisible());
    EXPECT_TRUE(sheet.resultGrid().isVisible());
}

TEST_F(ResultGridTest, FindSimilarWithNothingFoundExplainsNothingHere)
{
    readyModel();
    // The file asked about is the only one in the index, so there is no other file that could be
    // similar to it.
    const VisualAsset only = picture(u"alone.png"_s, {});
    VisualSearchSheet& sheet = make();
    // These words would earn an explanation if they had been searched and had found nothing. They
    // are typed to show that a search for similar files does not borrow it.
    sheet.state().setQuery(u"zebra"_s);
    sheet.state().findSimilar(fileURL(only.path));
    ASSERT_TRUE(test::spinUntil([&] { return !sheet.state().searching(); }));
    settle();
    ASSERT_TRUE(sheet.state().similarTo());
    ASSERT_TRUE(sheet.state().matches().isEmpty());
    EXPECT_EQ(ResultsPanel::noResultsHint(sheet.state()), std::nullopt);
    EXPECT_FALSE(sheet.resultsPanel()->emptyText().isVisible());
}

TEST_F(ResultGridTest, TheTabFormExplainsAWordsSearchThatFoundNothing)
{
    picture(u"blue.png"_s, {{u"#2040E0"_s, 0.9, u"blue"_s}});
    VisualSearchSheet& sheet = make(&openToolTabFor());
    // Waits until the sheet has counted the stored picture, so that the texts below are about the
    // search and not about an empty index.
    ASSERT_TRUE(test::spinUntil([&] { return sheet.figures().count() == 1; }));
    search(u"red"_s);
    const VisualQuery::EmptyResultMessage why = sheet.state().parsed().emptyResultMessage();
    EXPECT_EQ(sheet.resultsArea()->headline().text(), why.title);
    EXPECT_EQ(sheet.resultsArea()->detail().text(), why.detail);
    // The new words have not been searched, so the explanation for "red" no longer fits and the
    // general headline is shown.
    sheet.state().setQuery(u"red car"_s);
    settle();
    EXPECT_EQ(sheet.resultsArea()->headline().text(), u"Your files have more than names."_s);
}

TEST_F(ResultGridTest, DoubleClickingAPictureDismissesThenRevealsAndSelectsIt)
{
    const VisualAsset shot = picture(u"Shoot/beach.png"_s, {{u"#E02020"_s, 0.9, u"red"_s}});
    // The pane starts in another folder, so that revealing the file has to change its address and
    // the signal below is sent.
    list(PaneSide::left, u"Elsewhere"_s);
    VisualSearchSheet& sheet = make();
    search(u"red"_s);
    ASSERT_EQ(sheet.state().matches().size(), 1);
    // Stays −1 if nothing is revealed. The handler notes how often the view had been dismissed
    // when the tab changed folder: 1 means it was dismissed before, 0 that the reveal came first.
    int dismissedBeforeReveal = -1;
    TabModel& tab = *state().pane(PaneSide::left).activeTab();
    QObject::connect(&tab, &TabModel::urlChanged, [&] { dismissedBeforeReveal = dismissed; });
    doubleClick(0);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(dismissedBeforeReveal, 1) << "dismissed first";
    // The folder and the selection are read only after its listing has been delivered, since the
    // file can be selected only once it is listed.
    test::deliverListings();
    settle();
    EXPECT_EQ(tab.url(), url(u"Shoot"_s));
    EXPECT_EQ(tab.selection(), QSet<QUrl>{fileURL(shot.path)});
    EXPECT_FALSE(MomentPlayer::shared().panel() && MomentPlayer::shared().panel()->isVisible());
}

TEST_F(ResultGridTest, DoubleClickingAVideoPlaysItAtTheMatchedMomentAndKeepsTheViewOpen)
{
    const VisualAsset clip = video(u"Clips/walk.mp4"_s);
    list(PaneSide::left, u"Elsewhere"_s);
    VisualSearchSheet& sheet = make();
    search(u"dog"_s);
    ASSERT_EQ(sheet.state().matches().size(), 1);
    ASSERT_EQ(sheet.state().matches().first().time, 65.0);
    doubleClick(0);
    EXPECT_EQ(dismissed, 0);
    ASSERT_NE(MomentPlayer::shared().panel(), nullptr);
    EXPECT_TRUE(MomentPlayer::shared().panel()->isVisible());
    // The player counts in milliseconds and the match in seconds, so 65 becomes 65000.
    EXPECT_EQ(MomentPlayer::shared().moment(), 65000);
    EXPECT_EQ(state().pane(PaneSide::left).activeTab()->url(), url(u"Elsewhere"_s)) << "nothing revealed";
}

TEST_F(ResultGridTest, TheMenuPlaysVideosRevealsQuickLooksAndFindsSimilarLastWhenTheModelIsReady)
{
    const VisualAsset clip = video(u"Clips/walk.mp4"_s);
    const VisualAsset still = picture(u"still.png"_s, {{u"#E02020"_s, 0.9, u"red"_s}});
    make();
    // The same clip appears twice, once without a time and once matched at 65 s, so the titles
    // "Play" and "Play from 1:05" can differ only because of the match.
    showMatches({matchFor(still.path), matchFor(clip.path, [&](VisualQuery::Match& m) { m.asset = clip; }),
                 matchFor(clip.path, [&](VisualQuery::Match& m) {
                     m.asset = clip;
                     m.time = 65;
                 })});
    const QStringList common{u"Reveal in Pane"_s, u"Quick Look"_s, u"Find Similar Colours"_s};
    EXPECT_EQ(menuTitles(0), common);
    EXPECT_EQ(menuTitles(1), QStringList{u"Play"_s} + common);
    EXPECT_EQ(menuTitles(2), QStringList{u"Play from 1:05"_s} + common);

    choose(2, u"Play from 1:05"_s);
    EXPECT_EQ(MomentPlayer::shared().moment(), 65000);
    // The player is shared and still at 65000 from the entry before, so the 0 shows that a plain
    // "Play" sets the moment anew.
    choose(1, u"Play"_s);
    EXPECT_EQ(MomentPlayer::shared().moment(), 0);
    choose(0, u"Quick Look"_s);
    EXPECT_EQ(QuickLook::shared().urls(), QList<QUrl>{fileURL(still.path)});
    EXPECT_EQ(dismissed, 0);
}

TEST_F(ResultGridTest, FindSimilarIsTheLastEntryWhileTheModelIsReadyAndSearchesTheFile)
{
    readyModel();
    const VisualAsset still = picture(u"still.png"_s, {{u"#E02020"_s, 0.9, u"red"_s}});
    VisualSearchSheet& sheet = make();
    // The menu offers "Find Similar" only once the figures report the model as ready, and that
    // report arrives some time after the sheet is built.
    ASSERT_TRUE(test::spinUntil([&] { return sheet.figures().semantic().ready; }));
    showMatches({matchFor(still.path)});
    EXPECT_EQ(menuTitles(0),
              (QStringList{u"Reveal in Pane"_s, u"Quick Look"_s, u"Find Similar Colours"_s, u"Find Similar"_s}));
    choose(0, u"Find Similar"_s);
    EXPECT_EQ(sheet.state().similarTo(), fileURL(still.path));
}

TEST_F(ResultGridTest, FindSimilarColoursSearchesTheFirstTwoSwatchNames)
{
    struct Case {
        const char* what;
        QList<VisualAsset::Swatch> colors;
        QString query;
    };
    const Case cases[] = {
        {"three swatches", {{u"#E02020"_s, 0.5, u"red"_s}, {u"#2040E0"_s, 0.3, u"blue"_s}, {u"#20E020"_s, 0.1, u"green"_s}},
         u"red blue"_s},
        {"one swatch", {{u"#2040E0"_s, 0.5, u"blue"_s}}, u"blue"_s},
    };
    VisualSearchSheet& sheet = make();
    for (const Case& c : cases) {
        showMatches({matchFor(temp / u"x.png"_s, [&](VisualQuery::Match& m) { m.asset.colors = c.colors; })});
        choose(0, u"Find Similar Colours"_s);
        EXPECT_EQ(sheet.state().query(), c.query) << c.what;
        // The search started by the menu must end before the next case, or its late results could
        // replace the matches that case puts in.
        ASSERT_TRUE(test::spinUntil([&] { return !sheet.state().searching(); }));
    }

    // Without swatches nothing changes: not the words, not the picture.
    QImage sample(40, 30, QImage::Format_RGB32);
    sample.fill(Qt::darkCyan);
    sheet.state().setQuery(u"kept"_s);
    sheet.state().setPicture(sample, u"sample.png"_s, std::nullopt);
    showMatches({matchFor(temp / u"bare.png"_s)});
    // Unchanged words alone would not prove that nothing ran. The generation stays the same only
    // if no new search was started.
    const qint64 generation = sheet.state().runGeneration();
    choose(0, u"Find Similar Colours"_s);
    EXPECT_EQ(sheet.state().query(), u"kept"_s);
    EXPECT_TRUE(sheet.state().queryImage().has_value());
    EXPECT_EQ(sheet.state().runGeneration(), generation);
}

TEST_F(ResultGridTest, RevealInTheTabFormUsesTheSourceTabWhileOpenElseTheActivePanesTab)
{
    const VisualAsset shot = picture(u"Shoot/beach.png"_s, {{u"#E02020"_s, 0.9, u"red"_s}});
    TabModel& source = list(PaneSide::left, u"Source"_s);
    list(PaneSide::right, u"Right"_s);
    // The tool remembers the tab it was opened from, so the left pane has to be active before the
    // tool tab is opened.
    state().setActiveSide(PaneSide::left);
    ToolTab& tool = openToolTabFor();
    ASSERT_EQ(tool.sourceTab(), &source);
    make(&tool);
    showMatches({matchFor(shot.path)});
    choose(0, u"Reveal in Pane"_s);
    test::deliverListings();
    settle();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(source.url(), url(u"Shoot"_s));
    EXPECT_EQ(source.selection(), QSet<QUrl>{fileURL(shot.path)});

    // The source tab closed: the active tab of the active pane, the one
    // without the tool, is taken.
    PaneModel& sourcePane = state().pane(PaneSide::left);
    // A new tab is opened before the source is closed, so that the pane is not left without one.
    sourcePane.newTab(0, [] { return std::nullopt; });
    sourcePane.closeTab(source.id());
    // The closed tab has to be really deleted here, because the tool has to report no source for
    // the second half of the test.
    deleteDroppedTabs();
    ASSERT_EQ(tool.sourceTab(), nullptr);
    // The tool tab can be in either pane. The other pane is made the active one, so that its
    // active tab is an ordinary tab which can show a folder.
    const bool toolOnLeft = std::any_of(sourcePane.tabs().cbegin(), sourcePane.tabs().cend(),
                                        [&](const TabModel* tab) { return tab->toolTab().get() == &tool; });
    const PaneSide other = toolOnLeft ? PaneSide::right : PaneSide::left;
    state().setActiveSide(other);
    TabModel& right = *state().pane(other).activeTab();
    ASSERT_EQ(right.toolTab(), nullptr);
    choose(0, u"Reveal in Pane"_s);
    test::deliverListings();
    settle();
    EXPECT_EQ(right.url(), url(u"Shoot"_s));
    EXPECT_EQ(right.selection(), QSet<QUrl>{fileURL(shot.path)});
}

TEST_F(ResultGridTest, ACellShowsItsPictureOnceItComesAndIsDrawnAgainForANewAppearance)
{
    // The appearance applies to the whole program, so it is remembered here and put back at the
    // end for the tests that follow.
    const bool wasDark = Theme::isDark();
    Theme::applyAppearance(AppearanceMode::light);
    const QString green = temp.file(u"green.png"_s, test::solidPicture(300, 200, Qt::green, "png"));
    VisualSearchSheet& sheet = make();
    showMatches({matchFor(green, [](VisualQuery::Match& m) { m.exact = true; })});
    ResultGrid& shown = sheet.resultGrid();
    const QString key = ResultThumb::loadKey(fileURL(green), std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return shown.thumbFor(key) && !shown.thumbFor(key)->image().isNull(); }));
    settle();
    // The layout is worked out again for the real width of the cell, which gives the places where
    // the drawn pixels can be sampled. The lambda below grabs the viewport anew at each call and
    // so sees the latest drawing.
    const ResultCell::Layout placed = ResultCell::layout(*sheet.state().results().match(0), shown.cellRect(0).width());
    const QPoint origin = shown.cellRect(0).topLeft();
    const auto pixel = [&](QPointF at) {
        return shown.viewport()->grab().toImage().pixelColor((origin + at).toPoint());
    };
    // Twenty points in from the lower right corner lies within the picture and away from the
    // badge, which is at the top.
    EXPECT_EQ(pixel(placed.thumb.bottomRight() - QPointF(20, 20)), QColor(Qt::green)) << "the picture came";
    // Sampled one point inside the lower edge of the badge, below its text. The colour is checked
    // by wide limits, so a slight blend with the green picture does not matter.
    const QColor badge = pixel(placed.exact.center() + QPointF(0, placed.exact.height() / 2 - 1));
    EXPECT_GT(badge.red(), 200);
    EXPECT_LT(badge.blue(), 80) << "the exact badge over the picture";
    // Just inside the left edge and below the name there is only the background, which shows the
    // appearance the cell was drawn in.
    const QColor light = pixel(QPointF(2, placed.name.bottom() + 2));
    EXPECT_EQ(light, Theme::base().resolve(false));

    Theme::applyAppearance(AppearanceMode::dark);
    settle();
    EXPECT_EQ(pixel(QPointF(2, placed.name.bottom() + 2)), Theme::base().resolve(true));
    EXPECT_EQ(pixel(placed.thumb.bottomRight() - QPointF(20, 20)), QColor(Qt::green));
    Theme::applyAppearance(wasDark ? AppearanceMode::dark : AppearanceMode::light);
}

TEST_F(ResultGridTest, TheTabFormsGridLeavesTheWheelToTheColumnAndTheWindowFormsScrollsItself)
{
    QList<VisualQuery::Match> matches;
    // Sixty matches make more rows than the window form can show at once, otherwise its scroll bar
    // would have nowhere to go.
    for (int i = 0; i < 60; ++i)
        matches.append(matchFor(temp / u"w%1.png"_s.arg(i)));
    for (const bool tab : {true, false}) {
        SCOPED_TRACE(tab ? "tab" : "window");
        VisualSearchSheet& sheet = make(tab ? &openToolTabFor() : nullptr);
        showMatches(matches);
        ResultGrid& shown = sheet.resultGrid();
        QWidget& viewport = *shown.viewport();
        const QPoint at = viewport.rect().center();
        // One notch downwards. The event is sent directly, not posted, so its accepted flag can be
        // read afterwards.
        QWheelEvent wheel(at, viewport.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&viewport, &wheel);
        settle();
        // An ignored wheel event of the window system goes on to the
        // scrolled column around the grid.
        EXPECT_EQ(wheel.isAccepted(), !tab);
        EXPECT_EQ(shown.verticalScrollBar()->value() > 0, !tab);
        delete view;
        view = nullptr;
    }
}

TEST_F(ResultGridTest, TheTooltipOfACellNamesItsLabelsAndACellWithoutLabelsHasNone)
{
    make();
    showMatches({matchFor(temp / u"a.png"_s,
                          [](VisualQuery::Match& m) { m.asset.labels = {{u"dog"_s, 0.999}, {u"grass"_s, 0.5}}; }),
                 matchFor(temp / u"b.png"_s)});
    const auto tipAt = [&](int row) {
        // QToolTip hides with a short delay, so the old tip is awaited until it is gone. Otherwise
        // the text of the cell before could be taken for the text of this one.
        QToolTip::hideText();
        EXPECT_TRUE(test::spinUntil([] { return !QToolTip::isVisible(); }));
        const QPoint at = centre(row);
        QHelpEvent help(QEvent::ToolTip, at, grid().viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid().viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(0), u"dog 99%, grass 50%"_s);
    EXPECT_EQ(tipAt(1), QString());
    QToolTip::hideText();
}

TEST_F(ResultGridTest, AMenuLeftOpenAfterTheViewWentRevealsNothing)
{
    const VisualAsset shot = picture(u"Shoot/beach.png"_s, {{u"#E02020"_s, 0.9, u"red"_s}});
    TabModel& tab = list(PaneSide::left, u"Elsewhere"_s);
    make();
    showMatches({matchFor(shot.path)});
    menuTitles(0);
    ASSERT_TRUE(ThemedMenu::shared().isOpen());
    // The action is copied out of the menu while the sheet is still there and called once it has
    // gone, as a click on a menu left open would do.
    MenuEntry::Action reveal;
    for (const auto& entry : ThemedMenu::shared().levels().front().model->entries()) {
        if (entry->title == u"Reveal in Pane"_s)
            reveal = entry->action();
    }
    ASSERT_TRUE(reveal);
    delete view;
    view = nullptr;
    // The action must notice that its view no longer exists and do nothing: no dismissal is
    // counted and the tab stays in its folder.
    reveal();
    settle();
    EXPECT_EQ(tab.url(), url(u"Elsewhere"_s));
    EXPECT_EQ(dismissed, 0);
    ThemedMenu::shared().dismiss();
}

TEST_F(ResultGridTest, ADragCarriesTheFileURLAlsoForANameThatIsNoText)
{
    // The byte E9 is é in Latin-1 but is not valid UTF-8 by itself. A QString could not carry this
    // name unchanged, so the path is put together and compared as bytes.
    const QByteArray name = QByteArray("caf\xE9.png");
    const QByteArray path = nativePath(temp.path()) + '/' + name;
    const QUrl file = fileURL(path);
    // The caller owns the returned data, so it is held by a unique pointer here. The file itself
    // is not made, as only the address is checked.
    std::unique_ptr<QMimeData> data(ResultGrid::dragData(file));
    ASSERT_TRUE(data->hasFormat(u"text/uri-list"_s));
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(nativePath(data->urls().first()), path);
}

} // namespace
} // namespace tarnwick
