/*
 * Drives a SizeMapModel over real temporary folders and checks its tree, zoom, selection, status
 * text and tiles. The fixture puts its own scan function into the model's setup; it runs the real
 * scanner on a hand-moved clock and can stop a scan at a gate. The test thread and the pool thread
 * meet in a ScanRecord, which carries the gate and two atomic flags, while one mutex guards the
 * list of records and the queued holds. A typical test queues holds, starts a rescan, waits for a
 * tree, acts on the model, opens the gate and lets the late deliveries in.
 */
#include "ui/sizemap/SizeMapModel.h"

#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"

#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/TempFolder.h"

#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

// Holds a scan on its pool thread until the test opens it.
class Gate {
public:
    // Blocks the calling thread until open() has run. A gate that is already open lets the caller
    // through at once, so it does not matter which side comes first.
    void wait()
    {
        std::unique_lock guard(lock_);
        // Counts arrivals and is not lowered again, so reached() stays true after the gate has
        // opened.
        ++waiting_;
        opened_.wait(guard, [this] { return open_; });
    }
    void open()
    {
        {
            // The flag changes under the lock, so a waiter cannot test it, find it false and then
            // miss the notification before it sleeps.
            std::lock_guard guard(lock_);
            open_ = true;
        }
        opened_.notify_all();
    }
    // Tells that a thread has come to the gate. A scan registers its record before it gets here,
    // so the record's existence alone does not prove this.
    bool reached()
    {
        std::lock_guard guard(lock_);
        return waiting_ > 0;
    }

private:
    std::mutex lock_;
    std::condition_variable opened_;
    bool open_ = false;
    int waiting_ = 0;
};

// What one scan through the seam saw.
struct ScanRecord {
    Gate gate;
    // Written on the pool thread and read by the test, hence atomic. It turns true once the
    // scanner has asked whether it is cancelled and the model has said yes.
    std::atomic<bool> cancelled = false;
    // Set just before the scan function returns, so the final tree may still be on its way when a
    // test sees it.
    std::atomic<bool> returned = false;
};

// Owns the clock, the model and one record per scan. A record's index is the order in which its
// scan started, counted over the whole test even when make() builds a second model.
class SizeMapModelTest : public TempFolderTest {
protected:
    // Says where a scan stands still: not at all, before the scanner starts, or right after the
    // first partial tree went to the model.
    enum class Hold { none, before, afterFirstTree };

    // Ends the scans while the fixture's members still exist, because the scan function uses them
    // through its captured pointer.
    ~SizeMapModelTest() override
    {
        // A scan may only now reach its gate.
        do {
            // Gates are opened again in each round of 50 ms. The guard is released before the
            // wait, since a scan that starts late needs the same lock to add its record; holding
            // it would keep that scan from ending.
            std::lock_guard guard(recordsLock);
            for (const auto& record : records)
                record->gate.open();
        } while (!workPool().waitForDone(50));
        // The model goes once the pool is idle. The events run afterwards let in deliveries queued
        // for a model that is gone.
        model.reset();
        QCoreApplication::processEvents();
    }

    QUrl url(const QString& relative) const { return fileURL(temp / relative); }

    // A model of `folder` whose scans are the real scanner on the fake
    // clock, each held where the next entry of `holds` says.
    void make(const QString& folder, QList<Hold> scanHolds = {})
    {
        // Set before the new model exists, so no scan of that model can be taking from the list
        // yet.
        holds = std::move(scanHolds);
        SizeMapModel::Setup setup;
        setup.clock = clock;
        // Runs on a pool thread. It registers the scan, waits where its hold says and passes the
        // trees and activity reports of the real scanner on to the model.
        setup.scan = [this](const QUrl& root, const SizeScanner::Update& update,
                            const SizeScanner::Activity& activity, const SizeScanner::IsCancelled& isCancelled) {
            ScanRecord* record = nullptr;
            Hold hold = Hold::none;
            {
                // The record and the hold are taken under one lock, so two overlapping scans
                // cannot swap their holds. When the list has run out, the scan runs through
                // without a stop.
                std::lock_guard guard(recordsLock);
                records.push_back(std::make_unique<ScanRecord>());
                // The vector may grow while this scan runs; the record lies behind a unique_ptr,
                // so the raw pointer stays valid.
                record = records.back().get();
                if (!holds.isEmpty())
                    hold = holds.takeFirst();
            }
            if (hold == Hold::before)
                record->gate.wait();
            bool first = true;
            const SizeScanner::Update held = [&](const std::shared_ptr<SizeNode>& tree) {
                // The tree goes out before the wait, so the test can see it in the model while the
                // scan stands at the gate.
                update(tree);
                // The exchange gives true once, so later trees pass without a stop. In the other
                // modes the left side is false and the flag is not touched.
                if (hold == Hold::afterFirstTree && std::exchange(first, false))
                    record->gate.wait();
            };
            auto tree = SizeScanner::scan(root, held, activity, [&] {
                // Remembers a yes for good. The scanner itself is told no, so it keeps producing
                // trees after a cancellation and the model has to drop them itself.
                record->cancelled = record->cancelled || isCancelled();
                return false; // a scan that goes on and delivers late
            }, clock);
            record->returned = true;
            return tree;
        };
        model = std::make_unique<SizeMapModel>(url(folder), setup);
    }

