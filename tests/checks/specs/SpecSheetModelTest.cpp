/*
 * Drives the model that pairs a sheet with a folder, checks the folder's files against the sheet's
 * rows and announces its state through signals. Loading and checking go on after the call that
 * starts them, so a test calls load(), setFolder() or run() and then turns the event loop with
 * settle() or finish() before looking at the outcome. Reading wraps the real measuring step, which
 * lets a test see what was measured and hold a check at its first file while it acts on the model.
 * The fixture's Defaults outlive each model, so remembered folder and sheet pairs can be planted
 * before a model exists and read back after a load.
 */
#include "checks/specs/SpecSheetModel.h"

#include "checks/specs/SpecSheet.h"
#include "platform/store/Defaults.h"
#include "platform/threads/WorkPool.h"
#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

using Progress = std::tuple<int, int, QString>;

// The check's file reading: the real measuring, noted down, and held at
// its first file when asked until the check is stopped or let go.
struct Reading {
    // Guards measured and threads, which the check appends to from its own thread. Tests that
    // touch the two lists directly, without names(), do so only once no check is running.
    std::mutex lock;
    QStringList measured;
    QList<Qt::HANDLE> threads;
    // Takes effect only while measured is empty, so a Reading that has already seen a file must
    // have its list cleared before it can hold another check.
    std::atomic<bool> holdFirst{false};
    std::atomic<bool> letGo{false};
    // Atomic because the check's thread writes it while the test polls it. It is true only during
    // the wait at the first file, so a test can act knowing the check is in the middle of that
    // file.
    std::atomic<bool> holding{false};
    std::atomic<bool> sawStop{false};

    // Gives the real steps with only the measuring replaced. The replacement keeps a pointer to
    // this Reading, so the Reading must outlive every check that uses the steps, even one whose
    // model is already gone.
    SpecCheck::Steps steps()
    {
        SpecCheck::Steps steps = SpecCheck::Steps::real();
        // Copied out before the member is overwritten, so that the wrapper calls the real
        // measuring and not itself.
        const auto measure = steps.measure;
        steps.measure = [this, measure](const QUrl& file, const SpecCheck::IsCancelled& isCancelled) {
            bool first = false;
            {
                // Held for the notes only. If the lock lasted through the wait below, names()
                // would block for as long as the file is held.
                const std::lock_guard<std::mutex> held(lock);
                first = measured.isEmpty();
                measured.append(file.fileName());
                threads.append(QThread::currentThreadId());
            }
            if (first && holdFirst) {
                holding = true;
                // Bounded, so that a broken stop fails the test instead of
                // hanging it.
                QDeadlineTimer deadline(test::kEventWait);
                while (!isCancelled() && !letGo && !deadline.hasExpired())
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                // Tells a stop apart from being let go or running out of time. It is set before
                // holding drops, so a test that waits for holding to become false then reads the
                // final value.
                sawStop = isCancelled();
                holding = false;
            }
            // The held file is still measured after a stop, with the same cancel query. This is
            // why the stopped check below is expected to have a report for its first row.
            return measure(file, isCancelled);
        };
        return steps;
    }
    QStringList names()
    {
        const std::lock_guard<std::mutex> held(lock);
        return measured;
    }
};

// Ends with a line break, so a test can append a further row to it directly. The dimensions are
// those of the clip made for the suite.
const QString kTwoSpots = u"Naming Convention,Dimensions\nSpot_A,320x180\nSpot_B,320x180\n"_s;

class SpecSheetModelTest : public testing::Test {
protected:
    // Encodes one short clip for the whole suite. Each delivery then copies it under the names it
    // needs, which spares an encoder run per file.
    static void SetUpTestSuite()
    {
        clips = new test::TempFolder;
        ASSERT_TRUE(test::makeWithFfmpeg(
            *clips / u"plain.mp4"_s,
            {"-f", "lavfi", "-i", "color=c=0x183050:size=320x180:rate=25:duration=1", "-c:v", "libx264", "-preset",
             "ultrafast", "-pix_fmt", "yuv420p"}));
    }
    static void TearDownTestSuite()
    {
        delete clips;
        clips = nullptr;
    }

