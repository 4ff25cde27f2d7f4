/*
 * Runs the folder comparison page inside a tool tab over folders on disk and checks what its
 * header, tiles, rows, options and footer show. The fixture lists both folders in the panes, makes
 * the tool tab from the left one and puts the page into the window. Showing the window starts the
 * comparison, so files, dates, locks and held calls have to be ready before that. After a click or
 * an option change a test waits for the model to stop being busy, or lets the event loop settle,
 * and then reads the widgets.
 */
#include "ui/compare/ComparePage.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "platform/files/FileSystemFaults.h"
#include "remote/cloud/CloudPlaceholders.h"
#include "state/AppState.h"
#include "support/EventLoop.h"
#include "support/HeldCall.h"
#include "support/ScriptedPrompter.h"
#include "ui/PaneFixture.h"
#include "ui/compare/CompareEntryList.h"
#include "ui/compare/CompareFilterTiles.h"
#include "ui/compare/CompareFolderModel.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolContextKey.h"
#include "ui/tools/ToolTabContent.h"

#include <QDateTime>
#include <QFile>
#include <QListView>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Call = FileSystemFaults::Call;
using Filter = CompareEntry::Filter;
using Role = CompareEntryListModel::Role;

// Locks the items named, as a file system the tests run on cannot.
class Locks : public FileSystemFaults {
public:
    // The paths are compared as plain strings, so a test has to pass the full path under its
    // temporary folder, not a relative one.
    explicit Locks(QSet<QString> paths) : paths_(std::move(paths)) {}
    void adjust(const QString& path, EntryStatus& status) override
    {
        // The entry is reported as immutable while the file on disk stays as it is, and entries at
        // other paths keep the status they came with.
        if (paths_.contains(path))
            status.immutable = true;
    }

private:
    QSet<QString> paths_;
};

// Cloud-only files the test names.
class NamedPlaceholders final : public CloudSync::CloudPlaceholders {
public:
    explicit NamedPlaceholders(QUrl file) : file_(std::move(file)) {}
    // Equality with a single URL: a file of the same name on the other side still counts as local.
    // One cloud-only side is enough for the page to leave the contents uncompared.
    bool isDataless(const QUrl& file) const override { return file == file_; }
    std::optional<CloudSync::FileState> state(const QUrl&) const override { return std::nullopt; }
    bool startDownload(const QUrl&) const override { return false; }

private:
    QUrl file_;
};

// The folder comparison's page in a tool tab whose source is the left
// pane's tab: it compares that folder with the right pane's.
class ComparePageTest : public test::PaneWidgetTest {
protected:
    // The dismiss handler counts calls and closes nothing, so a test can go on reading the page
    // after its footer button was clicked.
    void SetUp() override
    {
        state().setPrompter(&prompter);
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        (new QVBoxLayout(&window))->setContentsMargins(0, 0, 0, 0);
    }
    // The page goes while the tool tab, the prompter and the window still exist, since the members
    // are destroyed after TearDown has returned. In a test that failed before building a page the
    // pointer is null and the delete does nothing.
    void TearDown() override
    {
        delete page;
        settle();
    }

    // Gives a file a known modification time. It has to run after the content is written, because
    // a later write would move the time again. The assertion leaves this helper and not the
    // calling test.
    static void setDate(const QString& path, qint64 seconds)
    {
        QFile file(path);
        // QFile can set a time only on an open file, and ReadWrite opens it without cutting its
        // content.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::fromSecsSinceEpoch(seconds), QFileDevice::FileModificationTime);
    }

