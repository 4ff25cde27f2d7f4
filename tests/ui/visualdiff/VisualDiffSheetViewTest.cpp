/*
 * Puts the visual diff sheet through whole comparisons of real PNG, PDF and MP4 files made for
 * each test. The pair goes into the app state, or into a tab's tool, before the sheet is built,
 * because a run starts without any further call. Tests then spin the event loop until the work is
 * over and read the result from the sheet's state, its area and its child widgets. Some write to
 * the state by hand instead and call touch(), which makes the widgets follow it. Work runs on a
 * shared pool, so teardown has to outlast it.
 */
#include "ui/visualdiff/VisualDiffSheetView.h"

#include "core/panes/SheetKind.h"
#include "core/panes/ToolTab.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "support/PdfPages.h"
#include "ui/PaneFixture.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetEmptyState.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/tools/ToolTabView.h"
#include "ui/visualdiff/VisualDiffChangesPanel.h"
#include "ui/visualdiff/VisualDiffPageList.h"
#include "ui/visualdiff/VisualDiffSplit.h"
#include "ui/visualdiff/VisualDiffViewer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListView>
#include <QPainter>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Area = VisualDiffSheetView::Area;
using VisualDiff::Kind;

// Holds one sheet at a time in a plain pointer. A test that makes several must delete the sheet
// and null `view` before the next make(), which overwrites the pointer, because TearDown frees
// just the last one.
class VisualDiffSheetViewTest : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        // Counts dismissals instead of closing anything, so a test can tell one request from two.
        // It is set on the window before a sheet exists, as the sheet is made as the window's
        // child.
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        (new QVBoxLayout(&window))->setContentsMargins(0, 0, 0, 0);
    }

    void TearDown() override
    {
        // The sheet goes first, so a run that ends during the wait below meets a view that is
        // already gone. Deleting null does nothing, so tests that cleared `view` themselves pass
        // through here too.
        delete view;
        // Runs still at work finish before the folder goes.
        workPool().waitForDone();
        // Handles whatever the ended runs left in the event queue while the fixture still stands.
        settle();
    }

    // Without a tool this is the sheet with its title and fixed size; with one it takes the form
    // it has in a tab. The compare pair must be set before this call.
    VisualDiffSheetView& make(ToolTab* tool = nullptr)
    {
        view = new VisualDiffSheetView(state(), tool, &window);
        shownAreas.clear();
        // Connected after the constructor, so changes signalled inside it are not recorded. The
        // view is the context object, which ends the connection when the view is deleted.
        QObject::connect(&view->state(), &VisualDiff::SheetState::changed, view,
                         [this] { shownAreas.append(view->area()); });
        window.layout()->addWidget(view);
        showWindow(VisualDiffSheetView::kWidth, VisualDiffSheetView::kHeight);
        return *view;
    }

    // Waits for the flag and the area together, since a caller goes on to read both the state and
    // what the sheet shows. It returns false when the wait runs out, so callers assert on it.
    bool finished() const
    {
        return test::spinUntil([this] { return !view->state().working && view->area() != Area::progress; });
    }

    // Two pictures made here differ only inside the square: 60 × 60 of 160 × 120 pixels, which is
    // 18.75% of the area.
    QUrl picture(const QString& name, QColor square)
    {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so the image is no longer
        // being painted on when it is saved.
        QPainter(&image).fillRect(20, 20, 60, 60, square);
        EXPECT_TRUE(image.save(temp / name, "PNG"));
        return url(name);
    }

    QUrl pdf(const QString& name, int pages)
    {
        test::writePdf(temp / name, test::numberedPages(pages));
        return url(name);
    }

    // One tiny grey frame a second keeps encoding quick, and two clips of the same length look
    // alike. Both sides are even, as yuv420p needs with this encoder.
    QUrl video(const QString& name, double seconds)
    {
        EXPECT_TRUE(test::makeWithFfmpeg(temp / name, {"-f", "lavfi", "-i",
                                                       u"color=c=gray:s=32x18:r=1:d=%1"_s.arg(seconds), "-c:v",
                                                       "libx264", "-pix_fmt", "yuv420p"}));
        return url(name);
    }

    VisualDiffSheetView* view = nullptr;
    QList<Area> shownAreas;  // after every change of the state
    int dismissed = 0;
};