    // A folder at `relative` holding a copy of the clip under each name
    // (which may lie in a subfolder).
    QUrl delivery(const QString& relative, const QStringList& names)
    {
        // The names given here decide which sheet rows find a file, since the content is the same
        // clip each time.
        const QString folder = temp.folder(relative);
        for (const QString& name : names) {
            // QFile::copy does not create missing folders, so the parent is made first. For
            // "deeper/Spot_B.mp4" that is the subfolder; for a plain name path() gives ".", which
            // is the delivery folder itself.
            temp.folder(relative + u'/' + QFileInfo(name).path());
            // A fatal assertion cannot be used in a function that returns a value, so a failed
            // copy is recorded and the loop goes on.
            EXPECT_TRUE(QFile::copy(*clips / u"plain.mp4"_s, folder + u'/' + name)) << name.toStdString();
        }
        return QUrl::fromLocalFile(folder);
    }
    // Writing again under a name already used replaces the sheet on disk while its URL stays the
    // same, which is how a test changes a sheet behind the model's back.
    QUrl sheetFile(const QString& name, const QString& text)
    {
        return QUrl::fromLocalFile(temp.file(u"sheets/"_s + name, text.toUtf8()));
    }
    // Waits for the sheet only, so it can be used while a check is still held. A timeout is
    // recorded as a failure but leaves just this helper; the calling test carries on.
    static void settle(const SpecSheetModel& model)
    {
        ASSERT_TRUE(test::spinUntil([&] { return !model.loading(); }));
    }
    // Waits on both flags, so that it also covers a run asked for while a sheet is still loading,
    // where the check has to follow the load.
    static void finish(const SpecSheetModel& model)
    {
        ASSERT_TRUE(test::spinUntil([&] { return !model.running() && !model.loading(); }));
    }
    // Reads the stored pairs past the model: folder path to sheet path. It is empty as long as
    // nothing has been remembered.
    std::optional<QVariantMap> memory() { return defaults.dictionary(SpecSheetModel::kRememberedKey); }

    // Must be declared before defaults, whose file lies inside it: members are initialised in
    // order of declaration and destroyed in reverse.
    test::TempFolder temp;
    Defaults defaults{temp / u"defaults.json"_s};
    Reading reading;
    static inline test::TempFolder* clips = nullptr;
};

QStringList rowNames(const SpecCheck::Result& result)
{
    QStringList names;
    for (const SpecCheck::RowResult& row : result.rows)
        names.append(row.id());
    return names;
}

} // namespace

TEST_F(SpecSheetModelTest, ANewModelStartsWithNothingChosen)
{
    SpecSheetModel model(defaults);
    // The one flag that starts out on. ChangesDuringACheckDoNotReachIt relies on this to find a
    // file in a subfolder without setting it.
    EXPECT_TRUE(model.recursive());
    EXPECT_FALSE(model.sheet());
    EXPECT_FALSE(model.folder());
    EXPECT_FALSE(model.table());
    EXPECT_FALSE(model.result());
    EXPECT_FALSE(model.error());
    EXPECT_FALSE(model.selected());
    EXPECT_FALSE(model.running());
    EXPECT_FALSE(model.cancelled());
    EXPECT_FALSE(model.loading());
    EXPECT_EQ(model.done(), 0);
    EXPECT_EQ(model.total(), 0);
    EXPECT_TRUE(model.current().isEmpty());
}