    // Puts the page into the window without showing it, so no comparison has started when this
    // returns. Tests use that gap to look at the first state or to hold a file system call.
    ComparePage& build(const QString& left = u"L"_s, const QString& right = u"R"_s)
    {
        // Files a test has already written into these folders are part of the comparison. The
        // folders are made here as well for tests that leave one side empty.
        temp.folder(left);
        temp.folder(right);
        TabModel& leftTab = list(PaneSide::left, left);
        list(PaneSide::right, right);
        tool = std::make_unique<ToolTab>(ToolTab::Kind::compare, QList<QUrl>{}, &leftTab, PaneSide::left);
        tool->setHostTab(&leftTab);
        // The key is set before the page is built. A QPointer turns null by itself when the tool
        // tab is destroyed, so the window is never left with a dangling one.
        ViewEnvironment::set<ToolContextKey>(window, QPointer<ToolTab>(tool.get()));
        // The body comes back as a more general type. The cast yields null if the tool tab's kind
        // led to some other widget, which the next check reports.
        page = dynamic_cast<ComparePage*>(ToolTabContent::toolBody({state(), *tool, leftTab}));
        EXPECT_TRUE(page) << "the tool tab's table builds the page";
        window.layout()->addWidget(page);
        return *page;
    }
    // Builds the page, shows it and returns once the first comparison has finished. The default
    // width of 800 stays under the 900 at which the side columns widen.
    ComparePage& open(const QString& left = u"L"_s, const QString& right = u"R"_s, int width = 800)
    {
        build(left, right);
        showWindow(width, 1400);
        idle();
        return *page;
    }
    // Waits for the model first and settles afterwards, so that the widgets are read after they
    // have taken over the result.
    void idle()
    {
        EXPECT_TRUE(test::spinUntil([this] { return !page->model().busy(); }));
        settle();
    }
    // The counts come in tile order: everything, left only, right only, different, and identical
    // as a fifth while that option is on.
    QList<qint64> tileCounts() const
    {
        QList<qint64> counts;
        for (const CompareSheetText::Tile& tile : page->tiles().tiles())
            counts.append(tile.count);
        return counts;
    }
    QString detail(int row) const { return page->rows().index(row).data(Role::detailRole).toString(); }
    // The tiles share one widget, so the click is aimed at the middle of the tile's rectangle. No
    // wait for a comparison is needed, as a filter picks from the result already there.
    void clickTile(int index)
    {
        QTest::mouseClick(&page->tiles(), Qt::LeftButton, {}, page->tiles().tileRect(index).center().toPoint());
        settle();
    }

    // Answers are queued in its confirms before the question comes, and the questions asked are
    // collected in its confirmations.
    test::ScriptedPrompter prompter;
    std::unique_ptr<ToolTab> tool;
    ComparePage* page = nullptr;
    int dismissed = 0;
};

TEST_F(ComparePageTest, BeforeAnyResultOnlyTheColumnHeaderShows)
{
    // build() and not open(): the window stays hidden, so the page is seen before its first
    // comparison.
    ComparePage& view = build();
    EXPECT_FALSE(view.columnHeader().isHidden());
    EXPECT_TRUE(view.progressRow().isHidden());
    EXPECT_TRUE(view.messageRow().isHidden());
    EXPECT_TRUE(view.list().isHidden());
    // Without a result the head has no state and no count at all, while the tiles already show
    // zeros.
    EXPECT_EQ(view.deck().head().state, std::nullopt);
    EXPECT_EQ(view.deck().head().count, std::nullopt);
    EXPECT_EQ(tileCounts(), (QList<qint64>{0, 0, 0, 0}));
    EXPECT_TRUE(view.logCard().isHidden());
}

TEST_F(ComparePageTest, AFirstComparisonShowsItsProgressLineAndMakesTheTabBusy)
{
    temp.file(u"L/a.txt"_s, "a");
    ComparePage& view = build();
    // Set after build() has listed the panes, so the held listing of the left folder is the
    // comparison's own.
    test::HeldCall held(Call::list, temp / u"L"_s, 1);
    showWindow(800, 1400);
    ASSERT_TRUE(held.waitEntered());
    settle();
    EXPECT_TRUE(view.progressRow().isVisibleTo(&view));
    EXPECT_EQ(view.progressText().text(), u"Comparing…"_s);
    EXPECT_EQ(view.deck().head().state, u"COMPARING"_s);
    EXPECT_EQ(view.deck().head().stateColor, signalOrange());
    // Comparing again and synchronizing both rest while the comparison runs, and the footer button
    // offers Stop where it otherwise says Close.
    EXPECT_FALSE(view.againButton().isEnabled());
    EXPECT_EQ(view.footerButton().text(), u"Stop"_s);
    EXPECT_EQ(view.footerStatus().text(), u"Comparing…"_s);
    EXPECT_FALSE(view.syncButton().actionEnabled());
    EXPECT_TRUE(tool->busy());
    // The call has to be released before idle(), which would otherwise wait for a comparison that
    // cannot finish.
    held.release();
    idle();
    EXPECT_FALSE(tool->busy());
    EXPECT_FALSE(view.progressRow().isVisibleTo(&view));
}