TEST_F(VisualDiffSheetViewTest, WithoutAPairTheSheetSaysThereIsNothingToCompare)
{
    VisualDiffSheetView& sheet = make();
    settle();
    EXPECT_TRUE(sheet.title().isVisible());
    EXPECT_EQ(sheet.title().text(), u"Visual Diff"_s);
    EXPECT_FALSE(sheet.names().isVisible());
    EXPECT_FALSE(sheet.modes().isVisible());
    EXPECT_FALSE(sheet.state().working);
    // A missing pair is shown through the error area, with the empty state as its message, and no
    // run is started.
    ASSERT_EQ(sheet.area(), Area::error);
    ASSERT_NE(sheet.emptyState(), nullptr);
    EXPECT_EQ(sheet.emptyState()->title().text(), u"Nothing to compare"_s);
    ASSERT_NE(sheet.emptyState()->note(), nullptr);
    EXPECT_EQ(sheet.emptyState()->note()->text(), u"Select two files (or one in each pane)"_s);
    EXPECT_FALSE(sheet.copyButton().isEnabled());
    EXPECT_EQ(sheet.size(), QSize(VisualDiffSheetView::kWidth, VisualDiffSheetView::kHeight));
    EXPECT_TRUE(ToolViews::available(SheetKind::visualDiff));
}

// The first file alone picks the kind, and a second file that does not fit turns into that kind's
// error. A video followed by a picture runs as a video and ends in "Cannot read the videos"; the
// same two kinds the other way round run as images and fail with the image message. The first row
// also shows that the extension is matched whatever its case.
TEST_F(VisualDiffSheetViewTest, TheFirstFileDecidesTheRun)
{
    const struct {
        const char* what;
        // A function, so that the files of a row are made when the row runs and not while the
        // table is built.
        std::function<std::pair<QUrl, QUrl>()> pair;
        Kind kind;
        std::optional<QString> error;
        Area area;
    } table[] = {
        {"PDF in capitals", [this] { return std::pair{pdf(u"REPORT.PDF"_s, 3), pdf(u"other.pdf"_s, 5)}; }, Kind::pdf,
         std::nullopt, Area::pdf},
        {"video then picture", [this] { return std::pair{video(u"a.mp4"_s, 3), picture(u"b.png"_s, Qt::red)}; },
         Kind::video, u"Cannot read the videos"_s, Area::error},
        {"picture then video", [this] { return std::pair{picture(u"a.png"_s, Qt::red), video(u"b.mp4"_s, 3)}; },
         Kind::image, u"Cannot read both images"_s, Area::error},
        {"two pictures", [this] { return std::pair{picture(u"a.png"_s, Qt::red), picture(u"c.png"_s, Qt::blue)}; },
         Kind::image, std::nullopt, Area::image},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        state().setComparePair(row.pair());
        VisualDiffSheetView& sheet = make();
        ASSERT_TRUE(finished());
        ASSERT_FALSE(shownAreas.isEmpty());
        // The first change recorded after construction must already show progress, so the sheet
        // does not pass through an error or an empty result on its way.
        EXPECT_EQ(shownAreas.first(), Area::progress);
        EXPECT_EQ(sheet.state().kind, row.kind);
        EXPECT_EQ(sheet.state().error, row.error);
        EXPECT_EQ(sheet.area(), row.area);
        EXPECT_EQ(sheet.video() != nullptr, row.kind == Kind::video);
        // A video pair keeps its mode picker even when reading fails, because the kind is enough
        // for it. An image pair has the picker only once pictures are shown, so the failed picture
        // and video row hides it.
        EXPECT_EQ(sheet.modes().isVisible(), row.kind == Kind::video || row.area == Area::image);
        EXPECT_TRUE(sheet.names().isVisible());
        delete view;
        view = nullptr;
    }
}

// Two equal PDFs leave the list of pages empty, and with it the copy button off. The rows are then
// written by hand to check the copied text without depending on how pages are rendered.
TEST_F(VisualDiffSheetViewTest, PDFsNeverOfferModesAndCopyTheirPageLines)
{
    state().setComparePair(std::pair{pdf(u"a.pdf"_s, 3), pdf(u"b.pdf"_s, 3)});
    VisualDiffSheetView& sheet = make();
    ASSERT_TRUE(finished());
    EXPECT_EQ(sheet.area(), Area::pdf);
    EXPECT_TRUE(sheet.state().pages.isEmpty());
    EXPECT_FALSE(sheet.modes().isVisible());
    EXPECT_FALSE(sheet.copyButton().isEnabled());

    // Shares are copied as whole percents: 0.1234 gives 12% and 0.004 gives 0%. A page without
    // text changes leaves that part out, and one change still reads "1 text lines".
    sheet.state().pages = {{1, 0.1234, 0}, {2, 0.5, 2}, {3, 0.004, 1}};
    sheet.state().touch();
    EXPECT_FALSE(sheet.modes().isVisible());
    ASSERT_TRUE(sheet.copyButton().isEnabled());
    QTest::mouseClick(&sheet.copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              u"Page 1 changed (12% pixels)\nPage 2 changed (50% pixels, 2 text lines)\n"
              "Page 3 changed (0% pixels, 1 text lines)"_s);
}