TEST_F(SpecSheetModelTest, OnlyWritesThatChangeAValueAreAnnounced)
{
    SpecSheetModel model(defaults);
    QSignalSpy recursive(&model, &SpecSheetModel::recursiveChanged);
    QSignalSpy selected(&model, &SpecSheetModel::selectedChanged);
    QSignalSpy cancelled(&model, &SpecSheetModel::cancelledChanged);
    QSignalSpy folder(&model, &SpecSheetModel::folderChanged);
    QSignalSpy sheet(&model, &SpecSheetModel::sheetChanged);
    QSignalSpy error(&model, &SpecSheetModel::errorChanged);
    QSignalSpy table(&model, &SpecSheetModel::tableChanged);
    QSignalSpy result(&model, &SpecSheetModel::resultChanged);

    // These three writes repeat the starting values, so none of them may send a signal.
    model.setRecursive(true);
    model.setSelected(std::nullopt);
    model.setCancelled(false);
    EXPECT_EQ(recursive.count() + selected.count() + cancelled.count(), 0);
    // The first pass changes each value and the second writes the same ones again, so each count
    // must stop at 1.
    for (int twice = 0; twice < 2; ++twice) {
        model.setRecursive(false);
        model.setSelected(u"Spot_A"_s);
        model.setCancelled(true);
        model.setFolder(QUrl::fromLocalFile(temp.path()));
    }
    EXPECT_EQ(recursive.count(), 1);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(folder.count(), 1);

    // The same sheet read twice: the same table, announced once; the
    // result is cleared by each load and announced each time.
    const QUrl plan = sheetFile(u"plan.csv"_s, kTwoSpots);
    model.load(plan);
    settle(model);
    model.load(plan);
    settle(model);
    EXPECT_EQ(sheet.count(), 1);
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(error.count(), 0);
    EXPECT_EQ(result.count(), 2);
    EXPECT_EQ(selected.count(), 2);  // cleared by the first load only

    // A failing sheet read twice: one error, announced once.
    const QUrl numbers = sheetFile(u"plan.numbers"_s, kTwoSpots);
    model.load(numbers);
    settle(model);
    model.load(numbers);
    settle(model);
    EXPECT_EQ(error.count(), 1);
    // One announcement for the table of plan.csv and one for its removal by the first failing
    // load. The second failure finds no table to remove.
    EXPECT_EQ(table.count(), 2);
}

TEST_F(SpecSheetModelTest, ACheckRunsOffTheMainThreadReportingFileByFileInOrder)
{
    SpecSheetModel model(defaults, reading.steps());
    const QUrl folder = delivery(u"delivery"_s, {u"Spot_A.mp4"_s, u"Spot_B.mp4"_s});
    model.setFolder(folder);
    // Three rows but only two files: Spot_C has nothing to measure, so the total counted below is
    // 2 and not 3.
    model.load(sheetFile(u"plan.csv"_s, kTwoSpots + u"Spot_C,320x180\n"_s));
    settle(model);
    ASSERT_TRUE(model.table());
    model.setSelected(u"Spot_B"_s);

    QList<Progress> seen;
    QList<QThread*> announcedOn;
    // Connected to three signals, but a state equal to the last one noted is dropped, so seen
    // lists distinct states and not signals.
    const auto note = [&] {
        announcedOn.append(QThread::currentThread());
        const Progress now{model.done(), model.total(), model.current()};
        if (seen.isEmpty() || seen.last() != now)
            seen.append(now);
    };
    for (auto signal : {&SpecSheetModel::doneChanged, &SpecSheetModel::totalChanged, &SpecSheetModel::currentChanged})
        QObject::connect(&model, signal, &model, note);
    // A listener to runningChanged may read the result at once, so the result has to be in place
    // before running turns false. Looking only after finish() would not show the order.
    bool resultBeforeEnd = false;
    QObject::connect(&model, &SpecSheetModel::runningChanged, &model, [&] {
        announcedOn.append(QThread::currentThread());
        if (!model.running())
            resultBeforeEnd = model.result().has_value();
    });

    model.run(std::nullopt);
    // The flag is up when run() returns, before the event loop has turned, so a caller never sees
    // a gap between asking and running.
    EXPECT_TRUE(model.running());
    EXPECT_FALSE(model.result());
    finish(model);

    EXPECT_TRUE(resultBeforeEnd);
    // The list has no mixed state such as {1, 2, Spot_A.mp4}, so done, total and current must all
    // hold their new values before the first of their signals goes out. The last state has every
    // file done and no current name.
    EXPECT_EQ(seen, (QList<Progress>{{0, 2, u"Spot_A.mp4"_s}, {1, 2, u"Spot_B.mp4"_s}, {2, 2, QString()}}));
    for (QThread* thread : announcedOn)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
    EXPECT_EQ(reading.names(), (QStringList{u"Spot_A.mp4"_s, u"Spot_B.mp4"_s}));
    for (Qt::HANDLE thread : reading.threads)
        EXPECT_NE(thread, QThread::currentThreadId());
    ASSERT_TRUE(model.result());
    EXPECT_EQ(rowNames(*model.result()), (QStringList{u"Spot_A"_s, u"Spot_B"_s, u"Spot_C"_s}));
    EXPECT_TRUE(model.result()->rows[0].report);
    EXPECT_TRUE(model.result()->rows[1].report);
    // A row without a matching file still appears in the result, in sheet order, only without a
    // file.
    EXPECT_FALSE(model.result()->rows[2].file);
    EXPECT_EQ(model.selected(), u"Spot_B"_s);
    EXPECT_FALSE(model.cancelled());
}