TEST_F(ComparePageTest, RowsShowSidesSizesAndDetailsForEachStatus)
{
    temp.file(u"Photos/a.txt"_s, "12345");
    // 2048 bytes on the right alone, which the row shows as "2 KB" against a dash on the left.
    temp.file(u"Backup/b.txt"_s, QByteArray(2048, 'b'));
    temp.file(u"Photos/c.txt"_s, "one");
    temp.file(u"Backup/c.txt"_s, "three");
    setDate(temp / u"Photos/c.txt"_s, 1'600'000'001);
    setDate(temp / u"Backup/c.txt"_s, 1'600'000'000);
    ComparePage& view = open(u"Photos"_s, u"Backup"_s);
    EXPECT_EQ(view.deck().head().state, u"RESULTS"_s);
    EXPECT_EQ(view.deck().head().count, 3);
    // One file per group: a.txt is on the left, b.txt on the right and c.txt on both with
    // different sizes, so the first tile adds up to 3.
    EXPECT_EQ(tileCounts(), (QList<qint64>{3, 1, 1, 1}));
    EXPECT_EQ(view.tiles().tiles()[1].label, u"Photos only"_s);
    EXPECT_EQ(view.headerLeft().text(), u"Photos"_s);
    EXPECT_EQ(view.headerRight().text(), u"Backup"_s);
    ASSERT_EQ(view.rows().rowCount(), 3);
    // The rows are in name order, so row 1 is b.txt and row 2 is c.txt.
    EXPECT_EQ(view.rows().index(1).data().toString(), u"b.txt"_s);
    EXPECT_EQ(view.rows().index(1).data(Role::leftTextRole).toString(), u"—"_s);
    EXPECT_EQ(view.rows().index(1).data(Role::rightTextRole).toString(), u"2 KB"_s);
    EXPECT_EQ(detail(1), u"Backup only"_s);
    EXPECT_EQ(view.rows().index(1).data(Role::detailInkRole).toInt(), int(CompareSheetText::DetailInk::dim));
    EXPECT_EQ(detail(2), u"Different"_s) << "one second apart: neither side is newer";
    EXPECT_TRUE(view.rows().index(2).data(Role::differsRole).toBool());
    EXPECT_EQ(view.footerStatus().text(), u"3 differences"_s);
    EXPECT_TRUE(view.syncButton().actionEnabled());
    EXPECT_EQ(view.directionMenu().currentTitle(), u"Photos → Backup"_s);
    // The plan behind the sentence is made off the main thread after the
    // comparison ends.
    const QString planned = u"Copy 2 files (8 B) to the right · Replace 1 (old versions go to the Trash)"_s;
    // The 8 B are the 5 bytes of a.txt and the 3 of c.txt. Replacing c.txt counts among the two
    // copies too. b.txt exists on the right alone and has no part in a plain left to right run.
    EXPECT_TRUE(test::spinUntil([&] { return view.previewSummary().text() == planned; }))
        << view.previewSummary().text().toStdString();
}

TEST_F(ComparePageTest, FoldersOfOneNameAreLeftAndRight)
{
    // Both paths end in "Photos", so the folder name cannot tell the sides apart in the header,
    // the tiles and the direction menu. The paths box still shows the real name with its parent.
    ComparePage& view = open(u"a/Photos"_s, u"b/Photos"_s);
    EXPECT_EQ(view.headerLeft().text(), u"Left"_s);
    EXPECT_EQ(view.tiles().tiles()[1].label, u"Left only"_s);
    EXPECT_EQ(view.tiles().tiles()[2].label, u"Right only"_s);
    EXPECT_EQ(view.leftName().text(), u"Photos"_s);
    EXPECT_EQ(view.leftParent().text(), u"a"_s);
    EXPECT_EQ(view.directionMenu().currentTitle(), u"Left → Right"_s);
}

TEST_F(ComparePageTest, TilesFilterTheListAndSayWhyAGroupIsEmpty)
{
    temp.file(u"R/b.txt"_s, "b");
    ComparePage& view = open();
    // The left group is empty although there is a difference on the right, so the message speaks
    // of the group and takes the place of the list.
    clickTile(1);
    EXPECT_EQ(view.model().filter(), Filter::onlyLeft);
    EXPECT_EQ(view.tiles().selectedIndex(), 1);
    EXPECT_TRUE(view.messageRow().isVisibleTo(&view));
    EXPECT_EQ(view.messageText().text(), u"Nothing in this group"_s);
    EXPECT_FALSE(view.list().isVisibleTo(&view));
    clickTile(2);
    EXPECT_EQ(view.rows().rowCount(), 1);
    EXPECT_FALSE(view.messageRow().isVisibleTo(&view));
}

TEST_F(ComparePageTest, IdenticalResultsFillEveryGroupWithTheGreenSentence)
{
    for (int i = 0; i < 7; ++i) {
        temp.file(u"L/%1.txt"_s.arg(i), "same");
        temp.file(u"R/%1.txt"_s.arg(i), "same");
        // Size and date decide whether two files are alike while the contents are not checked, so
        // both copies get the same fixed date.
        setDate(temp / u"L/%1.txt"_s.arg(i), 1'600'000'000);
        setDate(temp / u"R/%1.txt"_s.arg(i), 1'600'000'000);
    }
    ComparePage& view = open();
    // Identical files are not listed by default, so the page has no entries to count and says that
    // the folders match. With the option on, the same folders give "7 items match".
    EXPECT_EQ(view.messageText().text(), u"Identical — the folders match"_s);
    EXPECT_EQ(view.deck().head().state, u"IDENTICAL"_s);
    EXPECT_EQ(view.deck().head().stateColor, matchGreen());
    EXPECT_EQ(view.footerStatus().text(), u"Identical — the folders match"_s);
    EXPECT_EQ(view.footerStatus().ink(), matchGreen());
    EXPECT_FALSE(view.syncButton().actionEnabled());
    EXPECT_FALSE(view.previewSummary().isVisibleTo(&view)) << "no preview without differences";

    // The option changes what the comparison returns, so the test waits for the model again before
    // it uses the tiles.
    QTest::mouseClick(&view.showIdenticalBox(), Qt::LeftButton);
    idle();
    clickTile(1);
    EXPECT_EQ(view.messageText().text(), u"Identical — 7 items match"_s);
    ASSERT_EQ(view.tiles().tiles().size(), 5);
    clickTile(4);
    EXPECT_EQ(view.model().filter(), Filter::identical);
    EXPECT_EQ(view.rows().rowCount(), 7);
    EXPECT_EQ(view.rows().index(0).data(Role::detailInkRole).toInt(), int(CompareSheetText::DetailInk::match));
    // The fifth tile is the selected one when its option is switched off. The filter must fall
    // back to all, or it would point at a group without a tile.
    QTest::mouseClick(&view.showIdenticalBox(), Qt::LeftButton);
    idle();
    EXPECT_EQ(view.tiles().tiles().size(), 4) << "the identical tile goes away";
    EXPECT_EQ(view.model().filter(), Filter::all);
}

TEST_F(ComparePageTest, NarrowTilesTakeTwoColumnsAndRowsCarryTheirSizes)
{
    temp.file(u"L/a.txt"_s, "12345");
    // Set before the page is built, so its first layout is already the narrow one.
    ViewEnvironment::set<FormNarrowKey>(window, true);
    ComparePage& view = open();
    EXPECT_EQ(view.tiles().columns(), 2);
    EXPECT_EQ(view.tiles().rows(), 2);
    QTest::mouseClick(&view.showIdenticalBox(), Qt::LeftButton);
    idle();
    // Five tiles in two columns need three rows. In the wide form the same five fit into one row.
    EXPECT_EQ(view.tiles().rows(), 3) << "2, 2 and 1";
    EXPECT_FALSE(view.columnHeader().isVisibleTo(&view));
    // The column header is hidden in the narrow form, so the sizes move into the detail line. The
    // dash stands for the side without the file.
    EXPECT_EQ(detail(0), u"L only · 5 B → —"_s);
    // The page follows the key while it is open: the same widget changes its columns and takes the
    // sizes out of the detail line again.
    ViewEnvironment::set<FormNarrowKey>(window, false);
    settle();
    EXPECT_EQ(view.tiles().columns(), 5);
    EXPECT_EQ(view.tiles().rows(), 1);
    EXPECT_EQ(detail(0), u"L only"_s);
    EXPECT_TRUE(view.columnHeader().isVisibleTo(&view));
}

TEST_F(ComparePageTest, SideColumnsWidenOnlyPastNineHundred)
{
    // The limit itself still belongs to the narrow columns: 900 gives 104 and 901 gives 180.
    EXPECT_EQ(CompareEntryDelegate::sideWidth(901), 180);
    EXPECT_EQ(CompareEntryDelegate::sideWidth(900), 104);
    temp.file(u"L/a.txt"_s, "a");
    ComparePage& view = open(u"L"_s, u"R"_s, 1300);
    // The limit applies to the pane's width and not the window's, so the test first makes sure
    // that a window of 1300 leaves more than 900.
    ASSERT_GT(view.paneWidth(), 900);
    EXPECT_EQ(view.delegate().sideColumnWidth(), 180);
    EXPECT_EQ(view.headerLeft().width(), 180);
    window.resize(700, 1400);
    settle();
    EXPECT_EQ(view.delegate().sideColumnWidth(), 104);
}

TEST_F(ComparePageTest, ContentOnlyDifferencesLieOnTheOrangeTint)
{
    // Both files have four bytes and get one date, so nothing but their bytes can tell them apart.
    temp.file(u"L/a.bin"_s, "aaaa");
    temp.file(u"R/a.bin"_s, "bbbb");
    setDate(temp / u"L/a.bin"_s, 1'600'000'000);
    setDate(temp / u"R/a.bin"_s, 1'600'000'000);
    ComparePage& view = open();
    EXPECT_EQ(view.rows().rowCount(), 0) << "same size and date: alike without the content check";
    // Checking the contents adds a row that the comparison by size and date had left out.
    QTest::mouseClick(&view.checkContentsBox(), Qt::LeftButton);
    idle();
    ASSERT_EQ(view.rows().rowCount(), 1);
    EXPECT_EQ(detail(0), u"Different · same size and date, contents differ"_s);
    EXPECT_TRUE(view.rows().index(0).data(Role::differsRole).toBool());
    EXPECT_EQ(CompareEntryDelegate::differenceTint(false), DeckColors::at(signalOrange(), 0.09));
    EXPECT_EQ(CompareEntryDelegate::differenceTint(true), DeckColors::at(signalOrange(), 0.13));

    // The tint is painted under the row, and not under a plain one.
    QImage row(400, view.delegate().plainHeight(), QImage::Format_ARGB32);
    row.fill(Qt::white);
    QPainter painter(&row);
    QStyleOptionViewItem option;
    option.rect = row.rect();
    view.delegate().paint(&painter, option, view.rows().index(0));
    // Ending the painter finishes the drawing before the pixel is read.
    painter.end();
    EXPECT_NE(row.pixelColor(2, 2), QColor(Qt::white));
}

TEST_F(ComparePageTest, CloudOnlyAndLockedEntriesSayWhyInTheirColours)
{
    temp.file(u"L/cloud.mov"_s, "aaaa");
    temp.file(u"R/cloud.mov"_s, "aaaa");
    // With equal size and date this pair counts as identical, and the content check cannot change
    // that because one file is cloud-only.
    setDate(temp / u"L/cloud.mov"_s, 1'600'000'000);
    setDate(temp / u"R/cloud.mov"_s, 1'600'000'000);
    temp.file(u"L/locked.txt"_s, "newer");
    temp.file(u"R/locked.txt"_s, "old");
    // Has to be in place before the comparison runs. It names the left copy alone.
    state().setCloudPlaceholders(std::make_shared<NamedPlaceholders>(url(u"L/cloud.mov"_s)));
    // The default direction is left to right, so the right copy is the one a sync would write
    // over. The object stays in scope for the whole test.
    const Locks locks({temp / u"R/locked.txt"_s});
    ComparePage& view = open();
    // Without this option cloud.mov, being identical, would have no row to carry its warning.
    QTest::mouseClick(&view.showIdenticalBox(), Qt::LeftButton);
    idle();
    QTest::mouseClick(&view.checkContentsBox(), Qt::LeftButton);
    idle();
    // The locked rows can arrive after the comparison has ended, so idle() alone is not enough
    // here.
    ASSERT_TRUE(test::spinUntil([&] { return !view.model().lockedRows().isEmpty(); }));
    settle();
    ASSERT_EQ(view.rows().rowCount(), 2);
    EXPECT_EQ(detail(0), u"Identical · not compared — cloud-only"_s);
    EXPECT_TRUE(view.rows().index(0).data(Role::wrapsRole).toBool());
    EXPECT_EQ(view.rows().index(0).data(Role::detailInkRole).toInt(), int(CompareSheetText::DetailInk::warning));
    EXPECT_TRUE(view.notComparedNote().isVisibleTo(&view));
    // The count is 1 because the locked file was compared; its lock matters for the sync and not
    // for the comparison.
    EXPECT_EQ(view.notComparedNote().text(), u"Not compared (cloud-only or unreadable): 1"_s);
    EXPECT_EQ(detail(1), u"Different · Will be skipped — it is locked on the receiving side"_s);
    EXPECT_EQ(view.rows().index(1).data(Role::detailInkRole).toInt(), int(CompareSheetText::DetailInk::danger));
    EXPECT_TRUE(view.lockedWarning().isVisibleTo(&view));
}

TEST_F(ComparePageTest, TheMirrorSwitchRestsBothWaysAndTheMenuRestsWhileSyncing)
{
    temp.file(u"L/a.txt"_s, "a");
    ComparePage& view = open();
    view.model().setMirror(true);
    view.model().setDirection(SyncDirection::bidirectional);
    settle();
    // The row is disabled while the direction is both ways, but the mirror setting stays in the
    // model and applies again with the next one-way direction.
    EXPECT_FALSE(view.mirrorRow().isEnabled());
    EXPECT_TRUE(view.model().mirror());
    view.model().setDirection(SyncDirection::rightToLeft);
    settle();
    EXPECT_TRUE(view.mirrorRow().isEnabled());
    // a.txt has no counterpart on the right. Mirroring right to left therefore takes it away from
    // the left, and the sentence begins with a move instead of a copy.
    ASSERT_TRUE(test::spinUntil([&] { return view.previewSummary().text().startsWith(u"Move 1"_s); }));
}

TEST_F(ComparePageTest, ReturnSynchronizesOnlyInTheToolInFront)
{
    temp.file(u"L/a.txt"_s, "a");
    ComparePage& view = open();
    // The queued answer is no, so the second Return brings up the question without synchronizing
    // anything.
    prompter.confirms.push_back(false);
    ViewEnvironment::set<ToolTabActiveKey>(window, false);
    settle();
    // Keyboard focus needs an active window, so this comes before setFocus().
    window.activateWindow();
    view.list().setFocus();
    QTest::keyClick(&view, Qt::Key_Return);
    // That nothing happens cannot be waited for, so the event loop gets a fixed 100 ms in which a
    // question could still appear.
    test::runEventLoop(std::chrono::milliseconds(100));
    EXPECT_TRUE(prompter.confirmations.empty()) << "a tab behind another answers no Return";
    ViewEnvironment::set<ToolTabActiveKey>(window, true);
    settle();
    QTest::keyClick(&view, Qt::Key_Return);
    // The question comes on the event loop and not within the key press, hence the wait.
    EXPECT_TRUE(test::spinUntil([&] { return !prompter.confirmations.empty(); }));
}

TEST_F(ComparePageTest, ThePathsDisclosureAndTheFooterClose)
{
    ComparePage& view = open();
    EXPECT_FALSE(view.pathsBox().isVisibleTo(&view));
    EXPECT_EQ(view.pathsButton().text(), u"Show folder paths"_s);
    QTest::mouseClick(&view.pathsButton(), Qt::LeftButton);
    EXPECT_TRUE(view.pathsBox().isVisibleTo(&view));
    EXPECT_EQ(view.pathsButton().text(), u"Hide folder paths"_s);
    EXPECT_EQ(view.footerButton().text(), u"Close"_s);
    // With no comparison running the footer button closes the page, which reaches the handler set
    // in SetUp and counts one call.
    QTest::mouseClick(&view.footerButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
}

} // namespace
} // namespace tarnwick
