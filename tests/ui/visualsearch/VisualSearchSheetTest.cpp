/*
 * Drives the visual search sheet in its two forms, the fixed-size window and the tool tab, through
 * real key, drag and drop events. The fixture builds one sheet at a time over an index and a job
 * that live as long as the test, and replaces the picture search with a recorder. Decoding and
 * searching finish later, so a test acts, spins the event loop until the sheet's state settles,
 * and only then checks state and widgets. Seeds must be in place before the sheet is built, except
 * where a test hands an open tab another one.
 */
#include "ui/visualsearch/VisualSearchSheet.h"

#include "core/panes/ToolTab.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "search/index/VisualIndex.h"
#include "search/indexer/VisualIndexJob.h"
#include "ui/visualsearch/HistoryChips.h"
#include "ui/visualsearch/PictureChip.h"
#include "ui/visualsearch/QuerySummary.h"
#include "ui/visualsearch/TabQueryCard.h"
#include "ui/visualsearch/TabResultsFooter.h"
#include "ui/visualsearch/VisualSearchResults.h"
#include "ui/visualsearch/WindowActionBar.h"
#include "ui/visualsearch/WindowQueryRow.h"
#include "ui/visualsearch/WordsField.h"
#include "state/chrome/WindowBars.h"
#include "state/tools/ToolTabs.h"
#include "ui/PaneFixture.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/tools/ToolTabContent.h"
#include "ui/tools/ToolTabHeader.h"
#include "support/EventLoop.h"
#include "support/HeldCall.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The visual search in a shown window over a real index and settings store,
// its dismiss action counted and its picture search recorded.
class VisualSearchSheetTest : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        // The layout has to exist before make(), which adds the sheet to it; without margins the
        // sheet can use the window's whole area.
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
    }

    // Builds the window form when tool is null and the tab form otherwise. Each call deletes the
    // sheet of the call before, so references to that sheet or its children must not be used
    // afterwards. The first call deletes a null pointer, which does nothing.
    VisualSearchSheet& make(ToolTab* tool = nullptr)
    {
        delete view;
        VisualSearchSheet::Services services;
        services.state.index = &index;
        services.state.job = &job;
        view = new VisualSearchSheet(state(), tool, services);
        // The recorder replaces the search by picture and reads view when it runs, not now. It is
        // set after construction, so it notes only searches started from here on.
        view->state().setPictureSearch([this] { searchedPictures.append(view->state().queryImageName()); });
        // Adding the sheet to the window's layout makes the window its parent and so its owner.
        window.layout()->addWidget(view);
        showWindow(tool ? 1000 : 1400, tool ? 800 : 1000);
        // Key focus goes only to the active window, and the tests type into the words field.
        window.activateWindow();
        return *view;
    }

    // Opens a visual search tab in the active pane and returns its tool. The reference belongs to
    // that tab, so it holds only while the tab stays open.
    ToolTab& openTool()
    {
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::visualSearch));
        return *state().pane(state().activeSide()).activeTab()->toolTab();
    }

    // Writes a plain filled image and returns its path. The format is passed on its own, so the
    // extension and its case do not affect what is written: good.jpg is a JPEG only because its
    // caller asks for one.
    QString picture(const QString& name, QSize size = {80, 60}, const char* format = "PNG")
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = temp / name;
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    // Plays a drag of local files onto the middle of the target and returns whether the drop
    // itself was accepted. The result of the enter is not reported.
    static bool drop(QWidget& target, const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(fileURL(path));
        // Both events only point at this data, so it has to outlive the two sendEvent calls.
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = target.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The enter must come first: QApplication delivers a drop to the widget that accepted the
        // enter before it.
        QApplication::sendEvent(&target, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &dropped);
        return dropped.isAccepted();
    }

    // Both waits read the current sheet, so make() must have run. They hold at once when nothing
    // is under way, so call them after the step that starts the work.
    bool decoded() { return test::spinUntil([&] { return !view->state().decoding(); }); }
    bool settledSearch() { return test::spinUntil([&] { return !view->state().searching(); }); }

    // Declared before job, whose services point at it; members are destroyed in reverse order, so
    // the job goes first and the index outlives it.
    VisualIndex index{temp / u"visual-index.sqlite"_s};
    VisualIndexJob job{[this] {
        VisualIndexJob::Services services;
        services.index = &index;
        return services;
    }()};
    VisualSearchSheet* view = nullptr;
    QStringList searchedPictures;
    int dismissed = 0;
};