TEST_F(SpecSheetModelTest, ARunWithoutATableOrAFolderOrDuringAnotherChangesNothing)
{
    const QUrl folder = delivery(u"delivery"_s, {u"Spot_A.mp4"_s, u"Spot_B.mp4"_s});
    const QUrl plan = sheetFile(u"plan.csv"_s, kTwoSpots);

    // No folder.
    {
        SpecSheetModel model(defaults, reading.steps());
        model.load(plan);
        settle(model);
        // A run that starts clears this flag, so finding it still set afterwards shows that the
        // refused run did not get that far.
        model.setCancelled(true);
        QSignalSpy running(&model, &SpecSheetModel::runningChanged);
        model.run(std::nullopt);
        EXPECT_EQ(running.count(), 0);
        EXPECT_TRUE(model.cancelled());
    }
    // No table: a finished check's counts, then a sheet that fails.
    {
        SpecSheetModel model(defaults, reading.steps());
        model.setFolder(folder);
        model.load(plan);
        settle(model);
        model.run(std::nullopt);
        finish(model);
        ASSERT_EQ(model.total(), 2);
        // The failing load takes the table away but leaves the counts of the finished check. They
        // serve as a marker: a run that wrongly began would disturb the 2 of 2.
        model.load(sheetFile(u"plan.numbers"_s, kTwoSpots));
        settle(model);
        ASSERT_FALSE(model.table());
        model.setCancelled(true);
        QSignalSpy running(&model, &SpecSheetModel::runningChanged);
        QSignalSpy result(&model, &SpecSheetModel::resultChanged);
        model.run(std::nullopt);
        EXPECT_EQ(running.count(), 0);
        EXPECT_EQ(result.count(), 0);
        EXPECT_TRUE(model.cancelled());
        EXPECT_EQ(model.done(), 2);
        EXPECT_EQ(model.total(), 2);
    }
    // During a check.
    {
        // The block before measured two files. With them still listed no file would count as the
        // first, and the check would not be held.
        reading.measured.clear();
        reading.holdFirst = true;
        SpecSheetModel model(defaults, reading.steps());
        model.setFolder(folder);
        model.load(plan);
        settle(model);
        model.run(std::nullopt);
        // holding is set on the check's thread and does not say whether the model has published
        // its total yet, so both are awaited.
        ASSERT_TRUE(test::spinUntil([&] { return reading.holding && model.total() == 2; }));
        QSignalSpy running(&model, &SpecSheetModel::runningChanged);
        QSignalSpy result(&model, &SpecSheetModel::resultChanged);
        model.run(std::nullopt);
        EXPECT_EQ(model.total(), 2);
        EXPECT_EQ(running.count(), 0);
        EXPECT_EQ(result.count(), 0);
        reading.letGo = true;
        finish(model);
        // The spies were attached after the first run had begun, so one change of running is its
        // end and one change of the result is its outcome. A second check, started or queued,
        // would add to both counts and measure more files.
        EXPECT_EQ(running.count(), 1);
        EXPECT_EQ(result.count(), 1);
        EXPECT_EQ(reading.names(), (QStringList{u"Spot_A.mp4"_s, u"Spot_B.mp4"_s}));
    }
}