    // Waits until scan number `index` has registered. The reference stays good for the rest of the
    // test, because records are not removed and do not move.
    ScanRecord& scanRecord(size_t index)
    {
        // The predicate takes the lock anew on each try, which leaves the scan thread room to add
        // its record in between. If the wait fails, at() below throws instead of reading past the
        // end.
        EXPECT_TRUE(spinUntil([&] {
            std::lock_guard guard(recordsLock);
            return records.size() > index;
        }));
        std::lock_guard guard(recordsLock);
        return *records.at(index);
    }

    // Runs a scan to its end and lets its deliveries in.
    void scanToEnd()
    {
        model->rescan();
        // Relies on scanning() being true as soon as rescan() returns; otherwise this wait would
        // be over before the scan began.
        ASSERT_TRUE(spinUntil([&] { return !model->scanning(); }));
    }

    // One second on the clock, and the watchdog's turn.
    void tick()
    {
        clock->advance(1s);
        QCoreApplication::processEvents();
    }

    // Lets every queued delivery of a returned scan in.
    void settle(ScanRecord& record)
    {
        // The flag is set before the final tree is handed over, so the event loop then runs for
        // another 20 ms to let that tree arrive.
        ASSERT_TRUE(spinUntil([&] { return record.returned.load(); }));
        runEventLoop(20ms);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // Guards both the records and the holds, which the pool threads and the test share.
    std::mutex recordsLock;
    std::vector<std::unique_ptr<ScanRecord>> records;
    QList<Hold> holds;
    std::unique_ptr<SizeMapModel> model;
};

TEST_F(SizeMapModelTest, ANewModelHasNoTreeAndDoesNotScan)
{
    make("photos");
    EXPECT_EQ(model->base(), url("photos"));
    EXPECT_EQ(model->zoomURL(), url("photos"));
    EXPECT_FALSE(model->root());
    EXPECT_FALSE(model->scanning());
    EXPECT_FALSE(model->currentNode());
    EXPECT_TRUE(model->trail().isEmpty());
    EXPECT_TRUE(model->tiles(800, 600).isEmpty());
    // Gives a scan queued by the constructor time to show itself. No record afterwards means that
    // a model waits for rescan().
    runEventLoop(20ms);
    EXPECT_TRUE(records.empty());
}

TEST_F(SizeMapModelTest, ARescanDropsEverythingTheScanBeforeDelivers)
{
    temp.file("photos/a/x.jpg", QByteArray(40'000, 'x'));
    temp.file("photos/b.jpg", QByteArray(20'000, 'b'));
    // The first scan stops with one tree delivered and the second before it has any, so both are
    // alive at once and a tree seen after the rescan could only come from the old one.
    make("photos", {Hold::afterFirstTree, Hold::before});
    model->rescan();
    ScanRecord& first = scanRecord(0);
    ASSERT_TRUE(spinUntil([&] { return model->root() != nullptr; }));
    // Zoom and selection are moved off their defaults so that the reset by the second rescan can
    // be seen.
    model->setZoomURL(url("photos/a"));
    model->setSelected(url("photos/b.jpg"));

    model->rescan();
    EXPECT_FALSE(model->root());
    EXPECT_EQ(model->zoomURL(), url("photos"));
    EXPECT_FALSE(model->selected());
    EXPECT_TRUE(model->scanning());
    // Returns once the second scan has started. The first still stands at its gate, so the pool
    // has to run the two side by side.
    ScanRecord& second = scanRecord(1);
    first.gate.open();
    settle(first);
    EXPECT_TRUE(first.cancelled);
    EXPECT_FALSE(model->root()) << "the old scan's later trees and its final tree";
    EXPECT_TRUE(model->scanning());

    second.gate.open();
    ASSERT_TRUE(spinUntil([&] { return !model->scanning(); }));
    ASSERT_TRUE(model->root());
    // The folder a and the file b.jpg: the new scan's own tree is taken.
    EXPECT_EQ(model->root()->children.size(), 2);
    EXPECT_FALSE(second.cancelled);
}

TEST_F(SizeMapModelTest, StopKeepsThePartialTreeAndDropsTheFinalOne)
{
    temp.file("photos/a/x.jpg", QByteArray(40'000, 'x'));
    temp.file("photos/b/y.jpg", QByteArray(20'000, 'y'));
    make("photos", {Hold::afterFirstTree});
    model->rescan();
    ASSERT_TRUE(spinUntil([&] { return model->root() != nullptr; }));
    // Kept to compare by pointer later: an equal tree from a late delivery would still be another
    // object and fail the test.
    const std::shared_ptr<SizeNode> partial = model->root();
    const QString status = model->filesText();
    const int revision = model->revision();

    model->stop();
    EXPECT_FALSE(model->scanning());
    // Stopping counts as one change of the map even though the tree stays the same object.
    EXPECT_EQ(model->revision(), revision + 1);
    ScanRecord& scan = scanRecord(0);
    scan.gate.open();
    settle(scan);
    EXPECT_TRUE(scan.cancelled);
    EXPECT_EQ(model->root(), partial);
    EXPECT_EQ(model->filesText(), status);

    {
        std::lock_guard guard(recordsLock);
        // Holds the next scan before it begins, so the empty root checked below is the work of
        // rescan() itself and not a matter of timing.
        holds = {Hold::before};
    }
    model->rescan();
    EXPECT_FALSE(model->root());
}

TEST_F(SizeMapModelTest, DeliveriesForAReleasedModelAreDropped)
{
    temp.file("photos/a/x.jpg", "x");
    make("photos", {Hold::before});
    model->rescan();
    ScanRecord& scan = scanRecord(0);
    // Makes sure the scan is already inside its function when the model goes, so what follows
    // tests a running scan and not one that never began.
    ASSERT_TRUE(spinUntil([&] { return scan.gate.reached(); }));
    model.reset();
    scan.gate.open();
    settle(scan);
    // The scanner asks after the model is gone, and the answer is still yes, so the cancel
    // question must not depend on a living model.
    EXPECT_TRUE(scan.cancelled);
}

TEST_F(SizeMapModelTest, ShowZoomsInsideTheBaseAndScansAnythingElse)
{
    temp.file("photos/a/x.jpg", QByteArray(40'000, 'x'));
    temp.file("photos/b/y.jpg", QByteArray(20'000, 'y'));
    temp.file("photos2/z.jpg", QByteArray(10'000, 'z'));
    make("photos");
    scanToEnd();
    const int revision = model->revision();
    // Counts changes of the zoom. Showing a folder that is shown already must add nothing, so
    // three calls inside the base give two signals.
    QSignalSpy zooms(model.get(), &SizeMapModel::zoomURLChanged);

    model->setHovered(QStringLiteral("somewhere"));
    model->setSelected(url("photos/b/y.jpg"));
    // The extra "./" and the closing slash name the same folder, so the zoom must come out as the
    // plain URL. The zoom clears the hover and leaves the selection.
    model->show(fileURL(temp / "photos/./a/"));
    EXPECT_EQ(model->zoomURL(), url("photos/a"));
    EXPECT_FALSE(model->hovered());
    EXPECT_EQ(model->selected(), url("photos/b/y.jpg"));
    EXPECT_EQ(model->currentNode()->url, url("photos/a"));

    model->show(url("photos/a"));
    EXPECT_EQ(zooms.size(), 1) << "the folder already shown";
    model->show(url("photos"));
    EXPECT_EQ(model->zoomURL(), url("photos"));
    EXPECT_EQ(zooms.size(), 2);
    EXPECT_FALSE(model->scanning());
    // A zoom does not change the tree, so the revision stays.
    EXPECT_EQ(model->revision(), revision);

    // "photos2" begins with the base's path but is not inside it.
    QSignalSpy bases(model.get(), &SizeMapModel::baseChanged);
    model->show(url("photos2"));
    EXPECT_EQ(bases.size(), 1);
    EXPECT_EQ(model->base(), url("photos2"));
    EXPECT_EQ(model->zoomURL(), url("photos2"));
    EXPECT_TRUE(model->scanning());
    EXPECT_FALSE(model->root());
    ASSERT_TRUE(spinUntil([&] { return !model->scanning(); }));
    EXPECT_EQ(model->root()->url, url("photos2"));
    EXPECT_EQ(model->root()->files, 1);
}

TEST_F(SizeMapModelTest, TheShownFolderIsTheNearestFolderTheTreeHolds)
{
    temp.file("photos/a/deep/x.jpg", QByteArray(40'000, 'x'));
    temp.file("photos/b.jpg", QByteArray(20'000, 'b'));
    make("photos");
    scanToEnd();
    // Pairs of the zoom asked for and the folder shown. A file gives its folder, and
    // "photos/a/gone/further" gives "photos/a", the deepest part of the path the tree has. A place
    // outside the base gives the base.
    const std::pair<QUrl, QUrl> cases[] = {
        {url("photos"), url("photos")},
        {url("photos/a/deep"), url("photos/a/deep")},
        {url("photos/a/deep/x.jpg"), url("photos/a/deep")},
        {url("photos/b.jpg"), url("photos")},
        {url("photos/a/gone/further"), url("photos/a")},
        {url("photos2/a"), url("photos")},
        {QUrl::fromLocalFile("/"), url("photos")},
    };
    for (const auto& [zoom, shown] : cases) {
        model->setZoomURL(zoom);
        ASSERT_TRUE(model->currentNode()) << zoom.toString().toStdString();
        EXPECT_EQ(model->currentNode()->url, shown) << zoom.toString().toStdString();
    }

    model->setZoomURL(url("photos/a/deep/x.jpg"));
    QStringList trail;
    for (const auto& node : model->trail())
        trail.append(node->name);
    // The zoom URL names a file, but the trail ends at the folder that is shown.
    EXPECT_EQ(trail, QStringList({"photos", "a", "deep"}));

    model->setHovered(QStringLiteral("/x"));
    model->zoomOut();
    // Zooming out starts from the shown folder and not from the URL. The URL was x.jpg in "deep",
    // whose plain parent is "deep" itself; the result is "a", the parent of "deep".
    EXPECT_EQ(model->zoomURL(), url("photos/a"));
    EXPECT_FALSE(model->hovered());
    model->zoomOut();
    EXPECT_EQ(model->currentNode(), model->root());
    QSignalSpy zooms(model.get(), &SizeMapModel::zoomURLChanged);
    // Already at the base: neither the URL nor the signal count may move.
    model->zoomOut();
    EXPECT_EQ(zooms.size(), 0);
    EXPECT_EQ(model->zoomURL(), url("photos"));
}

// The folder being counted is a placeholder without items until the scan
// moves past it; the zoom holds through every tree.
TEST_F(SizeMapModelTest, AZoomIntoTheFolderStillCountedShowsItOnceCounted)
{
    temp.file("photos/big/1.jpg", QByteArray(40'000, '1'));
    temp.file("photos/big/2.jpg", QByteArray(30'000, '2'));
    make("photos", {Hold::afterFirstTree});
    model->rescan();
    // The scan now stands behind its first tree, in which "big" is present but not counted yet.
    ASSERT_TRUE(spinUntil([&] { return model->root() != nullptr; }));
    model->setZoomURL(url("photos/big"));
    ASSERT_TRUE(model->currentNode());
    EXPECT_EQ(model->currentNode()->url, url("photos/big"));
    EXPECT_TRUE(model->currentNode()->children.isEmpty());
    EXPECT_TRUE(model->tiles(400, 300).isEmpty());

    scanRecord(0).gate.open();
    ASSERT_TRUE(spinUntil([&] { return !model->scanning(); }));
    EXPECT_EQ(model->zoomURL(), url("photos/big"));
    // One tile for each of the two files. The zoom was set before they were known and needed no
    // second call.
    EXPECT_EQ(model->tiles(400, 300).size(), 2);
}

TEST_F(SizeMapModelTest, ASilentScannerStallsOnTheFirstTickAfterTwentySeconds)
{
    struct Case {
        QString file;
        bool stalls;
    };
    // A scanner inside a folder waits on the disk; one still listing the
    // base names no folder and is not taken for stalled.
    for (const Case& c : {Case{"photos/a/x.jpg", true}, Case{"flat/x.jpg", false}}) {
        temp.file(c.file, "x");
        const QString base = c.file.section(u'/', 0, 0);
        make(base, {Hold::afterFirstTree});
        model->rescan();
        ASSERT_TRUE(spinUntil([&] { return model->root() != nullptr; })) << base.toStdString();
        // Lets the scanner's activity reports in before the clock moves, so the silence is
        // measured from a report the model has received.
        runEventLoop(20ms);
        QSignalSpy stalls(model.get(), &SizeMapModel::stalledChanged);
        // Nineteen ticks make 19 seconds of silence, one short of the limit. The single tick after
        // the checks makes it 20.
        for (int second = 1; second < 20; ++second)
            tick();
        EXPECT_FALSE(model->stalled()) << base.toStdString();
        EXPECT_TRUE(model->filesText().startsWith(QStringLiteral("Scanning… "))) << model->filesText().toStdString();
        tick();
        EXPECT_EQ(model->stalled(), c.stalls) << base.toStdString();
        EXPECT_EQ(stalls.size(), c.stalls ? 1 : 0);
        if (c.stalls) {
            // The message names the folder last reported, in the form shown to the user, and not
            // the base.
            EXPECT_EQ(model->filesText(),
                      QStringLiteral("No reply from the disk for 20 s — waiting for “%1”. Stop keeps what’s scanned so far.")
                          .arg(displayText(nativePath(temp / "photos/a"))));
        }
        // Records pile up over both passes, so the last one belongs to the current scan. Index 0
        // would be the finished scan of the first pass.
        scanRecord(records.size() - 1).gate.open();
        ASSERT_TRUE(spinUntil([&] { return !model->scanning(); }));
        EXPECT_FALSE(model->stalled()) << "the next report clears it";
    }
}

TEST_F(SizeMapModelTest, StatusPathsBelowTheHomeFolderStartWithATilde)
{
    temp.file("photos/a/x.jpg", "x");
    // Builds its own setup instead of using make(), because it needs a home folder and a scripted
    // scan with a fixed report.
    SizeMapModel::Setup setup;
    setup.clock = clock;
    setup.home = fileURL(temp.path());
    // Shared with the scan function, which holds its own reference on the pool thread.
    auto gate = std::make_shared<Gate>();
    setup.scan = [gate](const QUrl& root, const SizeScanner::Update&, const SizeScanner::Activity& activity,
                        const SizeScanner::IsCancelled&) {
        // Reports the folder being read and two skipped folders. No tree is sent, so the status
        // still counts 0 files.
        activity(fileURL(nativePath(root) + "/a"), 2);
        gate->wait();
        return SizeNode::folder(root, 0, 0, {});
    };
    SizeMapModel homeModel(url("photos"), setup);
    homeModel.rescan();
    // The skipped count serves as the sign that the report has arrived; the text may be read after
    // that.
    ASSERT_TRUE(spinUntil([&] { return homeModel.skippedFolders() == 2; }));
    EXPECT_EQ(homeModel.filesText(), QStringLiteral("Scanning… 0 files · ~/photos/a"));
    gate->open();
    // The scan has to end before the local model goes out of scope.
    ASSERT_TRUE(spinUntil([&] { return !homeModel.scanning(); }));
}

TEST_F(SizeMapModelTest, RemovingTheSelectedItemClearsSelectionAndHoverAndShrinksItsFolder)
{
    temp.file("photos/a/x.jpg", QByteArray(40'000, 'x'));
    temp.file("photos/a/y.jpg", QByteArray(40'000, 'y'));
    temp.file("photos/b.jpg", QByteArray(50'000, 'b'));
    make("photos");
    scanToEnd();
    const qint64 before = model->root()->size;
    const auto folderTile = [&] {
        for (const SizeTile& tile : model->tiles(600, 400)) {
            if (tile.id == localPath(url("photos/a")))
                return tile;
        }
        return SizeTile{};
    };
    const qint64 folderBefore = folderTile().size;
    // Read from the tree before the removal, since the node cannot be found afterwards. The later
    // checks compare against this figure and not against the 40'000 bytes written.
    const qint64 gone = model->root()->find(url("photos/a/x.jpg"))->size;
    model->setSelected(url("photos/a/x.jpg"));
    // The hover is on another item than the one removed and must be cleared all the same.
    model->setHovered(localPath(url("photos/b.jpg")));
    const int revision = model->revision();

    model->remove(url("photos/a/x.jpg"));
    EXPECT_FALSE(model->selected());
    EXPECT_FALSE(model->hovered());
    EXPECT_EQ(model->revision(), revision + 1);
    EXPECT_EQ(model->root()->size, before - gone);
    EXPECT_EQ(folderTile().size, folderBefore - gone);
    EXPECT_FALSE(model->root()->find(url("photos/a/x.jpg")));

    // Another item leaves the selection alone.
    model->setSelected(url("photos/b.jpg"));
    // A URL the tree does not hold: sizes and selection stay as they are.
    model->remove(url("photos/nothing-here"));
    EXPECT_EQ(model->selected(), url("photos/b.jpg"));
    EXPECT_EQ(model->root()->size, before - gone);
}

TEST_F(SizeMapModelTest, AnItemRemovedDuringTheScanStaysOutOfItsLaterTrees)
{
    temp.file("photos/a/x.jpg", QByteArray(40'000, 'x'));
    temp.file("photos/a/y.jpg", QByteArray(30'000, 'y'));
    temp.file("photos/b.jpg", QByteArray(50'000, 'b'));
    temp.file("photos/c/z.jpg", QByteArray(20'000, 'z'));
    make("photos", {Hold::afterFirstTree});
    model->rescan();
    ASSERT_TRUE(spinUntil([&] { return model->root() != nullptr; }));
    // Still on disk, as if the scanner had counted them before they went.
    model->remove(url("photos/b.jpg"));
    model->remove(url("photos/a/x.jpg"));
    scanRecord(0).gate.open();
    ASSERT_TRUE(spinUntil([&] { return !model->scanning(); }));

    const std::shared_ptr<SizeNode> root = model->root();
    EXPECT_FALSE(root->find(url("photos/b.jpg")));
    EXPECT_FALSE(root->find(url("photos/a/x.jpg")));
    ASSERT_TRUE(root->find(url("photos/a/y.jpg")));
    const std::shared_ptr<SizeNode> a = root->find(url("photos/a"));
    // The sums above a removed item must follow it: "a" is left with y.jpg alone, in size and in
    // file count.
    EXPECT_EQ(a->size, root->find(url("photos/a/y.jpg"))->size);
    EXPECT_EQ(a->files, 1);
    qint64 sum = 0;
    for (const auto& child : root->children)
        sum += child->size;
    EXPECT_EQ(root->size, sum);
    // y.jpg and z.jpg are left of the four files.
    EXPECT_EQ(root->files, 2);

    // The next scan counts what is on disk again.
    scanToEnd();
    EXPECT_TRUE(model->root()->find(url("photos/b.jpg")));
    EXPECT_EQ(model->root()->files, 4);
}

TEST_F(SizeMapModelTest, TilesAreKeptForTheSameWholePointsAndRevision)
{
    temp.file("photos/a/x.jpg", QByteArray(40'000, 'x'));
    temp.file("photos/b.jpg", QByteArray(20'000, 'b'));
    make("photos");
    scanToEnd();
    const QList<SizeTile> first = model->tiles(812.4, 400.2);
    ASSERT_FALSE(first.isEmpty());
    // 812.4 and 812.9 both count as 812 points, and 400.2 and 400.9 as 400, so the tiles kept from
    // the first call come back unchanged. A width of 813 gets a layout of its own.
    const QList<SizeTile> again = model->tiles(812.9, 400.9);
    ASSERT_EQ(again.size(), first.size());
    for (qsizetype index = 0; index < first.size(); ++index)
        EXPECT_EQ(again.at(index).rect, first.at(index).rect) << "laid out for 812.4, not 812.9";
    EXPECT_NE(model->tiles(813, 400).first().rect, first.first().rect);
    // The item does not exist, yet the removal makes a new revision, so the old tiles are no
    // longer valid.
    model->remove(url("photos/nothing-here"));
    EXPECT_NE(model->tiles(812.9, 400.9).first().rect, first.first().rect) << "a new revision";
}

// Resizing the canvas moves the tiles the model keeps: each size gets the
// layout's tiles for it, and a changed tree its own.
TEST_F(SizeMapModelTest, TilesMovedToANewSizeAreThatSizesLayout)
{
    temp.file("photos/a/x.jpg", QByteArray(40'000, 'x'));
    temp.file("photos/a/y.mov", QByteArray(30'000, 'y'));
    temp.file("photos/b.jpg", QByteArray(20'000, 'b'));
    make("photos");
    scanToEnd();
    // Compares what the model returns with a layout made from nothing for the same folder and
    // size: the same order of ids, the same rectangles and the same inner flag.
    const auto same = [&](double width, double height) {
        const QList<SizeTile> kept = model->tiles(width, height);
        const QList<SizeTile> laid = SizeMapModel::layout(*model->currentNode(), width, height);
        if (kept.size() != laid.size())
            return false;
        for (qsizetype index = 0; index < kept.size(); ++index) {
            if (kept.at(index).id != laid.at(index).id || kept.at(index).rect != laid.at(index).rect
                || kept.at(index).hasInner != laid.at(index).hasInner)
                return false;
        }
        return true;
    };
    // One point wider, then far smaller, then large again and one point higher. Each step starts
    // from the tiles the step before left behind.
    for (const QSizeF size : {QSizeF(800, 400), QSizeF(801, 400), QSizeF(60, 30), QSizeF(800, 401)})
        EXPECT_TRUE(same(size.width(), size.height())) << size.width() << "x" << size.height();
    const QString gone = localPath(url("photos/b.jpg"));
    model->remove(url("photos/b.jpg"));
    const QList<SizeTile> after = model->tiles(800, 401);
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [&](const SizeTile& tile) { return tile.id == gone; }));
    // After the removal the width changes as well, so the new tree's tiles are the ones that get
    // moved.
    EXPECT_TRUE(same(801, 401));
}

TEST_F(SizeMapModelTest, HitTestsFindInnerTilesBeforeTheirFolder)
{
    temp.file("photos/a/x.jpg", QByteArray(40'000, 'x'));
    temp.file("photos/a/y.jpg", QByteArray(30'000, 'y'));
    temp.file("photos/b.jpg", QByteArray(50'000, 'b'));
    make("photos");
    scanToEnd();
    const QList<SizeTile> tiles = model->tiles(600, 400);
    // Expects the item to have a tile of its own; the result of the search is used without a
    // check.
    const auto find = [&](const QString& relative) {
        return *std::find_if(tiles.begin(), tiles.end(),
                             [&](const SizeTile& tile) { return tile.id == localPath(url(relative)); });
    };
    const SizeTile folder = find("photos/a");
    const SizeTile inner = find("photos/a/x.jpg");
    ASSERT_TRUE(folder.hasInner);
    EXPECT_EQ(model->tile(inner.rect.center(), 600, 400)->id, inner.id);
    // The left and top edges belong to a tile. The right and bottom edges do not, as the checks at
    // x = 600 and y = 400 below show.
    EXPECT_EQ(model->tile(inner.rect.topLeft(), 600, 400)->id, inner.id);
    // Two points in from the folder's corner no inner tile lies above, so the folder itself is
    // hit.
    EXPECT_EQ(model->tile(folder.rect.topLeft() + QPointF(2, 2), 600, 400)->id, folder.id);
    EXPECT_FALSE(model->tile(QPointF(600, 200), 600, 400)) << "the right edge is outside";
    EXPECT_FALSE(model->tile(QPointF(300, 400), 600, 400)) << "the bottom edge is outside";
    EXPECT_FALSE(model->tile(QPointF(-1, 10), 600, 400));
}

} // namespace