TEST_F(VisualSearchSheetTest, TheWindowFormIs860By640WhateverTheWindowAndEscapeClosesIt)
{
    VisualSearchSheet& sheet = make();
    EXPECT_EQ(sheet.size(), QSize(VisualSearchSheet::kWidth, VisualSearchSheet::kHeight));
    // Smaller than the sheet both ways, so a sheet that followed its window would shrink. The
    // short event loop run lets the layout react before the size is read again.
    window.resize(700, 500);
    test::runEventLoop(std::chrono::milliseconds(20));
    EXPECT_EQ(sheet.size(), QSize(VisualSearchSheet::kWidth, VisualSearchSheet::kHeight));
    ASSERT_TRUE(test::spinUntil([&] { return sheet.words().hasFocus(); }));
    QTest::keyClick(&sheet.words(), Qt::Key_Escape);
    EXPECT_EQ(dismissed, 1);
    ASSERT_NE(sheet.slot(VisualSearchSheet::Slot::results), nullptr);
    EXPECT_EQ(sheet.footer(), nullptr) << "the footer is the tab's";
}

// Goes through the two factories instead of make(), so the sheets belong to the unique pointers
// here and the fixture's view stays null.
TEST_F(VisualSearchSheetTest, TheRouterBuildsTheWindowFormAndATabItsTabForm)
{
    EXPECT_TRUE(ToolViews::available(SheetKind::visualSearch));
    std::unique_ptr<QWidget> sheet(SheetRouter::sheetContent(SheetKind::visualSearch, state()));
    auto* windowForm = dynamic_cast<VisualSearchSheet*>(sheet.get());
    ASSERT_NE(windowForm, nullptr);
    EXPECT_FALSE(windowForm->inTab());
    ToolTab& tool = openTool();
    TabModel& tab = *state().pane(state().activeSide()).activeTab();
    std::unique_ptr<QWidget> body(ToolTabContent::toolBody({state(), tool, tab}));
    auto* tabForm = dynamic_cast<VisualSearchSheet*>(body.get());
    ASSERT_NE(tabForm, nullptr);
    EXPECT_TRUE(tabForm->inTab());
    EXPECT_NE(tabForm->queryCard(), nullptr);
}

TEST_F(VisualSearchSheetTest, TheSheetSearchesItsPendingSeedOnceAndLeavesAnotherToolsSeed)
{
    // A seed for another kind of tool must still be pending after the sheet is built, and must not
    // reach its query.
    state().bars().setPendingToolSeed(ToolTab::Seed{ToolTab::Kind::findFiles, u"cats"_s});
    make();
    EXPECT_EQ(state().bars().pendingToolSeed(), (ToolTab::Seed{ToolTab::Kind::findFiles, u"cats"_s}));
    EXPECT_TRUE(view->state().query().isEmpty());

    state().bars().setPendingToolSeed(ToolTab::Seed{ToolTab::Kind::visualSearch, u"red car"_s});
    // This second make() deletes the first sheet. The new one takes the seed while being built, so
    // the query can be checked without waiting, and a single history entry shows it was searched
    // once.
    VisualSearchSheet& sheet = make();
    EXPECT_EQ(state().bars().pendingToolSeed(), std::nullopt);
    EXPECT_EQ(sheet.state().query(), u"red car"_s);
    EXPECT_EQ(sheet.words().toPlainText(), u"red car"_s);
    EXPECT_EQ(sheet.state().history(), QStringList{u"red car"_s});
    EXPECT_TRUE(settledSearch());
}

TEST_F(VisualSearchSheetTest, ATabSearchesEachSeedItIsHandedAndClearsIt)
{
    ToolTab& tool = openTool();
    // Seeded before the sheet exists, so construction picks it up. The seed further down reaches a
    // sheet already open and is taken later, hence the wait there.
    tool.seed(u"blue sky"_s);
    VisualSearchSheet& sheet = make(&tool);
    EXPECT_EQ(sheet.state().query(), u"blue sky"_s);
    EXPECT_EQ(tool.seedQuery(), std::nullopt);

    tool.seed(u"red car"_s);
    ASSERT_TRUE(test::spinUntil([&] { return sheet.state().query() == u"red car"_s; }));
    EXPECT_EQ(tool.seedQuery(), std::nullopt);
    // The newest search comes first: red car was seeded after blue sky.
    EXPECT_EQ(sheet.state().history(), (QStringList{u"red car"_s, u"blue sky"_s}));
    EXPECT_TRUE(settledSearch());
}