TEST_F(SpecSheetModelTest, ASheetThatFailsGivesItsErrorAndLeavesTheMemory)
{
    struct Case {
        QString name;
        QByteArray content;
        QString error;
    };
    // The first sheet has valid text under an ending that is not read, the second is a link file,
    // and the third can be read but has no known column names.
    const QList<Case> cases{
        {u"plan.numbers"_s, kTwoSpots.toUtf8(), SpecSheet::Failure::unsupported(u"plan.numbers"_s).message()},
        {u"plan.gsheet"_s, R"({"url": "https://docs.google.com/spreadsheets/d/1"})",
         SpecSheet::Failure::googleLink().message()},
        {u"plan.csv"_s, "Fruit,Taste\napple,sweet\n", SpecSheet::Failure::noHeader(u"plan.csv"_s).message()},
    };
    const QUrl folder = delivery(u"delivery"_s, {u"Spot_A.mp4"_s});
    const QVariantMap stored{{u"/elsewhere"_s, u"/elsewhere/plan.csv"_s}};
    for (const Case& sheet : cases) {
        SCOPED_TRACE(sheet.name.toStdString());
        defaults.set(SpecSheetModel::kRememberedKey, stored);
        SpecSheetModel model(defaults);
        model.setFolder(folder);
        // A good sheet is loaded first so that there is a table and a selection for the failing
        // one to clear. That load also writes a pair into the memory, so the stored value is put
        // back before the failing load.
        model.load(sheetFile(u"good.csv"_s, kTwoSpots));
        settle(model);
        ASSERT_TRUE(model.table());
        model.setSelected(u"Spot_A"_s);
        defaults.set(SpecSheetModel::kRememberedKey, stored);

        model.load(QUrl::fromLocalFile(temp.file(u"sheets/"_s + sheet.name, sheet.content)));
        settle(model);
        EXPECT_FALSE(model.table());
        EXPECT_EQ(model.error(), sheet.error);
        EXPECT_FALSE(model.result());
        EXPECT_FALSE(model.selected());
        EXPECT_EQ(model.sheet(), QUrl::fromLocalFile(temp / u"sheets/"_s + sheet.name));
        // Neither the failing sheet nor its folder has entered the memory, and the pair that was
        // there is untouched.
        EXPECT_EQ(memory(), stored);
    }
    EXPECT_TRUE(cases[1].error.contains(u"Google Sheets"_s));
}

TEST_F(SpecSheetModelTest, ASheetIsRememberedOnlyForTheFolderChosenWhenItIsRead)
{
    const QUrl a = delivery(u"A"_s, {});
    delivery(u"B"_s, {});
    const QUrl plan = sheetFile(u"plan.csv"_s, kTwoSpots);
    SpecSheetModel model(defaults);
    model.load(plan);
    settle(model);
    ASSERT_TRUE(model.table());
    // There is no folder to pair the sheet with yet, so the load leaves the memory empty.
    EXPECT_FALSE(memory());

    // A folder without an entry keeps the sheet, and is not paired with it
    // by being chosen.
    model.setFolder(a);
    settle(model);
    EXPECT_EQ(model.sheet(), plan);
    EXPECT_TRUE(model.table());
    EXPECT_FALSE(memory());

    // Given with a trailing "/", the folder is remembered without it.
    model.setFolder(QUrl::fromLocalFile(temp / u"B/"_s));
    // It is this load, with B chosen, that makes the pair. Folder A was chosen only between loads
    // and so has no entry.
    model.load(plan);
    settle(model);
    EXPECT_EQ(memory(), (QVariantMap{{temp / u"B"_s, plan.toLocalFile()}}));
}

TEST_F(SpecSheetModelTest, ChoosingAFolderAgainReadsItsSheetAgainFromDisk)
{
    const QUrl a = delivery(u"A"_s, {u"Spot_A.mp4"_s});
    const QUrl b = delivery(u"B"_s, {});
    const QUrl plan = sheetFile(u"plan.csv"_s, kTwoSpots);
    SpecSheetModel model(defaults, reading.steps());
    model.setFolder(a);
    model.load(plan);
    settle(model);
    model.setFolder(b);
    settle(model);
    // B has no remembered sheet, so the sheet and the table that came with A stay.
    EXPECT_EQ(model.sheet(), plan);
    ASSERT_TRUE(model.table());
    EXPECT_EQ(model.table()->rows.size(), 2);

    model.setFolder(a);
    // Choosing A again has just started a read of its remembered sheet, so this run is asked for
    // during a load and is covered by finish().
    model.run(std::nullopt);
    finish(model);
    ASSERT_TRUE(model.result());
    model.setSelected(u"Spot_A"_s);
    model.setFolder(b);
    settle(model);
    EXPECT_TRUE(model.result());

    // The same path now holds three rows. The table below has 3 rows only if choosing the folder
    // reads the file again and does not reuse the earlier table.
    sheetFile(u"plan.csv"_s, kTwoSpots + u"Spot_Z,320x180\n"_s);
    QSignalSpy result(&model, &SpecSheetModel::resultChanged);
    model.setFolder(a);
    settle(model);
    ASSERT_TRUE(model.table());
    EXPECT_EQ(model.table()->rows.size(), 3);
    EXPECT_FALSE(model.result());
    // The reload clears the old result and selection, since both belonged to the rows as they were
    // before.
    EXPECT_EQ(result.count(), 1);
    EXPECT_FALSE(model.selected());
    EXPECT_EQ(memory(), (QVariantMap{{a.toLocalFile(), plan.toLocalFile()}}));
}