TEST_F(VisualDiffSheetViewTest, AVideoPairShowsItsModesAtOnceAndCopiesNothingWithoutPassages)
{
    state().setComparePair(std::pair{video(u"a.mp4"_s, 4), video(u"b.mp4"_s, 4)});
    VisualDiffSheetView& sheet = make();
    // Waits for the kind only, not for the end of the run, since the picker has to be there while
    // the comparison is still at work.
    ASSERT_TRUE(test::spinUntil([&] { return sheet.state().kind == Kind::video; }));
    EXPECT_TRUE(sheet.modes().isVisible());
    EXPECT_EQ(sheet.state().mode, VisualDiffSheet::Mode::swipe);
    ASSERT_TRUE(finished());
    EXPECT_EQ(sheet.area(), Area::video);
    EXPECT_TRUE(sheet.state().ranges.isEmpty());
    EXPECT_FALSE(sheet.copyButton().isEnabled());
    // Progress ends at 1 even though no passage was found.
    EXPECT_EQ(sheet.state().progress, 1);
}

TEST_F(VisualDiffSheetViewTest, EscapeAndCloseDismissThroughOneAction)
{
    VisualDiffSheetView& sheet = make();
    // Qt gives shortcuts to the active window only, so without this the Escape key might not reach
    // the close action.
    window.activateWindow();
    sheet.setFocus();
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 1);
    QTest::mouseClick(&sheet.closeButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 2);
    EXPECT_TRUE(sheet.closeAction().shortcut() == QKeySequence(Qt::Key_Escape));
}

// The app state holds another pair, the two PDFs, which must lose to the pair set on the tool. A
// wrong choice would show at once as Kind::pdf instead of Kind::image.
TEST_F(VisualDiffSheetViewTest, InATabItsOwnPairWinsAndTheTabIsBusyExactlyWhileWorking)
{
    state().setComparePair(std::pair{pdf(u"x.pdf"_s, 1), pdf(u"y.pdf"_s, 1)});
    const QUrl a = picture(u"a.png"_s, Qt::red), b = picture(u"b.png"_s, Qt::blue);
    ASSERT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::visualDiff));
    TabModel& tab = *state().pane(state().activeSide()).activeTab();
    ToolTab& tool = *tab.toolTab();
    tool.setPair(std::pair{a, b});
    QList<std::pair<bool, bool>> seen;  // (busy, working) at every busy change
    auto* page = new ToolTabView(state(), tab, &window);
    window.layout()->addWidget(page);
    showWindow(700, 600);
    auto* sheet = qobject_cast<VisualDiffSheetView*>(page->body());
    ASSERT_NE(sheet, nullptr);
    // Records both flags at the moment of the signal, because comparing them after the run would
    // miss a tab that turns busy too early or stays busy too long.
    QObject::connect(&tool, &ToolTab::busyChanged, sheet,
                     [&] { seen.append({tool.busy(), sheet->state().working}); });
    // Asks for the result as well, as the working flag is also false before a run has begun.
    ASSERT_TRUE(test::spinUntil([&] { return !sheet->state().working && sheet->state().result; }));
    settle();
    EXPECT_EQ(sheet->state().pair, (std::optional<VisualDiff::FilePair>{{a, b}}));
    EXPECT_EQ(sheet->state().kind, Kind::image);
    EXPECT_FALSE(tool.busy());
    for (const auto& [busy, working] : seen)
        EXPECT_EQ(busy, working);
    // In a tab the sheet drops what belongs to a dialog: its title, margins, fixed size, own
    // background and the Escape shortcut.
    EXPECT_FALSE(sheet->title().isVisible());
    EXPECT_EQ(sheet->layout()->contentsMargins(), QMargins());
    EXPECT_NE(sheet->minimumSize(), sheet->maximumSize());
    EXPECT_FALSE(sheet->autoFillBackground());
    EXPECT_FALSE(sheet->closeAction().shortcut() == QKeySequence(Qt::Key_Escape));
    // The page is not kept in `view`, so TearDown would not free it. It goes here, ahead of the
    // local list that the connection writes to.
    delete page;
}