TEST_F(VisualSearchSheetTest, TheFirstDroppedPictureIsTakenAndADamagedOneChangesNothing)
{
    const QString text = temp.file(u"notes.txt"_s, "words");
    const QString png = picture(u"shot.png"_s);
    const QString upper = picture(u"SHOT2.PNG"_s);
    // Begins like a PNG but carries no image data, so it is chosen as a picture by the drop and
    // fails only when decoded.
    const QString damaged = temp.file(u"damaged.png"_s, "\x89PNG\r\n\x1a\n not a picture");
    const QString jpeg = picture(u"good.jpg"_s, {80, 60}, "JPEG");
    VisualSearchSheet& sheet = make();
    WindowQueryRow& row = *sheet.queryRow();

    // The text file comes first in the list and is passed over; the picture behind it is the one
    // taken.
    EXPECT_TRUE(drop(row, {text, png}));
    ASSERT_TRUE(decoded());
    EXPECT_EQ(sheet.state().queryImageName(), u"shot.png"_s);
    EXPECT_EQ(sheet.state().queryImageURL(), fileURL(png));
    EXPECT_TRUE(row.chip().isVisible());
    EXPECT_EQ(searchedPictures, QStringList{u"shot.png"_s});

    // The window form says nothing of a picture it cannot open.
    EXPECT_TRUE(drop(row, {damaged, jpeg}));
    ASSERT_TRUE(decoded());
    EXPECT_EQ(sheet.state().queryImageName(), u"shot.png"_s) << "the good file after it is not tried";
    EXPECT_EQ(sheet.state().imageNote(), std::nullopt);

    EXPECT_TRUE(drop(row, {upper}));
    ASSERT_TRUE(decoded());
    EXPECT_EQ(sheet.state().queryImageName(), u"SHOT2.PNG"_s);
    // Two entries after three drops: the damaged file in between started no search.
    EXPECT_EQ(searchedPictures, (QStringList{u"shot.png"_s, u"SHOT2.PNG"_s})) << "a new picture searches afresh";
    EXPECT_FALSE(sheet.state().pictureMatches());
}

TEST_F(VisualSearchSheetTest, TheTabCardNamesAPictureItCannotOpenAndRefusesDocuments)
{
    const QString damaged = temp.file(u"damaged.png"_s, "\x89PNG\r\n\x1a\n not a picture");
    const QString jpeg = picture(u"good.jpg"_s, {80, 60}, "JPEG");
    const QString tiny = picture(u"tiny.png"_s, {20, 12});
    const QString pdf = temp.file(u"page.pdf"_s, "%PDF-1.4\n");
    const QString svg = temp.file(u"logo.svg"_s, "<svg xmlns='http://www.w3.org/2000/svg'/>");
    VisualSearchSheet& sheet = make(&openTool());
    TabQueryCard& card = *sheet.queryCard();

    // Neither file counts as a picture here, not even the SVG, so the drop is refused and no
    // decode starts.
    EXPECT_FALSE(drop(card, {pdf, svg}));
    EXPECT_FALSE(sheet.state().decoding());

    EXPECT_TRUE(drop(card, {damaged, jpeg}));
    ASSERT_TRUE(decoded());
    // The first picture in the list decides, as in the window form: good.jpg is not tried in place
    // of the damaged one. Unlike the window form, the tab leaves a note naming the file.
    EXPECT_FALSE(sheet.state().queryImage());
    ASSERT_TRUE(sheet.state().imageNote());
    EXPECT_TRUE(sheet.state().imageNote()->startsWith(u"Couldn’t open “damaged.png” as a picture"_s));
    EXPECT_TRUE(sheet.noteRow().isVisible());

    // A picture too small to search by is still taken and shown.
    EXPECT_TRUE(drop(card, {tiny}));
    ASSERT_TRUE(decoded());
    EXPECT_EQ(sheet.state().queryImageName(), u"tiny.png"_s);
    EXPECT_TRUE(card.chip().isVisible());
    EXPECT_EQ(card.chip().name().text(), u"tiny.png"_s);
}