TEST_F(SpecSheetModelTest, AFolderWhoseRememberedSheetIsGoneKeepsTheCurrentOne)
{
    const QUrl a = delivery(u"A"_s, {});
    const QUrl b = delivery(u"B"_s, {u"Spot_A.mp4"_s});
    const QUrl gone = sheetFile(u"gone.csv"_s, kTwoSpots);
    const QUrl kept = sheetFile(u"kept.csv"_s, kTwoSpots + u"Spot_C,320x180\n"_s);
    SpecSheetModel model(defaults, reading.steps());
    model.setFolder(a);
    model.load(gone);
    settle(model);
    // The memory still points A at this file, so choosing A later meets an entry whose sheet no
    // longer exists.
    ASSERT_TRUE(QFile::remove(gone.toLocalFile()));
    model.setFolder(b);
    model.load(kept);
    settle(model);
    model.run(std::nullopt);
    finish(model);

    QSignalSpy result(&model, &SpecSheetModel::resultChanged);
    QSignalSpy sheet(&model, &SpecSheetModel::sheetChanged);
    model.setFolder(a);
    settle(model);
    EXPECT_EQ(model.sheet(), kept);
    ASSERT_TRUE(model.table());
    EXPECT_EQ(model.table()->rows.size(), 3);
    EXPECT_TRUE(model.result());
    EXPECT_FALSE(model.error());
    // No signal may come even in passing, so the missing file has to be noticed before anything of
    // the current state is cleared.
    EXPECT_EQ(result.count() + sheet.count(), 0);
    // The entry for A stays although its file is gone, so the pair would count again if the file
    // came back.
    EXPECT_EQ(memory(), (QVariantMap{{a.toLocalFile(), gone.toLocalFile()}, {b.toLocalFile(), kept.toLocalFile()}}));
}

TEST_F(SpecSheetModelTest, AMalformedMemoryIsIgnoredAndReplacedWhole)
{
    const QUrl a = delivery(u"A"_s, {});
    const QUrl plan = sheetFile(u"plan.csv"_s, kTwoSpots);
    // A list, a bare string, and a map with one value that is not a string. In the map the entry
    // for the chosen folder is well formed, yet the 7 beside it makes the whole map count as
    // malformed.
    const QList<QVariant> stored{
        QVariantList{a.toLocalFile(), plan.toLocalFile()},
        plan.toLocalFile(),
        QVariantMap{{a.toLocalFile(), plan.toLocalFile()}, {u"/other"_s, 7}},
    };
    for (const QVariant& value : stored) {
        SCOPED_TRACE(value.toString().toStdString());
        defaults.set(SpecSheetModel::kRememberedKey, value);
        SpecSheetModel model(defaults);
        model.setFolder(a);
        settle(model);
        // Had any of the stored shapes been accepted, choosing the folder would have loaded the
        // plan by itself.
        EXPECT_FALSE(model.sheet());
        model.load(plan);
        settle(model);
        // The new pair stands alone: "/other" is not carried over from the malformed map.
        EXPECT_EQ(memory(), (QVariantMap{{a.toLocalFile(), plan.toLocalFile()}}));
    }
}