// Two separate things stack. The panel sits under the pictures already at the sheet's usual width
// because this is a tab, while the header keeps names and modes in one row until the window
// shrinks to 300.
TEST_F(VisualDiffSheetViewTest, ANarrowTabPutsTheModesUnderTheNames)
{
    const QUrl a = picture(u"a.png"_s, Qt::red), b = picture(u"b.png"_s, Qt::blue);
    ASSERT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::visualDiff, QList<QUrl>{a, b}));
    ToolTab& tool = *state().pane(state().activeSide()).activeTab()->toolTab();
    VisualDiffSheetView& sheet = make(&tool);
    ASSERT_TRUE(finished());
    settle();
    EXPECT_FALSE(sheet.headerStacked());
    // A tab that is not wide stacks the panel under the pictures.
    EXPECT_FALSE(sheet.pictures().isRow());
    EXPECT_GT(sheet.changes().y(), sheet.viewer().y());
    // The same upper bound that the split sets for a panel in a column.
    EXPECT_LE(sheet.changes().height(), 220);
    window.resize(300, 600);
    settle();
    EXPECT_TRUE(sheet.headerStacked());
    EXPECT_GT(sheet.modes().y(), sheet.names().y());
}

TEST_F(VisualDiffSheetViewTest, ClosingTheSheetMidRunDropsTheResult)
{
    // Minutes of video keep the run busy long enough for the sheet to be deleted while it works.
    state().setComparePair(std::pair{video(u"a.mp4"_s, 300), video(u"b.mp4"_s, 320)});
    VisualDiffSheetView& sheet = make();
    ASSERT_TRUE(test::spinUntil([&] { return sheet.state().kind == Kind::video; }));
    delete view;
    view = nullptr;
    // Lets the abandoned run reach its end and then handles its events, so a late delivery to the
    // deleted view would happen inside this test.
    workPool().waitForDone();
    settle();
    SUCCEED();  // no use of the gone view (the sanitizers watch)
}

// A differing page count brings a warning next to the summary, whether or not a page changed: 3
// against 5 pages reads "3 → 5" and lists only page 1, the one whose text was altered.
TEST_F(VisualDiffSheetViewTest, ThePageListSumsUpThePagesBothHave)
{
    const struct {
        int first;
        int second;
        QString firstText;
        QString summary;
        bool warning;
        QList<qint64> listed;
    } table[] = {
        {5, 5, {}, u"All 5 pages identical"_s, false, {}},
        {3, 5, u"Changed"_s, u"1 of 3 pages changed"_s, true, {1}},
        {4, 2, {}, u"All 4 pages identical"_s, true, {}},
    };
    int made = 0;
    for (const auto& row : table) {
        // The two names are initialised in order, so both use the number before it rises: a0.pdf
        // with b0.pdf, then a1.pdf with b1.pdf. Fresh names keep one row from reading the files of
        // another.
        const QString a = u"a%1.pdf"_s.arg(made), b = u"b%1.pdf"_s.arg(made++);
        test::writePdf(temp / a, test::numberedPages(row.first, row.firstText));
        test::writePdf(temp / b, test::numberedPages(row.second));
        state().setComparePair(std::pair{url(a), url(b)});
        VisualDiffSheetView& sheet = make();
        ASSERT_TRUE(finished());
        VisualDiffPageList& list = sheet.pageList();
        EXPECT_EQ(list.summary().text(), row.summary);
        EXPECT_EQ(list.warning().isVisibleTo(&sheet), row.warning);
        if (row.warning) {
            EXPECT_EQ(list.warning().text(), u"Page count differs: %1 → %2"_s.arg(row.first).arg(row.second));
        }
        QList<qint64> listed;
        // The page number is read from the model under the first role after Qt::UserRole, so the
        // check does not depend on how a row is drawn.
        for (int index = 0; index < list.list().model()->rowCount(); ++index)
            listed.append(list.list().model()->index(index, 0).data(Qt::UserRole + 1).toLongLong());
        EXPECT_EQ(listed, row.listed);
        delete view;
        view = nullptr;
    }
}

// The list and the copied line round differently: a share of 0.1234 is 12.3% in a row and 12% in
// the copied text.
TEST(VisualDiffPageListTest, RowsShowOneDecimalAndTheTextLinesOnlyWhenThereAre)
{
    EXPECT_EQ(VisualDiffPageList::items({1, 0.1234, 0}), QStringList{u"12.3% pixels"_s});
    EXPECT_EQ(VisualDiff::pageLine({1, 0.1234, 0}), u"Page 1 changed (12% pixels)"_s);
    EXPECT_EQ(VisualDiffPageList::items({2, 0, 1}), (QStringList{u"0.0% pixels"_s, u"· 1 text lines"_s}));
    EXPECT_EQ(VisualDiffPageList::items({3, 0.005, 2}), (QStringList{u"0.5% pixels"_s, u"· 2 text lines"_s}));
}

