/*
 * Drives the size map's view in a shown window with mouse and key events and checks what the
 * canvas, list, labels, menus and panes do in answer. The fixture opens the view either on real
 * folders or with a scan that waits at a gate and then returns a tree built by hand. Helpers find
 * tiles and rows by an item's path, so the tests need no fixed coordinates. Other tests put the
 * view inside its pane or tool tab host to check how it and the file panes move each other.
 * Actions that finish later are awaited through the model, the file system or the list of posted
 * notices.
 */
#include "ui/sizemap/SizeMapView.h"

#include "core/files/FileFormatting.h"
#include "core/journal/OperationJournal.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "ui/PaneFixture.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/Mono.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/panes/PaneToolView.h"
#include "ui/sizemap/SizeMapCanvas.h"
#include "ui/sizemap/SizeMapList.h"
#include "ui/sizemap/SizeMapListDelegate.h"
#include "ui/sizemap/SizeMapListModel.h"
#include "ui/strips/StripButton.h"
#include "ui/tools/ToolHero.h"
#include "ui/tools/ToolLauncher.h"
#include "ui/tools/ToolTabView.h"

#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/PaintRegions.h"
#include "support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Holds a scan on its pool thread until the test opens it.
class Gate {
public:
    void wait()
    {
        std::unique_lock guard(lock_);
        // The condition is tested before sleeping, so a scan that arrives after open() passes
        // straight through.
        opened_.wait(guard, [this] { return open_; });
    }
    void open()
    {
        {
            // Changed under the lock so that a waiter between its test and its sleep cannot miss
            // the notification.
            std::lock_guard guard(lock_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Builds the node of a single file without touching the disk, which lets a test use sizes such as
// 3.2 GB.
std::shared_ptr<SizeNode> leaf(const QUrl& url, qint64 size)
{
    auto node = std::make_shared<SizeNode>();
    node->url = url;
    node->name = SizeNode::nameOf(url);
    node->size = size;
    node->files = 1;
    return node;
}

// A size map over real folders in a shown window, with the state's notices
// kept as they are posted, a scripted prompter and the home folder written
// "~" at the temporary folder.
class SizeMapViewTest : public test::PaneWidgetTest {
protected:
    // Connects the state to the fixture's own journal and prompter before a view exists, then
    // gives the window the layout that open() adds to.
    void SetUp() override
    {
        // Sizes in the expected texts are written the English way whatever the machine's locale.
        // TearDown sets the C locale again.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        state().setJournal(journal);
        state().setPrompter(&prompter);
        QObject::connect(&state(), &AppState::noticeChanged, [this] {
            // The state holds one notice at a time, and the signal may also come when it is
            // cleared. Copying each into the list keeps the earlier ones for the tests.
            if (const std::optional<AppNotice>& notice = state().notice())
                notices.append(*notice);
        });
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
    }
    // The order counts: gates first, then the view, then the wait. A scan still held at a gate
    // would keep the pool from ever becoming idle.
    void TearDown() override
    {
        for (const auto& each : gates)
            each->open();
        delete view;
        view = nullptr;
        // Events are processed between the waits, so deliveries that finished scans have queued
        // are taken off as well.
        while (!workPool().waitForDone(50))
            QCoreApplication::processEvents();
        QLocale::setDefault(QLocale::c());
    }

    // Names no scan function, so the map reads the real folders. The temporary folder as home
    // makes status paths start with "~".
    SizeMapModel::Setup setup() const { return {.home = fileURL(temp.path())}; }
    // A setup whose scans wait for the gate and then find `tree`.
    SizeMapModel::Setup held(std::shared_ptr<SizeNode> tree)
    {
        SizeMapModel::Setup held = setup();
        auto gate = std::make_shared<Gate>();
        // The fixture keeps the gate too, so release() and TearDown can open it while the scan
        // function holds its own reference.
        gates.push_back(gate);
        held.scan = [gate, tree](const QUrl&, const SizeScanner::Update&, const SizeScanner::Activity&,
                                 const SizeScanner::IsCancelled&) {
            // Pays no attention to cancellation: the scan returns its tree as soon as the gate
            // opens, even if it has been stopped.
            gate->wait();
            return tree;
        };
        return held;
    }

    // Creates the view, puts it into the window and shows it, which also starts the scan. It
    // overwrites the pointer to the view, so a test that opens a second one deletes the first
    // beforehand.
    SizeMapView& open(const QString& folder, std::optional<PaneSide> source, bool inTab,
                      std::optional<SizeMapModel::Setup> given = std::nullopt)
    {
        view = new SizeMapView(state(), url(folder), state().pane(PaneSide::left), source, inTab,
                               [this] { ++closed; }, given ? std::move(*given) : setup());
        window.layout()->addWidget(view);
        showWindow(1000, 700);
        return *view;
    }
    // Opens the map on real folders and comes back once the scan has ended and the widgets have
    // caught up.
    SizeMapView& scanned(const QString& folder, std::optional<PaneSide> source = std::nullopt, bool inTab = false)
    {
        SizeMapView& shown = open(folder, source, inTab);
        EXPECT_TRUE(test::spinUntil([&] { return !shown.model().scanning(); }));
        settle();
        return shown;
    }

    // P: a folder A with a folder inner (600 KB) and a file x.bin (300 KB),
    // a file b.bin (400 KB) and an empty file.
    void makeTree()
    {
        temp.file("P/A/inner/deep.bin", QByteArray(600'000, 'd'));
        temp.file("P/A/x.bin", QByteArray(300'000, 'x'));
        temp.file("P/b.bin", QByteArray(400'000, 'b'));
        temp.file("P/zero.txt", QByteArray());
    }

    std::optional<SizeTile> tileOf(const QString& id) const
    {
        // Asks for the tiles at the canvas's present size, so the rectangles match what is on the
        // screen.
        for (const SizeTile& tile : view->model().tiles(view->canvas().width(), view->canvas().height())) {
            if (tile.id == id)
                return tile;
        }
        return std::nullopt;
    }
    // A point inside the tile of the item (the title strip of a folder
    // tile with inner tiles).
    QPoint pointOn(const QString& id) const
    {
        const std::optional<SizeTile> tile = tileOf(id);
        EXPECT_TRUE(tile) << id.toStdString();
        if (!tile)
            return {};
        // The centre of such a folder lies under one of its inner tiles. Half way down the title
        // strip the folder itself is hit.
        if (tile->hasInner)
            return QPointF(tile->rect.center().x(), tile->rect.top() + tile->header / 2).toPoint();
        return tile->rect.center().toPoint();
    }
    QString path(const QString& relative) const { return localPath(url(relative)); }
    // As the window system sends one: a click, then the second press as a
    // double-click.
    static void doubleClick(QWidget* widget, QPoint at)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    }
    // Moves the pointer over the item as a user would, so the hover goes through the canvas and
    // not straight into the model.
    void hover(const QString& id) { QTest::mouseMove(&view->canvas(), pointOn(id)); }
    void click(const QString& id) { QTest::mouseClick(&view->canvas(), Qt::LeftButton, {}, pointOn(id)); }

    // Gives -1 for an item without a row, so callers check the result before they use it as a row.
    int listRow(const QString& relative) const { return view->list().rows().rowOf(path(relative)); }
    QPoint rowPoint(int row) const
    {
        SizeMapList& list = view->list();
        return list.visualRect(list.rows().index(row)).center();
    }

    QList<std::shared_ptr<MenuEntry>> menuFor(const QString& id)
    {
        // tileMenu() is given a canvas size but no item, so the pointer has to be on the tile
        // before the menu is filled.
        hover(id);
        auto menu = std::make_shared<MenuModel>();
        view->tileMenu(*menu, view->canvas().width(), view->canvas().height());
        return menu->entries();
    }
    // A separator shows up as an empty string, which is how the expected lists below write it.
    static QStringList titles(const QList<std::shared_ptr<MenuEntry>>& entries)
    {
        QStringList out;
        for (const auto& entry : entries)
            out.append(entry->title);
        return out;
    }
    static void choose(const QList<std::shared_ptr<MenuEntry>>& entries, const QString& title)
    {
        for (const auto& entry : entries) {
            if (entry->title == title) {
                // The first call fetches the entry's action and the second runs it.
                entry->action()();
                return;
            }
        }
        // Reports the missing entry but does not end the test, so the checks after the call still
        // run.
        ADD_FAILURE() << "no entry " << title.toStdString();
    }
    bool waitForNotices(qsizetype count)
    {
        // Waits for at least this many. A test that must rule out further notices compares the
        // size of the list itself.
        return test::spinUntil([&] { return notices.size() >= count; });
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        // The canvas handles the keys, and a click on the list or on a button may have taken the
        // focus from it.
        view->canvas().setFocus();
        QTest::keyClick(&view->canvas(), Qt::Key(key), modifiers);
    }

    // Opens the gate of the last held scan.
    void release() { gates.back()->open(); }

    // One gate for each held setup, in the order they were made. release() opens the last one.
    std::vector<std::shared_ptr<Gate>> gates;
    OperationJournal journal{temp / "journal.json"};
    test::ScriptedPrompter prompter;
    QList<AppNotice> notices;
    // Deleted in TearDown. A test whose map belongs to a host widget sets this back to null, or
    // the map would be deleted twice.
    SizeMapView* view = nullptr;
    int closed = 0;
};

TEST_F(SizeMapViewTest, ThePaneBarShowsTheTrailTheSizeAndClosesByButtonAndEscape)
{
    makeTree();
    SizeMapView& shown = scanned(u"P"_s);
    const std::shared_ptr<SizeNode> root = shown.model().root();
    ASSERT_TRUE(root);
    // The four files are deep.bin, x.bin, b.bin and the empty zero.txt, which counts although it
    // adds no bytes.
    EXPECT_EQ(shown.summaryLabel().text(), formatBytes(root->size) + u" · 4 files"_s);
    EXPECT_FALSE(shown.stopButton().isVisible()) << "Stop only while scanning";
    EXPECT_TRUE(shown.rescanButton().isEnabled());
    EXPECT_EQ(shown.hero(), nullptr);
    const auto trailTexts = [&] {
        QStringList texts;
        // The labels are looked up anew at each call, because the trail changes with the zoom.
        for (ThemeText* label : shown.breadcrumb()->findChildren<ThemeText*>())
            texts.append(label->text());
        return texts;
    };
    EXPECT_EQ(trailTexts(), QStringList{u"P"_s});

    click(path(u"P/A"_s));
    EXPECT_EQ(shown.model().zoomURL(), url(u"P/A"_s));
    EXPECT_EQ(shown.model().hovered(), std::nullopt) << "a zoom clears the hover";
    settle();
    EXPECT_EQ(trailTexts(), (QStringList{u"P"_s, u"A"_s}));
    // Both figures follow the zoom: A holds x.bin and, one level down, deep.bin.
    EXPECT_EQ(shown.summaryLabel().text(), formatBytes(shown.model().currentNode()->size) + u" · 2 files"_s);
    EXPECT_EQ(shown.statusLabel().text(), u"~/P/A"_s);

    // The first entry zooms back out; the last one is no link.
    ThemeText* link = shown.breadcrumb()->findChildren<ThemeText*>().front();
    EXPECT_EQ(link->toolTip(), u"Zoom out to P"_s);
    QTest::mouseClick(link, Qt::LeftButton);
    settle();
    EXPECT_EQ(shown.model().zoomURL(), url(u"P"_s));

    QTest::mouseClick(shown.closeButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(shown.closeButton()->toolTip(), u"Back to the files (Esc)"_s);
    key(Qt::Key_Escape);
    // The close callback of this test only counts, so the view is still there to take Escape after
    // the button was used.
    EXPECT_EQ(closed, 2);
}

TEST_F(SizeMapViewTest, WhileScanningStopShowsRescanWaitsAndTheToolTabSaysScanning)
{
    auto tree = SizeNode::folder(url(u"M"_s), 100, 1, {leaf(url(u"M/a.bin"_s), 100)});
    for (const bool inTab : {false, true}) {
        SCOPED_TRACE(inTab);
        // Null on the first pass, where deleting does nothing. On the second it removes the pane
        // map, whose scan has ended by then.
        delete view;
        SizeMapView& shown = open(u"M"_s, std::nullopt, inTab, held(tree));
        ASSERT_TRUE(shown.model().scanning()) << "a map without a tree scans when shown";
        EXPECT_TRUE(shown.stopButton().isVisible());
        EXPECT_FALSE(shown.rescanButton().isEnabled());
        EXPECT_EQ(shown.canvas().emptyText(), u"Scanning…"_s);
        EXPECT_EQ(shown.statusLabel().text(), u" "_s) << "no tree: a blank";
        if (inTab) {
            EXPECT_EQ(shown.hero()->stateLabel().text(), u"SCANNING"_s);
            EXPECT_EQ(shown.hero()->stateColor(), signalOrange());
            EXPECT_EQ(shown.hero()->eyebrowLabel().text(), u"SIZE MAP / M"_s);
            // A tool tab has the hero instead of the pane bar, so there is neither a trail nor a
            // close button.
            EXPECT_EQ(shown.breadcrumb(), nullptr);
            EXPECT_EQ(shown.closeButton(), nullptr);
        }
        release();
        ASSERT_TRUE(test::spinUntil([&] { return !shown.model().scanning(); }));
        settle();
        EXPECT_FALSE(shown.stopButton().isVisible());
        EXPECT_TRUE(shown.rescanButton().isEnabled());
        EXPECT_EQ(shown.canvas().emptyText(), QString());
        if (inTab) {
            EXPECT_EQ(shown.hero()->stateLabel().text(), u"READY"_s);
            EXPECT_EQ(shown.hero()->stateColor(), Theme::textDim().resolve());
        }
    }
    // Stop keeps the map; Rescan starts again.
    SizeMapView& shown = *view;
    // The gate of this setup is open, so the scan may finish at once on its thread. Its tree needs
    // the event loop to reach the model, and that does not run here, so the scanning state can be
    // read reliably.
    shown.rescanButton().click();
    EXPECT_TRUE(shown.model().scanning());
    EXPECT_EQ(shown.canvas().emptyText(), u"Scanning…"_s);
    shown.stopButton().click();
    EXPECT_FALSE(shown.model().scanning());
    // The rescan dropped the old tree, and Stop came before a new one was delivered. The canvas
    // therefore has nothing to keep and says so.
    EXPECT_EQ(shown.canvas().emptyText(), u"Nothing to show here"_s);
}

TEST_F(SizeMapViewTest, FoldersLeftUncountedAreNotedOnceTheScanEnds)
{
    const auto tree = SizeNode::folder(url(u"M"_s), 100, 1, {leaf(url(u"M/a.bin"_s), 100)});
    for (const bool inTab : {false, true}) {
        SCOPED_TRACE(inTab);
        delete view;
        SizeMapModel::Setup skipping = setup();
        skipping.scan = [tree](const QUrl&, const SizeScanner::Update&, const SizeScanner::Activity& activity,
                               const SizeScanner::IsCancelled&) {
            // A report without a folder that still carries a count of two skipped ones. The note
            // must appear from the count alone.
            activity(std::nullopt, 2);
            return tree;
        };
        SizeMapView& shown = open(u"M"_s, std::nullopt, inTab, skipping);
        ASSERT_TRUE(test::spinUntil([&] { return !shown.model().scanning(); }));
        settle();
        EXPECT_TRUE(shown.skippedLabel().isVisible());
        EXPECT_EQ(shown.skippedLabel().text(), u"2 folders not counted: online-only or on another disk"_s);
        EXPECT_EQ(shown.skippedLabel().toolTip(), shown.skippedLabel().text());
        // The skipped note takes the place of the scan text once the scan is over.
        EXPECT_FALSE(shown.scanLabel().isVisible());
    }
}

TEST_F(SizeMapViewTest, AStalledScanIsSpelledOutUnderTheToolTabsStatusRowButStaysOneLineInAPane)
{
    const auto tree = SizeNode::folder(url(u"M"_s), 100, 1, {leaf(url(u"M/a.bin"_s), 100)});
    for (const bool inTab : {false, true}) {
        SCOPED_TRACE(inTab);
        delete view;
        auto clock = std::make_shared<test::ManualClock>();
        SizeMapModel::Setup stalling = held(tree);
        stalling.clock = clock;
        // Copied before the member is replaced below. The new function calls this copy to wait at
        // the gate, so the report comes first and the silence after it.
        const SizeMapModel::Scan waiting = stalling.scan;
        const QUrl slow = url(u"M/slow"_s);
        stalling.scan = [waiting, slow](const QUrl& root, const SizeScanner::Update& update,
                                        const SizeScanner::Activity& activity,
                                        const SizeScanner::IsCancelled& isCancelled) {
            activity(slow, 0);
            return waiting(root, update, activity, isCancelled);
        };
        SizeMapView& shown = open(u"M"_s, std::nullopt, inTab, stalling);
        // The folder's name in the text shows that the report has arrived. Moving the clock
        // earlier would leave the silence without a start.
        ASSERT_TRUE(test::spinUntil([&] { return shown.model().filesText().contains(u"slow"_s); }));
        // 25 seconds are past the 20 that the stall message speaks of.
        clock->advance(std::chrono::seconds(25));
        // Asks for the check directly, so the test does not wait for a real timer to fire.
        shown.model().refreshStatus();
        settle();
        ASSERT_TRUE(shown.model().stalled());
        if (inTab) {
            EXPECT_TRUE(shown.stallLabel()->isVisible());
            EXPECT_EQ(shown.stallLabel()->text(), shown.model().filesText());
            EXPECT_FALSE(shown.scanLabel().isVisible()) << "the one-line text gives way to the full one";
        } else {
            EXPECT_EQ(shown.stallLabel(), nullptr);
            EXPECT_TRUE(shown.scanLabel().isVisible());
            EXPECT_EQ(shown.scanLabel().text(), shown.model().filesText());
        }
        // Lets this pass's scan end; the next pass makes a setup with a gate of its own.
        release();
    }
}

TEST_F(SizeMapViewTest, TheCanvasRedrawsMarksWithoutTracesAndATreeChangeRedrawsTheTiles)
{
    makeTree();
    SizeMapView& shown = scanned(u"P"_s);
    SizeMapCanvas& canvas = shown.canvas();
    // The picture without marks, to which later ones are compared pixel by pixel. Each grab draws
    // the canvas anew.
    const QImage plain = canvas.grab().toImage();
    const QRect b = tileOf(path(u"P/b.bin"_s))->rect.toRect();
    const QRect inner = tileOf(path(u"P/A/inner"_s))->rect.toRect();

    shown.model().setHovered(path(u"P/A"_s));
    const QImage hoveredFolder = canvas.grab().toImage();
    EXPECT_NE(hoveredFolder, plain) << "the hover ring shows";
    // The hovered folder lies under its inner tiles, so the area of "inner" must not change at all
    // while the ring is drawn round A.
    EXPECT_EQ(hoveredFolder.copy(inner), plain.copy(inner)) << "inner tiles stay on top of their folder's";
    shown.model().setSelected(url(u"P/b.bin"_s));
    // The hover is taken away first, so the difference found in b.bin's area comes from the
    // selection alone.
    shown.model().setHovered(std::nullopt);
    const QImage selected = canvas.grab().toImage();
    EXPECT_NE(selected.copy(b), plain.copy(b)) << "the selection stroke shows";
    shown.model().setSelected(std::nullopt);
    EXPECT_EQ(canvas.grab().toImage(), plain) << "no mark leaves a trace";

    shown.model().remove(url(u"P/b.bin"_s));
    EXPECT_NE(canvas.grab().toImage(), plain) << "a removal redraws the tiles";
}

TEST_F(SizeMapViewTest, AMovedMarkRepaintsTheTilesItLeftAndReachedOnlyAndLeavesNoTraceOnTheScreen)
{
    makeTree();
    SizeMapView& shown = scanned(u"P"_s);
    SizeMapCanvas& canvas = shown.canvas();
    // What the window shows, as the screen has it, not drawn anew.
    const auto onScreen = [&] {
        // Reads the pixels the window already shows. A grab() of the canvas would draw everything
        // again and so hide leftovers of a partial repaint.
        const QPoint at = canvas.mapTo(&window, QPoint());
        return canvas.screen()->grabWindow(window.winId(), at.x(), at.y(), canvas.width(), canvas.height()).toImage();
    };
    const QImage plain = onScreen();
    const QRect b = tileOf(path(u"P/b.bin"_s))->rect.toAlignedRect();
    const QRect x = tileOf(path(u"P/A/x.bin"_s))->rect.toAlignedRect();
    const QRect inner = tileOf(path(u"P/A/inner"_s))->rect.toAlignedRect();
    // Collects the region of each paint of the canvas. The list is cleared before a mark moves, so
    // what it then holds belongs to that move.
    test::PaintRegions painted(canvas);

    shown.model().setHovered(path(u"P/b.bin"_s));
    ASSERT_TRUE(test::spinUntil([&] { return !painted.regions.isEmpty(); }));
    // The tile's rectangle is drawn in by a point on each side, so rounding at its edges does not
    // decide the test.
    EXPECT_TRUE(painted.regions.last().contains(b.adjusted(1, 1, -1, -1)));
    // Drawn in by two points, because a neighbour's mark may touch the edge of this tile but must
    // not reach its inside.
    EXPECT_FALSE(painted.regions.last().intersects(inner.adjusted(2, 2, -2, -2))) << "a tile far from the mark";
    EXPECT_NE(onScreen(), plain) << "the hover ring shows";

    painted.regions.clear();
    shown.model().setHovered(path(u"P/A/x.bin"_s));
    ASSERT_TRUE(test::spinUntil([&] { return !painted.regions.isEmpty(); }));
    // Moving the hover needs two areas in one paint: the old tile to wipe the ring and the new one
    // to draw it. Leaving out the first would keep the old ring on the screen.
    EXPECT_TRUE(painted.regions.last().contains(b.adjusted(1, 1, -1, -1))) << "the tile the mark left";
    EXPECT_TRUE(painted.regions.last().contains(x.adjusted(1, 1, -1, -1))) << "the tile it reached";
    EXPECT_FALSE(painted.regions.last().intersects(inner.adjusted(2, 2, -2, -2)));

    painted.regions.clear();
    shown.model().setHovered(std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return !painted.regions.isEmpty(); }));
    // Back at the first picture although just parts were repainted, so the repainted areas covered
    // the marks completely.
    EXPECT_EQ(onScreen(), plain) << "no mark leaves a trace where only its tiles were repainted";
}

TEST_F(SizeMapViewTest, ClicksOnInnerTilesZoomTwoLevelsOrSelectAndTheKeysZoomOutToTheRoot)
{
    makeTree();
    SizeMapView& shown = scanned(u"P"_s);
    ASSERT_TRUE(tileOf(path(u"P/A/inner"_s))) << "the folder A shows its items inside";

    click(path(u"P/A/x.bin"_s));
    EXPECT_EQ(shown.model().selected(), url(u"P/A/x.bin"_s));
    EXPECT_EQ(shown.model().zoomURL(), url(u"P"_s)) << "an inner file selects without zooming";
    EXPECT_EQ(shown.lastClicked()->url, url(u"P/A/x.bin"_s));

    // The shown folder is P, and "inner" lies in A. The click goes straight to it without stopping
    // at A.
    click(path(u"P/A/inner"_s));
    EXPECT_EQ(shown.model().zoomURL(), url(u"P/A/inner"_s)) << "two levels at once";

    key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(shown.model().zoomURL(), url(u"P/A"_s));
    // Delete zooms out one level, just as Control and Up do. It does not remove anything here.
    key(Qt::Key_Delete);
    EXPECT_EQ(shown.model().zoomURL(), url(u"P"_s));
    key(Qt::Key_Delete);
    key(Qt::Key_Up, Qt::ControlModifier);
    // At the scanned folder both keys have no effect, and they do not close the map either.
    EXPECT_EQ(shown.model().zoomURL(), url(u"P"_s)) << "nothing above the scanned folder";
    EXPECT_EQ(closed, 0);
}

TEST_F(SizeMapViewTest, TheStatusLineDescribesTheHoveredItemTheGroupedTileOrTheShownFolder)
{
    // One large file beside tiny ones: 0.3 % of 4'000'000 bytes is 12'000, far more than the small
    // files hold, so they end up in one grouped tile.
    temp.file("G/big.mov", QByteArray(4'000'000, 'm'));
    for (const char* name : {"G/t1.txt", "G/t2.txt", "G/t3.txt"})
        temp.file(name, "t");
    temp.file("G/Sub/a.txt", "a");
    temp.file("G/Sub/b.txt", "b");
    SizeMapView& shown = scanned(u"G"_s);
    const std::shared_ptr<SizeNode> root = shown.model().root();
    // The grouped tile's id is a prefix and the folder's path, not the path of an item, so looking
    // it up as an item finds nothing.
    const QString grouped = u"small:"_s + path(u"G"_s);
    ASSERT_TRUE(tileOf(grouped));

    const std::shared_ptr<SizeNode> big = root->find(url(u"G/big.mov"_s));
    hover(path(u"G/big.mov"_s));
    EXPECT_EQ(shown.statusLabel().text(), u"~/G/big.mov — "_s + formatBytes(big->size)) << "one file: no count";
    EXPECT_EQ(shown.list().rows().map().hovered(), path(u"G/big.mov"_s));

    hover(grouped);
    EXPECT_EQ(shown.statusLabel().text(), u"Items smaller than 0.3 % of the area"_s);
    EXPECT_EQ(shown.list().rows().rowOf(grouped), -1) << "the grouped tile has no row";
    EXPECT_TRUE(menuFor(grouped).isEmpty()) << "no menu for the grouped tile";

    // A stale id falls through to the shown folder.
    shown.model().setHovered(path(u"G/gone.txt"_s));
    // The hover names an item the tree does not hold, and the line shows the folder on display
    // instead of an empty text.
    EXPECT_EQ(shown.statusLabel().text(), u"~/G"_s);

    // A folder counts its files, whatever its size.
    const std::shared_ptr<SizeNode> sub = root->find(url(u"G/Sub"_s));
    shown.model().setHovered(path(u"G/Sub"_s));
    // Set through the model, since Sub is too small to have a tile of its own to point at.
    EXPECT_EQ(shown.statusLabel().text(), u"~/G/Sub — "_s + formatBytes(sub->size) + u" · 2 files"_s);
}

TEST_F(SizeMapViewTest, ADoubleClickActsOnTheLastClickedFileEvenOverTheGroupedTile)
{
    temp.file("G/big.mov", QByteArray(4'000'000, 'm'));
    for (const char* name : {"G/t1.txt", "G/t2.txt", "G/t3.txt"})
        temp.file(name, "t");
    // Puts the left pane into another folder first, so its move to G can be told from where it
    // started.
    list(PaneSide::left, u"Start"_s);
    PaneModel& pane = state().pane(PaneSide::left);
    SizeMapView& shown = scanned(u"G"_s);

    click(path(u"G/big.mov"_s));
    // The grouped tile stands for no single item, which makes it the place to see whether the last
    // clicked file is remembered.
    const QPoint grouped = pointOn(u"small:"_s + path(u"G"_s));
    QTest::mouseClick(&shown.canvas(), Qt::LeftButton, {}, grouped);
    EXPECT_EQ(shown.lastClicked()->url, url(u"G/big.mov"_s)) << "a click on no item keeps the last one";
    QTest::mouseDClick(&shown.canvas(), Qt::LeftButton, {}, grouped); // the second press only
    settle();
    EXPECT_EQ(pane.activeTab()->url(), url(u"G"_s));
    // The pane selects big.mov, although the pointer was over the grouped tile for the second
    // press.
    EXPECT_EQ(pane.activeTab()->selection(), QSet<QUrl>{url(u"G/big.mov"_s)});
}

TEST_F(SizeMapViewTest, APaneToolReportsToAnotherSideOnlyAndADoubleClickOnAFolderZoomsOnce)
{
    makeTree();
    list(PaneSide::left, u"Start"_s);
    list(PaneSide::right, u"Other"_s);
    state().setActiveSide(PaneSide::left);
    PaneModel& left = state().pane(PaneSide::left);
    PaneModel& right = state().pane(PaneSide::right);
    PaneToolView tools(state(), left, PaneSide::left, [&] { left.setTool(std::nullopt); });
    // Connects the pane's tool to the view that shows it, so setting a tool on the pane builds the
    // map, and closing the map clears the tool.
    QObject::connect(&left, &PaneModel::toolChanged, &tools, [&] { tools.setTool(left.tool()); });
    window.layout()->addWidget(&tools);

    left.setTool(PaneTool::sizeMap(url(u"P"_s), PaneSide::left));
    ASSERT_NE(tools.sizeMap(), nullptr);
    // A map on its own pane has no other side to report to, so the source is left empty, even
    // though the tool names the left side.
    EXPECT_EQ(tools.sizeMap()->source(), std::nullopt) << "opened on its own pane";
    EXPECT_FALSE(tools.sizeMap()->inTab());
    left.setTool(PaneTool::sizeMap(url(u"P"_s), PaneSide::right));
    ASSERT_NE(tools.sizeMap(), nullptr);
    EXPECT_EQ(tools.sizeMap()->source(), PaneSide::right);

    // Reporting to the right pane: the map stays, the right pane shows the file.
    view = tools.sizeMap();
    showWindow(1000, 700);
    ASSERT_TRUE(test::spinUntil([&] { return !view->model().scanning(); }));
    settle();
    doubleClick(&view->canvas(), pointOn(path(u"P/b.bin"_s)));
    settle();
    EXPECT_EQ(right.activeTab()->url(), url(u"P"_s));
    EXPECT_EQ(right.activeTab()->selection(), QSet<QUrl>{url(u"P/b.bin"_s)});
    // Showing the file also makes the pane it appears in the active one.
    EXPECT_EQ(state().activeSide(), PaneSide::right);
    EXPECT_TRUE(left.tool()) << "the map in the left pane stays";

    // A pane tool neither follows its source pane nor moves it.
    right.activeTab()->navigate(url(u"P/A"_s), true);
    settle();
    EXPECT_EQ(view->model().zoomURL(), url(u"P"_s));
    // The first click already zooms into A, so the second press falls on A's own tiles at the same
    // point. It must act on the folder clicked before and not on whatever lies there now.
    doubleClick(&view->canvas(), pointOn(path(u"P/A"_s)));
    settle();
    EXPECT_EQ(view->model().zoomURL(), url(u"P/A"_s)) << "the second click of a double-click zooms no further";
    EXPECT_EQ(right.activeTab()->url(), url(u"P/A"_s));
    right.activeTab()->navigate(url(u"Other"_s), true);
    settle();
    EXPECT_EQ(view->model().zoomURL(), url(u"P/A"_s));
    EXPECT_EQ(view->model().base(), url(u"P"_s));
    // The local tool view deletes its map at the end of the test, so TearDown must not do it
    // again.
    view = nullptr;
}

TEST_F(SizeMapViewTest, OnItsOwnPaneADoubleClickClosesTheMapAndSelectsTheFile)
{
    makeTree();
    list(PaneSide::left, u"Start"_s);
    // The other side is made active, to show that closing the map does not take the focus over to
    // its pane.
    state().setActiveSide(PaneSide::right);
    PaneModel& left = state().pane(PaneSide::left);
    PaneToolView tools(state(), left, PaneSide::left, [&] { left.setTool(std::nullopt); });
    QObject::connect(&left, &PaneModel::toolChanged, &tools, [&] { tools.setTool(left.tool()); });
    window.layout()->addWidget(&tools);
    left.setTool(PaneTool::sizeMap(url(u"P"_s), PaneSide::left));
    view = tools.sizeMap();
    showWindow(1000, 700);
    ASSERT_TRUE(test::spinUntil([&] { return !view->model().scanning(); }));
    settle();
    const int row = listRow(u"P/b.bin"_s);
    ASSERT_GE(row, 0);
    // Goes through the list this time; rows act like tiles.
    doubleClick(view->list().viewport(), rowPoint(row));
    // The double-click closes the map, and it belongs to the tool view, so the pointer is given up
    // before events run.
    view = nullptr;
    settle();
    EXPECT_FALSE(left.tool()) << "the map closed";
    EXPECT_EQ(left.activeTab()->url(), url(u"P"_s));
    EXPECT_EQ(left.activeTab()->selection(), QSet<QUrl>{url(u"P/b.bin"_s)});
    EXPECT_EQ(state().activeSide(), PaneSide::right) << "the active side stays";
}

TEST_F(SizeMapViewTest, AToolTabFollowsItsSourcePaneBothWaysWithoutALoop)
{
    makeTree();
    temp.file("Q/q.bin", QByteArray(10'000, 'q'));
    TabModel& source = list(PaneSide::left, u"P"_s);
    // Each change of the source pane's folder counts. A zoom that sent the pane back to where it
    // came from would raise the number further and show the loop.
    int navigations = 0;
    QObject::connect(&source, &TabModel::urlChanged, [&] { ++navigations; });
    // Opened as a tool tab with the left pane as source, the case in which the two follow each
    // other.
    SizeMapView& shown = scanned(u"P"_s, PaneSide::left, true);
    const std::shared_ptr<SizeNode> tree = shown.model().root();

    source.navigate(url(u"P/A"_s), true);
    settle();
    EXPECT_EQ(shown.model().zoomURL(), url(u"P/A"_s));
    EXPECT_FALSE(shown.model().scanning()) << "a sub-folder zooms without a new scan";
    // The same tree object as before, so the zoom worked on what had been scanned.
    EXPECT_EQ(shown.model().root(), tree);
    EXPECT_EQ(navigations, 1) << "the zoom it caused does not navigate back";
    EXPECT_EQ(shown.hero()->eyebrowLabel().text(), u"SIZE MAP / A"_s);

    click(path(u"P/A/inner"_s));
    settle();
    EXPECT_EQ(source.url(), url(u"P/A/inner"_s)) << "zooming moves the source pane";
    // One step in the map gives exactly one navigation of the pane, and the pane's change gives
    // none in return.
    EXPECT_EQ(navigations, 2);
    key(Qt::Key_Delete);
    settle();
    EXPECT_EQ(source.url(), url(u"P/A"_s));
    EXPECT_EQ(navigations, 3);

    source.navigate(url(u"Q"_s), true);
    settle();
    EXPECT_EQ(shown.model().base(), url(u"Q"_s)) << "elsewhere the map scans there";
    ASSERT_TRUE(test::spinUntil([&] { return !shown.model().scanning(); }));
    settle();
    EXPECT_EQ(source.url(), url(u"Q"_s));
    // The new base and the scan that follows it came from the pane, so neither adds a navigation
    // of its own.
    EXPECT_EQ(navigations, 4);
}

TEST_F(SizeMapViewTest, TheListShowsTheShownFoldersItemsAboveZeroBytesWithBarsAgainstTheLargest)
{
    makeTree();
    SizeMapView& shown = scanned(u"P"_s);
    SizeMapListModel& rows = shown.list().rows();
    const std::shared_ptr<SizeNode> root = shown.model().root();
    // A and b.bin; zero.txt has no bytes, and the list leaves such items out.
    ASSERT_EQ(rows.rowCount(), 2) << "the empty file has no row";
    EXPECT_EQ(rows.item(0).node->name, u"A"_s);
    EXPECT_EQ(rows.item(1).node->name, u"b.bin"_s);
    const QRect rect = shown.list().visualRect(rows.index(0));
    // The largest item's bar fills the row between the paddings. The others are measured against
    // it and not against the folder's total.
    const double full = rect.width() - 2 * SizeMapListDelegate::kPadX;
    EXPECT_DOUBLE_EQ(shown.list().delegate().layoutFor(rect, 0).bar.width(), full);
    const SizeMapListDelegate::RowLayout second = shown.list().delegate().layoutFor(rect, 1);
    // About 400 of 900 KB, so b.bin's bar takes some four ninths of the width. The sizes are read
    // from the tree, and a tiny difference from the division is allowed.
    EXPECT_NEAR(second.bar.width(), full * double(root->find(url(u"P/b.bin"_s))->size) / double(root->children[0]->size),
                1e-9);
    EXPECT_EQ(second.sizeText, formatBytes(root->find(url(u"P/b.bin"_s))->size));

    // Row to map and back.
    QTest::mouseMove(shown.list().viewport(), rowPoint(1));
    EXPECT_EQ(shown.model().hovered(), path(u"P/b.bin"_s));
    EXPECT_TRUE(shown.statusLabel().text().startsWith(u"~/P/b.bin — "_s));
    // The map names its tile before the row hears the pointer leave: the
    // row's leave keeps the map's id.
    shown.model().setHovered(path(u"P/A"_s));
    // Sent by hand, because the order matters: the map has set its hover already when the list
    // hears that the pointer is gone.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&shown.list(), &leave);
    EXPECT_EQ(shown.model().hovered(), path(u"P/A"_s));

    // A file row selects, a folder row zooms and clears the hover.
    QTest::mouseClick(shown.list().viewport(), Qt::LeftButton, {}, rowPoint(1));
    EXPECT_EQ(shown.model().selected(), url(u"P/b.bin"_s));
    EXPECT_EQ(shown.model().zoomURL(), url(u"P"_s));
    QTest::mouseMove(shown.list().viewport(), rowPoint(0));
    QTest::mouseClick(shown.list().viewport(), Qt::LeftButton, {}, rowPoint(0));
    EXPECT_EQ(shown.model().zoomURL(), url(u"P/A"_s));
    // The pointer still rests on the list, but the item it named is no longer among the rows.
    EXPECT_EQ(shown.model().hovered(), std::nullopt);
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.item(0).node->name, u"inner"_s);

    // A removal inside keeps the order and the first row as the reference.
    shown.model().remove(url(u"P/A/inner/deep.bin"_s));
    ASSERT_EQ(rows.rowCount(), 1) << "the emptied folder has no row";
    EXPECT_EQ(rows.item(0).node->name, u"x.bin"_s);
    key(Qt::Key_Delete);
    ASSERT_EQ(rows.rowCount(), 2);
    // With deep.bin gone A is left with x.bin, 300 KB, against 400 KB of b.bin. The order from the
    // scan stays, so rows do not jump under the pointer.
    EXPECT_EQ(rows.item(0).node->name, u"A"_s) << "A keeps its place though b.bin is larger now";
    // 400 to 300 would be a share of about 1.33; it is cut to 1, or the bar would run out of the
    // row.
    EXPECT_DOUBLE_EQ(rows.item(1).share, 1.0) << "a later item's bar stops at the row's width";
}

TEST(SizeMapListRow, BarsHaveAPointAtLeastAndNamesAreCutInTheMiddle)
{
    const QRect rect(0, 0, 260, 30);
    const double full = 260 - 2 * SizeMapListDelegate::kPadX;
    const struct {
        double share;
        // Widths expected in a row 260 wide. A share of 0.001 gives less than a third of a point
        // and is raised to 1, and so is a share of 0.
        double bar;
    } cases[] = {{1, full}, {0.5, full / 2}, {0.001, 1}, {0, 1}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.share);
        EXPECT_DOUBLE_EQ(SizeMapListDelegate::rowLayout(rect, u"a"_s, u"1 B"_s, row.share, false).bar.width(),
                         row.bar);
    }
    const QString name = u"a-very-long-name-of-a-holiday-film-from-the-mountains-2024.mov"_s;
    const auto layout = SizeMapListDelegate::rowLayout(rect, name, u"3.2 GB"_s, 1, true);
    // The name is too long for the row, so the middle goes while the beginning and the file ending
    // stay readable.
    EXPECT_NE(layout.nameText, name);
    EXPECT_TRUE(layout.nameText.startsWith(u"a-very"_s)) << layout.nameText.toStdString();
    EXPECT_TRUE(layout.nameText.endsWith(u".mov"_s)) << layout.nameText.toStdString();
    // The name has to stop before the size begins, however long it is.
    EXPECT_LE(layout.name.right(), layout.size.left());

    EXPECT_EQ(SizeMapListDelegate::nameFont(true).pointSizeF(), 13);
    EXPECT_EQ(SizeMapListDelegate::nameFont(false).pointSizeF(), 12);
    EXPECT_EQ(SizeMapListDelegate::sizeFont(true).pointSizeF(), 11);
    EXPECT_EQ(SizeMapListDelegate::sizeFont(false).pointSizeF(), 11);
}

TEST_F(SizeMapViewTest, OneByteItemsAllFillTheirBars)
{
    // The folder must exist, but the items come from the tree given below, which has two files of
    // one byte and one of none.
    temp.file("One/a", "a");
    SizeMapView& shown = open(u"One"_s, std::nullopt, false,
                              held(SizeNode::folder(url(u"One"_s), 2, 2,
                                                    {leaf(url(u"One/a"_s), 1), leaf(url(u"One/b"_s), 1),
                                                     leaf(url(u"One/c"_s), 0)})));
    release();
    ASSERT_TRUE(test::spinUntil([&] { return !shown.model().scanning(); }));
    SizeMapListModel& rows = shown.list().rows();
    ASSERT_EQ(rows.rowCount(), 2);
    // The smallest possible largest item: 1 of 1 byte is a full bar for both, and the empty one
    // has no row.
    EXPECT_DOUBLE_EQ(rows.item(0).share, 1);
    EXPECT_DOUBLE_EQ(rows.item(1).share, 1);
}

TEST_F(SizeMapViewTest, ADoubleClickOnAFileRowInAToolTabShowsItInTheSourcePane)
{
    makeTree();
    list(PaneSide::right, u"Other"_s);
    state().setActiveSide(PaneSide::left);
    PaneModel& right = state().pane(PaneSide::right);
    // The source pane is covered by a tool of its own, which has to go before the file can be seen
    // there.
    right.setTool(PaneTool::journal());
    // The map follows the right pane while the left one is active, so the pane that answers must
    // be the source and not the active one.
    SizeMapView& shown = scanned(u"P"_s, PaneSide::right, true);
    const int row = listRow(u"P/b.bin"_s);
    ASSERT_GE(row, 0);
    doubleClick(shown.list().viewport(), rowPoint(row));
    settle();
    EXPECT_FALSE(right.tool()) << "the source pane closes its tool";
    EXPECT_EQ(right.activeTab()->url(), url(u"P"_s));
    EXPECT_EQ(right.activeTab()->selection(), QSet<QUrl>{url(u"P/b.bin"_s)});
    EXPECT_EQ(state().activeSide(), PaneSide::right);
    // Unlike a map in its own pane, the tool tab does not close when it shows a file.
    EXPECT_TRUE(shown.isVisible()) << "the tool tab stays";
}

TEST_F(SizeMapViewTest, TheMenuOffersShowZoomAndTrashAndShowInPaneSelectsAFolderInItsParent)
{
    makeTree();
    list(PaneSide::left, u"Start"_s);
    SizeMapView& shown = scanned(u"P"_s, PaneSide::left, true);
    // A file has no "Zoom In". The empty title between the others is the separator.
    EXPECT_EQ(titles(menuFor(path(u"P/b.bin"_s))), (QStringList{u"Show in Pane"_s, QString(), u"Move to Trash"_s}));
    EXPECT_EQ(titles(menuFor(path(u"P/A"_s))),
              (QStringList{u"Show in Pane"_s, u"Zoom In"_s, QString(), u"Move to Trash"_s}));

    choose(menuFor(path(u"P/A/inner"_s)), u"Zoom In"_s);
    EXPECT_EQ(shown.model().zoomURL(), url(u"P/A/inner"_s)) << "an inner folder zooms straight in";
    EXPECT_EQ(shown.model().hovered(), std::nullopt);
    // Two steps back, from inner over A to P, so the next menu is opened at the top again.
    key(Qt::Key_Delete);
    key(Qt::Key_Delete);
    settle();

    choose(menuFor(path(u"P/A"_s)), u"Show in Pane"_s);
    settle();
    TabModel& tab = *state().pane(PaneSide::left).activeTab();
    EXPECT_EQ(tab.url(), url(u"P"_s)) << "the folder's parent, not the folder";
    // The folder is shown as an item to act on: the pane opens P and selects A in it.
    EXPECT_EQ(tab.selection(), QSet<QUrl>{url(u"P/A"_s)});

    // A right-click opens the menu of the tile under the pointer.
    const QPoint at = pointOn(path(u"P/b.bin"_s));
    // Sent straight to the canvas with both local and screen position, in place of a real
    // right-click.
    QContextMenuEvent context(QContextMenuEvent::Mouse, at, shown.canvas().mapToGlobal(at));
    QCoreApplication::sendEvent(&shown.canvas(), &context);
    settle();
    ThemedMenu& menu = ThemedMenu::shared();
    ASSERT_TRUE(menu.isOpen());
    EXPECT_EQ(titles(menu.levels().front().model->entries()),
              (QStringList{u"Show in Pane"_s, QString(), u"Move to Trash"_s}));
    // The menu is shared by the whole program, so one left open would reach into the next test.
    menu.dismiss();
}

TEST_F(SizeMapViewTest, TheConfirmationNamesTheItemAndTheSpaceAndCancelChangesNothing)
{
    // Built by hand, so the text can speak of 3.2 GB without such a file on the disk. Cancelling
    // is also the case in which the missing folder is not needed.
    const auto movies = SizeNode::folder(url(u"M/Movies"_s), 3'200'000'000, 1,
                                         {leaf(url(u"M/Movies/trip.mov"_s), 3'200'000'000)});
    SizeMapView& shown = open(u"M"_s, std::nullopt, false,
                              held(SizeNode::folder(url(u"M"_s), 3'200'000'000, 1, {movies})));
    release();
    ASSERT_TRUE(test::spinUntil([&] { return !shown.model().scanning(); }));
    settle();
    // The answers the prompter will give, in order. This one says no.
    prompter.confirms = {false};
    choose(menuFor(path(u"M/Movies"_s)), u"Move to Trash"_s);
    // The item is noted as soon as the menu entry runs, before the prompter has answered, and is
    // cleared once the answer has been handled.
    ASSERT_TRUE(shown.confirmTrash());
    EXPECT_EQ(shown.confirmTrash()->url, url(u"M/Movies"_s));
    ASSERT_TRUE(test::spinUntil([&] { return !shown.confirmTrash(); }));
    ASSERT_EQ(prompter.confirmations.size(), 1u);
    EXPECT_EQ(prompter.confirmations[0].message, u"Move “Movies” to the Trash?"_s);
    EXPECT_EQ(prompter.confirmations[0].informativeText,
              u"3.2 GB will be freed. You can put it back from the Operation Journal."_s);
    EXPECT_EQ(prompter.confirmations[0].confirmTitle, u"Move to Trash"_s);
    settle();
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(shown.model().root()->find(url(u"M/Movies"_s))) << "cancelled: the map keeps it";
    // Nothing was moved, so there is nothing for the journal to undo.
    EXPECT_TRUE(journal.entries().isEmpty());
}

TEST_F(SizeMapViewTest, ConfirmingMovesTheFolderDropsItsTileAndUndoPutsItBackOnce)
{
    makeTree();
    SizeMapView& shown = scanned(u"P"_s);
    // Taken before the move, because the folder's node is gone from the tree afterwards.
    const qint64 before = shown.model().root()->size;
    const qint64 folderSize = shown.model().root()->find(url(u"P/A"_s))->size;
    const QString mapFolderText = shown.model().root()->find(url(u"P/A"_s))->name;

    prompter.confirms = {true};
    choose(menuFor(path(u"P/A"_s)), u"Move to Trash"_s);
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(notices[0].title, u"Size Map"_s);
    EXPECT_EQ(notices[0].text, u"“"_s + mapFolderText + u"” moved to the Trash ("_s + formatBytes(folderSize) + u")."_s);
    EXPECT_FALSE(notices[0].failed);
    ASSERT_TRUE(notices[0].action);
    EXPECT_EQ(notices[0].action->title, u"Undo"_s);
    EXPECT_FALSE(QFile::exists(temp / "P/A"));
    // The Trash lies under the test's own home folder, so the real one is not touched.
    EXPECT_TRUE(QFile::exists(QDir(home.path()).filePath(u".local/share/Trash/files/A/x.bin"_s)));
    EXPECT_FALSE(tileOf(path(u"P/A"_s))) << "the tile goes without a scan";
    EXPECT_FALSE(shown.model().scanning());
    // The size is taken off the tree at hand, and the model does not scan for it.
    EXPECT_EQ(shown.model().root()->size, before - folderSize);
    EXPECT_EQ(shown.list().rows().rowCount(), 1);
    ASSERT_EQ(journal.entries().size(), 1);

    // The notice carries the undo, and the test runs it as the button would.
    notices[0].action->run();
    EXPECT_TRUE(test::spinUntil([&] { return QFile::exists(temp / "P/A/x.bin"); }));
    // One wait for either sign: a scan that ends before its start is seen
    // would otherwise keep a wait for "scanning" standing to its deadline.
    ASSERT_TRUE(test::spinUntil([&] {
        return shown.model().scanning() || (shown.model().root() && shown.model().root()->find(url(u"P/A"_s)));
    })) << "the map scans again";
    ASSERT_TRUE(test::spinUntil([&] { return !shown.model().scanning(); }));
    // The contents come back at full depth, which the map learns by scanning and not by putting
    // the old node in again.
    EXPECT_TRUE(shown.model().root()->find(url(u"P/A/inner/deep.bin"_s)));
    EXPECT_EQ(notices.size(), 1) << "no notice for an undo that worked";

    // Spent: a second press does nothing, and the journal keeps the move.
    const qsizetype entries = journal.entries().size();
    notices[0].action->run();
    // Gives a second undo time to show an effect, since there is no event to wait for when nothing
    // happens.
    test::runEventLoop(std::chrono::milliseconds(200));
    EXPECT_EQ(journal.entries().size(), entries);
    EXPECT_EQ(notices.size(), 1);
    EXPECT_TRUE(QFile::exists(temp / "P/A/x.bin"));
    EXPECT_GE(entries, 1);
}

TEST_F(SizeMapViewTest, AFailedMoveKeepsTheTileAndAFailedUndoSaysSoWithoutARescan)
{
    makeTree();
    SizeMapView& shown = scanned(u"P"_s);
    // A file where the Trash folder would be: the Trash takes nothing.
    const QString trash = QDir(home.path()).filePath(u".local/share/Trash"_s);
    // The folder has to go before a file can take its name. Its parent is made in case it was not
    // there.
    QDir(trash).removeRecursively();
    QDir().mkpath(QFileInfo(trash).path());
    {
        QFile blocker(trash);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    prompter.confirms = {true};
    choose(menuFor(path(u"P/A/x.bin"_s)), u"Move to Trash"_s);
    ASSERT_TRUE(waitForNotices(1));
    // Clears the way, so the second half of the test can move a file successfully.
    ASSERT_TRUE(QFile::remove(trash));
    EXPECT_EQ(notices[0].title, u"Size Map"_s);
    EXPECT_EQ(notices[0].text, u"Couldn't move “x.bin” to the Trash."_s);
    EXPECT_TRUE(notices[0].failed);
    // A move that did not happen offers no Undo.
    EXPECT_FALSE(notices[0].action);
    EXPECT_TRUE(tileOf(path(u"P/A/x.bin"_s)));
    EXPECT_TRUE(QFile::exists(temp / "P/A/x.bin"));

    // Moved, then its place in the Trash is emptied before Undo.
    prompter.confirms = {true};
    choose(menuFor(path(u"P/b.bin"_s)), u"Move to Trash"_s);
    ASSERT_TRUE(waitForNotices(2));
    ASSERT_TRUE(notices[1].action);
    // Takes the file out of the Trash behind the journal's back, so the undo has nothing to put
    // back.
    ASSERT_TRUE(QFile::remove(QDir(home.path()).filePath(u".local/share/Trash/files/b.bin"_s)));
    // Read after the successful move, which changed the map. An equal number later shows that the
    // failed undo did not.
    const int revision = shown.model().revision();
    notices[1].action->run();
    ASSERT_TRUE(waitForNotices(3));
    EXPECT_EQ(notices[2].title, u"Couldn't undo"_s);
    EXPECT_TRUE(notices[2].failed);
    EXPECT_FALSE(notices[2].text.isEmpty());
    EXPECT_FALSE(shown.model().scanning()) << "no rescan";
    EXPECT_EQ(shown.model().revision(), revision);
}

TEST_F(SizeMapViewTest, AnItemReplacedAfterTheScanIsLeftWhereItIs)
{
    makeTree();
    // As large as b.bin, so the size seen through the link would not give the exchange away.
    temp.file("Elsewhere/keep.bin", QByteArray(400'000, 'k'));
    SizeMapView& shown = scanned(u"P"_s);
    const struct {
        const char* change;
        const char* item;
    } cases[] = {{"a link in its place", "P/b.bin"}, {"a file of another size", "P/A/x.bin"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.change);
        // Each pass reads its notice at index 0.
        notices.clear();
        const QString item = QString::fromUtf8(row.item);
        const QString id = path(item);
        ASSERT_TRUE(tileOf(id));
        const QPoint at = pointOn(id);
        // The item is exchanged while the map still shows the old scan, in which it has its tile
        // and its size.
        QFile::remove(temp / item);
        if (QString::fromUtf8(row.change).contains(u"link"_s))
            ASSERT_EQ(::symlink(nativePath(temp / "Elsewhere/keep.bin").constData(),
                                nativePath(temp / item).constData()),
                      0);
        else
            temp.file(item, QByteArray(2'000'000, 'n'));
        // The point was worked out before the exchange. The menu is then built as menuFor() does
        // it.
        QTest::mouseMove(&shown.canvas(), at);
        auto menu = std::make_shared<MenuModel>();
        shown.tileMenu(*menu, shown.canvas().width(), shown.canvas().height());
        prompter.confirms = {true};
        choose(menu->entries(), u"Move to Trash"_s);
        ASSERT_TRUE(waitForNotices(1));
        EXPECT_TRUE(notices[0].failed);
        EXPECT_EQ(notices[0].text, u"“"_s + QFileInfo(item).fileName() +
                                       u"” changed after the scan and was left where it is. Rescan to see it as it is."_s);
        // The exists() check follows a link to its target, so the link itself is asked about too.
        EXPECT_TRUE(QFileInfo(temp / item).exists() || QFileInfo(temp / item).isSymLink());
        // The file the link points to must still be there as well, or the move would have acted on
        // the target.
        EXPECT_TRUE(QFile::exists(temp / "Elsewhere/keep.bin"));
        EXPECT_TRUE(tileOf(id)) << "the map keeps it";
    }
    // Neither pass moved anything, so neither left an entry.
    EXPECT_TRUE(journal.entries().isEmpty());
}

TEST_F(SizeMapViewTest, TheToolTabBuildsTheMapOfItsSourceAndTheToolsMenuOffersIt)
{
    EXPECT_TRUE(ToolLauncher::builtKind(ToolTab::Kind::sizeMap));
    makeTree();
    list(PaneSide::left, u"P"_s);
    list(PaneSide::right, u"Other"_s);
    // Opens the tool tab on the right with P as its folder, through the same state call that holds
    // the tool tabs.
    ASSERT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::sizeMap, QList<QUrl>{url(u"P"_s)}, PaneSide::right));
    TabModel* tab = state().pane(PaneSide::right).activeTab();
    ASSERT_TRUE(tab->toolTab());
    // Belongs to the window, so the fixture's own view pointer stays null in this test.
    auto* page = new ToolTabView(state(), *tab, &window);
    window.layout()->addWidget(page);
    showWindow(1000, 700);
    // The page can hold other tools too. The cast yields null if it built something else, and the
    // assertion ends the test before the pointer is used.
    auto* map = dynamic_cast<SizeMapView*>(page->body());
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->inTab());
    // The map must take its source from the tab's own record, whichever side that names.
    EXPECT_EQ(map->source(), tab->toolTab()->sourceSide());
    EXPECT_EQ(map->model().base(), url(u"P"_s));
    ASSERT_TRUE(test::spinUntil([&] { return !map->model().scanning(); }));
    EXPECT_TRUE(map->model().root());
}

} // namespace
} // namespace tarnwick