TEST_F(SpecSheetModelTest, AStopEndsTheCheckBeforeItsNextFileKeepingWhatItReached)
{
    const QUrl folder = delivery(u"delivery"_s, {u"Spot_A.mp4"_s, u"Spot_B.mp4"_s, u"Spot_C.mp4"_s});
    SpecSheetModel model(defaults, reading.steps());
    model.setFolder(folder);
    model.load(sheetFile(u"plan.csv"_s, kTwoSpots + u"Spot_C,320x180\n"_s));
    settle(model);
    reading.holdFirst = true;
    model.run(std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return bool(reading.holding); }));
    model.setCancelled(true);
    finish(model);

    EXPECT_TRUE(reading.sawStop);
    // The stop comes while the first file is held. That file is finished and gets its report; the
    // other two are not begun, but their rows stay in the result without one.
    EXPECT_EQ(reading.names(), QStringList{u"Spot_A.mp4"_s});
    ASSERT_TRUE(model.result());
    ASSERT_EQ(model.result()->rows.size(), 3);
    EXPECT_TRUE(model.result()->rows[0].report);
    EXPECT_FALSE(model.result()->rows[1].report);
    EXPECT_FALSE(model.result()->rows[2].report);
    EXPECT_TRUE(model.cancelled());
    // A stopped check also ends with done equal to total, so a progress display is not left part
    // way.
    EXPECT_EQ(model.done(), model.total());
    EXPECT_TRUE(model.current().isEmpty());

    // The next run starts unstopped and checks every file.
    reading.holdFirst = false;
    // Emptied so that the count of 3 below belongs to the second run alone.
    reading.measured.clear();
    model.run(std::nullopt);
    EXPECT_FALSE(model.cancelled());
    finish(model);
    EXPECT_EQ(reading.names().size(), 3);
    EXPECT_FALSE(model.cancelled());
}

TEST_F(SpecSheetModelTest, ChangesDuringACheckDoNotReachIt)
{
    // Spot_B lies in a subfolder, so it is found only if the check keeps the recursive setting it
    // began with.
    const QUrl folder = delivery(u"delivery"_s, {u"Spot_A.mp4"_s, u"deeper/Spot_B.mp4"_s});
    SpecSheetModel model(defaults, reading.steps());
    model.setFolder(folder);
    model.load(sheetFile(u"plan.csv"_s, kTwoSpots));
    settle(model);
    reading.holdFirst = true;
    model.run(std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return bool(reading.holding); }));

    model.setRecursive(false);
    model.load(sheetFile(u"other.csv"_s, u"Naming Convention,Dimensions\nPromo,1920x1080\n"_s));
    settle(model);
    ASSERT_TRUE(model.table());
    EXPECT_EQ(model.table()->rows.size(), 1);
    // Loading a sheet clears the result even while a check is under way, and that check goes on
    // and delivers its own later.
    EXPECT_FALSE(model.result());
    reading.letGo = true;
    finish(model);

    ASSERT_TRUE(model.result());
    // The result has the rows of the sheet the check started with, although the model's table by
    // now holds the single row Promo.
    EXPECT_EQ(rowNames(*model.result()), (QStringList{u"Spot_A"_s, u"Spot_B"_s}));
    EXPECT_TRUE(model.result()->rows[1].file);
    EXPECT_EQ(reading.names(), (QStringList{u"Spot_A.mp4"_s, u"Spot_B.mp4"_s}));
}

TEST_F(SpecSheetModelTest, ACheckWithoutFilesEndsWithNothingDone)
{
    const QUrl folder = delivery(u"delivery"_s, {u"Unrelated.mp4"_s});
    SpecSheetModel model(defaults, reading.steps());
    model.setFolder(folder);
    model.load(sheetFile(u"plan.csv"_s, kTwoSpots));
    settle(model);
    QSignalSpy done(&model, &SpecSheetModel::doneChanged);
    QSignalSpy total(&model, &SpecSheetModel::totalChanged);
    model.run(std::nullopt);
    finish(model);
    ASSERT_TRUE(model.result());
    EXPECT_FALSE(model.result()->rows[0].file);
    EXPECT_FALSE(model.result()->rows[1].file);
    EXPECT_EQ(model.done(), 0);
    EXPECT_EQ(model.total(), 0);
    EXPECT_TRUE(model.current().isEmpty());
    // Both counts start at 0 and stay there, so a check with nothing to measure sends no signal
    // for either.
    EXPECT_EQ(done.count() + total.count(), 0);
    EXPECT_TRUE(reading.names().isEmpty());
}