TEST_F(VisualDiffSheetViewTest, ComparePageShowsThatPageOfBothAsPicturesInTheSwipe)
{
    test::writePdf(temp / u"a.pdf"_s, {{{u"Alpha"_s}, Qt::white}});  // text only: no pixel differs
    test::writePdf(temp / u"b.pdf"_s, {{{u"Beta"_s}, Qt::white}});
    state().setComparePair(std::pair{url(u"a.pdf"_s), url(u"b.pdf"_s)});
    VisualDiffSheetView& sheet = make();
    ASSERT_TRUE(finished());
    ASSERT_EQ(sheet.state().pages.size(), 1);
    EXPECT_EQ(sheet.state().pages[0].changedShare, 0);
    // One line on each page has no match on the other, and the count is 2 although no pixel
    // differs.
    EXPECT_EQ(sheet.state().pages[0].textChanges, 2);
    // Set away from swipe first, so that the return to swipe after the click can be seen.
    sheet.state().mode = VisualDiffSheet::Mode::heat;
    QWidget* viewport = sheet.pageList().list().viewport();
    // The button is found by its rectangle in the row, not as a widget, so the click goes to the
    // list's viewport.
    const QPoint button = sheet.pageList().buttonRect(0).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, button);
    EXPECT_EQ(sheet.state().kind, Kind::image);
    EXPECT_EQ(sheet.state().mode, VisualDiffSheet::Mode::swipe);
    // Comparing a page starts a second run, this time of the two pages as pictures, and it has to
    // end before the images can be read.
    ASSERT_TRUE(finished());
    EXPECT_EQ(sheet.area(), Area::image);
    ASSERT_TRUE(sheet.state().imageA);
    EXPECT_EQ(sheet.state().imageA->size(), QSize(400, 300));
    // The pages stay; a click beside the button does nothing.
    EXPECT_EQ(sheet.state().pages.size(), 1);
}

TEST_F(VisualDiffSheetViewTest, ComparePageWithoutAPairDoesNothing)
{
    VisualDiffSheetView& sheet = make();
    // Kind and mode are given values that a started comparison would change, so the checks below
    // prove that the call left them alone.
    sheet.state().kind = Kind::pdf;
    sheet.state().mode = VisualDiffSheet::Mode::heat;
    sheet.comparePage(1);
    EXPECT_FALSE(sheet.state().working);
    EXPECT_EQ(sheet.state().kind, Kind::pdf);
    EXPECT_EQ(sheet.state().mode, VisualDiffSheet::Mode::heat);
}

// The second picture is either the same or twice the size with the same content: a 100 × 50 block
// on 400 × 200 becomes 200 × 100 on 800 × 400. The scaled pair has no differing pixels, yet it
// must not read "Identical", and the size change comes first in the panel.
TEST_F(VisualDiffSheetViewTest, RealPairsReadIdenticalOrTheirSizeChangeInThePanel)
{
    const auto plain = [this](const QString& name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(240, 240, 235));
        QPainter(&image).fillRect(QRect(QPoint(), size / 4), QColor(30, 60, 120));
        EXPECT_TRUE(image.save(temp / name, "PNG"));
        return url(name);
    };
    const struct {
        QSize second;
        QString verdict;
        QString firstSymbol;
    } table[] = {
        {{400, 200}, u"Identical"_s, u"square.dashed"_s},
        {{800, 400}, u"0.0% of pixels differ"_s, u"aspectratio"_s},
    };
    int made = 0;
    for (const auto& row : table) {
        const QUrl first = plain(u"a%1.png"_s.arg(made), {400, 200});
        const QUrl second = plain(u"b%1.png"_s.arg(made++), row.second);
        state().setComparePair(std::pair{first, second});
        VisualDiffSheetView& sheet = make();
        ASSERT_TRUE(finished());
        ASSERT_EQ(sheet.area(), Area::image);
        EXPECT_TRUE(sheet.changes().verdict().isVisible());
        EXPECT_EQ(sheet.changes().verdict().text(), row.verdict);
        ASSERT_FALSE(sheet.changes().shownLines().isEmpty());
        EXPECT_EQ(sheet.changes().shownLines().first().first, row.firstSymbol);
        // Outside a tab the panel stands beside the pictures at a fixed width.
        EXPECT_TRUE(sheet.pictures().isRow());
        EXPECT_EQ(sheet.changes().width(), VisualDiffSplit::kPanelWidth);
        delete view;
        view = nullptr;
    }
}

} // namespace
} // namespace tarnwick