TEST_F(VisualSearchSheetTest, AHugeDroppedPictureIsDecodedAwayFromTheWindowWithinBoundedMemory)
{
    const QString huge = temp / u"huge.png"_s;
    {
        // One bit a pixel keeps the test's own copy to 20,000 × 20,000 / 8 = 50 million bytes, and
        // the block frees it before the sheet opens the file.
        QImage image(20000, 20000, QImage::Format_Mono);
        image.fill(0);
        ASSERT_TRUE(image.save(huge, "PNG"));
    }
    VisualSearchSheet& sheet = make(&openTool());
    test::HeldCall held(FileSystemFaults::Call::read, huge, 1);
    // Were the decode on the main thread, the drop would wait in the held
    // open until this lets it go, and come back with nothing left to decode.
    std::promise<void> done;
    // Declared after held and done, so it is joined before either is destroyed. If an assertion
    // ends the test early, the wait runs out after five seconds and the release lets the decode
    // go.
    std::jthread watchdog([&held, finished = done.get_future()] {
        finished.wait_for(std::chrono::seconds(5));
        held.release();
    });
    EXPECT_TRUE(drop(*sheet.queryCard(), {huge}));
    // The drop has returned while the decode waits inside the file's open:
    // the window goes on taking keys meanwhile.
    ASSERT_TRUE(test::spinUntil([&] { return held.entered(); }));
    QTest::keyClicks(&sheet.words(), u"red"_s);
    EXPECT_EQ(sheet.state().query(), u"red"_s);
    EXPECT_TRUE(sheet.state().decoding());
    // Wakes the watchdog at once, so joining it does not cost the full five seconds. Both threads
    // then call release().
    done.set_value();
    held.release();
    ASSERT_TRUE(test::spinUntil([&] { return !sheet.state().decoding(); }, std::chrono::seconds(60)));
    // The reader would need its whole 20,000-pixel square in memory before
    // scaling; beyond its allocation limit the picture is refused and named.
    EXPECT_FALSE(sheet.state().queryImage());
    ASSERT_TRUE(sheet.state().imageNote());
    EXPECT_TRUE(sheet.state().imageNote()->contains(u"“huge.png”"_s));
}

TEST_F(VisualSearchSheetTest, ALargeDroppedPictureIsScaledToTheSearchSize)
{
    // Twice as wide as high, so when the longer side is scaled to kPictureSide the height comes to
    // half of that, 512.
    const QString large = picture(u"large.png"_s, {3000, 1500});
    VisualSearchSheet& sheet = make(&openTool());
    EXPECT_TRUE(drop(*sheet.queryCard(), {large}));
    ASSERT_TRUE(decoded());
    ASSERT_TRUE(sheet.state().queryImage());
    EXPECT_EQ(sheet.state().queryImage()->size(), QSize(VisualSearchState::kPictureSide, 512));
}

TEST_F(VisualSearchSheetTest, TheSearchButtonsFollowTheWordsThePictureAndARunningSearch)
{
    VisualSearchSheet& sheet = make();
    QAbstractButton& search = sheet.actionBar()->searchButton();
    EXPECT_FALSE(search.isEnabled());
    QTest::keyClicks(&sheet.words(), u"   "_s);
    EXPECT_FALSE(search.isEnabled()) << "spaces only";
    // Setting the picture on the state skips the file and the decode; the image's pixels are never
    // filled, since only its presence matters here.
    sheet.state().setPicture(QImage(40, 40, QImage::Format_RGB32), u"p.png"_s, std::nullopt);
    EXPECT_TRUE(search.isEnabled()) << "a picture alone";

    // Replaces the window form, so sheet and search must not be touched below this line.
    VisualSearchSheet& tab = make(&openTool());
    TabQueryCard& card = *tab.queryCard();
    EXPECT_FALSE(card.searchButton().actionEnabled());
    EXPECT_EQ(card.words().placeholder(), u"A red banner with a car…"_s);
    EXPECT_TRUE(card.words().showsPlaceholder());
    QTest::keyClicks(&card.words(), u" "_s);
    EXPECT_FALSE(card.words().showsPlaceholder()) << "a single space hides it";
    EXPECT_FALSE(card.searchButton().actionEnabled());
    tab.state().setPicture(QImage(40, 40, QImage::Format_RGB32), u"p.png"_s, std::nullopt);
    EXPECT_TRUE(card.searchButton().actionEnabled());
    EXPECT_EQ(card.words().placeholder(), u"Add words to narrow it down — a colour, “vertical”, what’s in it"_s);
    // The first flag marks a search as running. The words and the picture are unchanged, so the
    // running search alone turns the button off.
    tab.state().showPictureProgress(true, false);
    EXPECT_FALSE(card.searchButton().actionEnabled()) << "off while a search runs";
}