TEST_F(SpecSheetModelTest, ARunAskedWhileTheRememberedSheetLoadsChecksThatSheet)
{
    const QUrl folder = delivery(u"delivery"_s, {u"Spot_A.mp4"_s});
    const QUrl plan = sheetFile(u"plan.csv"_s, kTwoSpots);
    // Stored before the model exists, so that choosing the folder starts the load without a call
    // to load().
    defaults.set(SpecSheetModel::kRememberedKey, QVariantMap{{folder.toLocalFile(), plan.toLocalFile()}});
    SpecSheetModel model(defaults, reading.steps());
    model.setFolder(folder);
    EXPECT_TRUE(model.loading());
    // There is no table yet, but unlike a run with nothing loading this one is not dropped: it
    // waits for the sheet and then checks it.
    model.run(std::nullopt);
    finish(model);
    EXPECT_EQ(model.sheet(), plan);
    ASSERT_TRUE(model.result());
    EXPECT_EQ(rowNames(*model.result()), (QStringList{u"Spot_A"_s, u"Spot_B"_s}));
    EXPECT_TRUE(model.result()->rows[0].report);
}

TEST_F(SpecSheetModelTest, AModelGoingAwayStopsItsCheck)
{
    const QUrl folder = delivery(u"delivery"_s, {u"Spot_A.mp4"_s, u"Spot_B.mp4"_s});
    // Held by pointer so that the model can be destroyed while its check is still inside a file.
    auto model = std::make_unique<SpecSheetModel>(defaults, reading.steps());
    model->setFolder(folder);
    model->load(sheetFile(u"plan.csv"_s, kTwoSpots));
    settle(*model);
    reading.holdFirst = true;
    model->run(std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return bool(reading.holding); }));
    model.reset();
    ASSERT_TRUE(test::spinUntil([&] { return !reading.holding; }));
    // Shows that the wait ended because of the destruction and not because its time ran out.
    EXPECT_TRUE(reading.sawStop);
    // The check's end and its last report land on nothing.
    ASSERT_TRUE(test::spinUntil([] { return workPool().activeThreadCount() == 0; }));
    // Delivers whatever the check queued on its way out, now that its model no longer exists. The
    // wait for the pool before this also keeps Reading from being destroyed while a check still
    // uses it.
    QCoreApplication::processEvents();
    EXPECT_EQ(reading.names(), QStringList{u"Spot_A.mp4"_s});
}

TEST_F(SpecSheetModelTest, TheNewestLoadWinsOverAnOlderReadStillUnderWay)
{
    // A sheet of many rows takes a while to read; one chosen after it is
    // read sooner and must not be overwritten when the first ends.
    QString many = u"Naming Convention,Dimensions\n"_s;
    for (int row = 0; row < 100'000; ++row)
        many += u"Spot_%1,320x180\n"_s.arg(row);
    const QUrl slow = sheetFile(u"slow.csv"_s, many);
    const QUrl quick = sheetFile(u"quick.csv"_s, kTwoSpots);
    const QUrl folder = delivery(u"delivery"_s, {});
    SpecSheetModel model(defaults);
    model.setFolder(folder);
    QSignalSpy loading(&model, &SpecSheetModel::loadingChanged);
    // The two loads follow each other without a turn of the event loop, so the first has no chance
    // to be published before the second is asked for.
    model.load(slow);
    model.load(quick);
    settle(model);
    ASSERT_TRUE(model.table());
    EXPECT_EQ(model.table()->rows.size(), 2);
    EXPECT_EQ(model.sheet(), quick);
    EXPECT_EQ(loading.count(), 2);  // on, then off once the newest was published
    // The older read ends on nothing.
    ASSERT_TRUE(test::spinUntil([] { return workPool().activeThreadCount() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(model.table()->rows.size(), 2);
    // Only the newest sheet is paired with the folder; the older read must not write its own path
    // when it ends.
    EXPECT_EQ(memory(), (QVariantMap{{folder.toLocalFile(), quick.toLocalFile()}}));
}