TEST_F(VisualSearchSheetTest, TheCompactCardShrinksThePictureAndTheFieldAndDropsTheHint)
{
    VisualSearchSheet& sheet = make(&openTool());
    TabQueryCard& card = *sheet.queryCard();
    sheet.state().setPicture(QImage(40, 40, QImage::Format_RGB32), u"p.png"_s, std::nullopt);
    struct Case {
        bool compact;
        int picture;
        int field;
        bool hint;
    };
    QList<int> heights;
    for (const Case& each : {Case{false, 36, 56, true}, Case{true, 30, 40, false}}) {
        // Set on the window, from where the card inside the sheet picks it up; the event loop then
        // runs briefly so the new layout is in place before sizes are read.
        ViewEnvironment::set<FormCompactKey>(window, each.compact);
        test::runEventLoop(std::chrono::milliseconds(20));
        EXPECT_EQ(card.chip().pictureSide(), each.picture) << each.compact;
        // The field heights are minimums, 56 and 40, so the check allows more. Comparing the two
        // measured heights afterwards proves that the field really shrinks.
        EXPECT_GE(card.words().height(), each.field) << each.compact;
        EXPECT_EQ(card.hint().isVisible(), each.hint) << each.compact;
        heights.append(card.words().height());
    }
    EXPECT_LT(heights.last(), heights.first()) << "two empty lines fit in the compact minimum";
}

TEST_F(VisualSearchSheetTest, TheTabHeaderCountsTheResultsAndSaysWhatTheSearchDoes)
{
    VisualAsset red;
    red.path = temp / u"red.png"_s;
    red.width = 100;
    red.height = 80;
    red.colors = {{u"#E02020"_s, 0.8, u"red"_s}};
    // Stored before the search runs. The asset's colour is named red, and it is the index's only
    // entry, so searching for red must find exactly one.
    index.store(red);
    VisualSearchSheet& sheet = make(&openTool());
    ToolTabHeader& header = *sheet.header();
    EXPECT_EQ(header.head().count, 0);
    EXPECT_EQ(header.head().state, std::nullopt);

    // With a search running, the second flag chooses the label: CHECKING when true, SEARCHING when
    // false. Once nothing runs, the label goes.
    sheet.state().showPictureProgress(true, true);
    EXPECT_EQ(header.head().state, u"CHECKING"_s);
    sheet.state().showPictureProgress(true, false);
    EXPECT_EQ(header.head().state, u"SEARCHING"_s);
    sheet.state().showPictureProgress(false, false);
    EXPECT_EQ(header.head().state, std::nullopt);

    QTest::keyClicks(&sheet.words(), u"red"_s);
    QTest::keyClick(&sheet.words(), Qt::Key_Return);
    ASSERT_TRUE(settledSearch());
    EXPECT_EQ(header.head().count, 1);
    EXPECT_EQ(sheet.state().results().rowCount(), 1);
}

TEST_F(VisualSearchSheetTest, TheTabShowsTheHistoryWhileIdleAndTheSummaryOnceTheWordsSaySomething)
{
    VisualSearchSheet& sheet = make(&openTool());
    EXPECT_TRUE(sheet.historyChips()->isVisible());
    EXPECT_FALSE(sheet.summary().isVisible());
    // Typing alone hides the history; the summary is checked only after Return has run the search.
    QTest::keyClicks(&sheet.words(), u"red 2021"_s);
    EXPECT_FALSE(sheet.historyChips()->isVisible()) << "words in the field";
    QTest::keyClick(&sheet.words(), Qt::Key_Return);
    ASSERT_TRUE(settledSearch());
    EXPECT_TRUE(sheet.summary().isVisible());
    // The query red 2021 gives two summary entries.
    EXPECT_EQ(sheet.summary().shown().size(), 2);
    // Shift+Return breaks the line instead of searching.
    const qint64 generation = sheet.state().runGeneration();
    QTest::keyClick(&sheet.words(), Qt::Key_Return, Qt::ShiftModifier);
    // An unchanged generation shows that no new run was started, and the line break at the end of
    // the text shows where the key went instead.
    EXPECT_EQ(sheet.state().runGeneration(), generation);
    EXPECT_EQ(sheet.words().toPlainText(), u"red 2021\n"_s);
}

} // namespace
} // namespace tarnwick
