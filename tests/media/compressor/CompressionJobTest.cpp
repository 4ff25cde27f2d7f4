/*
 * Drives compression jobs with a scripted reducer, so that a test decides when a file ends, what
 * progress it reports and whether it fails. Reductions run on other threads and block inside the
 * gate. A test starts a job, waits until the expected number is running, releases files, and then
 * reads the job's results and meter. Releasing waits until the job has recorded the file, so the
 * expectations that follow see a settled state. The last test uses the standard reducer on a real
 * PDF instead.
 */
#include "media/compressor/CompressionJob.h"

#include "core/files/FolderPaths.h"
#include "core/panes/TabListing.h"
#include "core/panes/TabModel.h"
#include "media/compressor/CompressError.h"
#include "platform/files/NativePath.h"
#include "platform/sound/TrashSound.h"
#include "platform/trash/Trash.h"
#include "media/compressor/PhotoPDF.h"
#include "support/EventLoop.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <QSet>

#include <gtest/gtest.h>

#include <condition_variable>
#include <limits>
#include <mutex>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Compressor::Outcome;
using test::spinUntil;

// Reductions the test lets finish one by one: each waits until the test
// releases its file (or the job's flag is set, when it heeds the flag),
// reports what the test scripted, and writes a small copy beside the source.
class Gate {
public:
    CompressionJob::Reducer reducer(bool heedsFlag = false)
    {
        return [this, heedsFlag](const QUrl& source, qint64 targetBytes, const CompressionJob::Request& request,
                                 const std::function<void(double)>& progress, const CancelFlag& flag) -> Outcome {
            // Held through the waiting loop below, but the condition variable gives the lock up
            // while it sleeps, so several reductions can be inside at once and the test can change
            // the shared lists.
            std::unique_lock held(lock_);
            callbacks_.insert(source, progress);
            ++running_;
            peak_ = std::max(peak_, running_);
            started_.append(source);
            // Shares left over from an earlier run of the same file are dropped, so a report
            // reaches only a reduction that is already running.
            reports_.remove(source);
            changed_.notify_all();
            // The flag is set without a word to this gate: looked at often.
            while (!released_.contains(source) && !(heedsFlag && flag.isCancelled())) {
                if (reports_.contains(source)) {
                    // Taking the shares out delivers them once. The callback runs with the gate's
                    // lock held, so it must not call back into the gate.
                    for (const double fraction : reports_.take(source))
                        progress(fraction);
                    // Counted after the last share was passed on, so a waiting report() wakes only
                    // when the whole list was delivered.
                    ++reported_;
                    changed_.notify_all();
                }
                changed_.wait_for(held, std::chrono::milliseconds(10));
            }
            // Removes one entry, not all: a file listed twice needs two releases, and the first
            // does not let the second run through.
            released_.removeOne(source);
            --running_;
            // Thrown before the copy is written, so a cancelled reduction leaves nothing in the
            // folder. The lock is freed as the exception leaves the function.
            if (heedsFlag && flag.isCancelled())
                throw Compressor::CompressError::cancelled();
            // The rest touches no shared state, so file work does not hold up the other
            // reductions.
            held.unlock();
            // The name scripts the failure: a source whose name starts with "bad" ends as one that
            // cannot be made smaller.
            if (lastPathComponent(source).startsWith(u"bad"_s))
                throw Compressor::CompressError::notSmaller(lastPathComponent(source));
            const QUrl folder = request.destination ? *request.destination : fileURL(parentPath(source));
            const QUrl copy = childURL(folder, nameWithoutExtension(source) + u" (compressed)."_s +
                                                   pathExtension(lastPathComponent(source)));
            QFile written(localPath(copy));
            if (written.open(QIODevice::WriteOnly))
                written.write("light");
            // The figures are scripted, not measured: 5 is the length of "light", and the last
            // field is true for a target of 5 bytes or more.
            return {copy, 10, 5, u"done"_s, targetBytes >= 5};
        };
    }

    // Lets the file's reduction finish, and waits until it was recorded.
    void release(const QUrl& source, const CompressionJob& job)
    {
        // Read before the release, since the reduction may end at once afterwards; a count taken
        // later could already include this file, and the wait below would then never be met.
        const qsizetype done = recorded(job);
        {
            const std::lock_guard held(lock_);
            released_.append(source);
        }
        changed_.notify_all();
        EXPECT_TRUE(spinUntil([&] { return recorded(job) > done; }));
    }
    // Has the running reduction of the file report these shares, and waits
    // until the job heard them.
    void report(const QUrl& source, QList<double> fractions)
    {
        // The count is read under the same lock that inserts the shares, so the delivery cannot
        // fall between the two and be missed.
        int before = 0;
        {
            const std::lock_guard held(lock_);
            before = reported_;
            reports_.insert(source, std::move(fractions));
        }
        changed_.notify_all();
        std::unique_lock held(lock_);
        // This wait has no time limit, so the file's reduction must be running and not yet
        // released when report() is called.
        changed_.wait(held, [&] { return reported_ > before; });
        held.unlock();
        // The gate knows only that the callback was called, on the reduction's thread. Turning the
        // event loop gives the job time to take the shares in on the test's thread.
        test::runEventLoop(std::chrono::milliseconds(20));
    }
    // The progress callback the file's reduction was given.
    std::function<void(double)> callback(const QUrl& source) const
    {
        // Returns a copy, so the test can call it without the lock and even after the reduction
        // has ended.
        const std::lock_guard held(lock_);
        return callbacks_.value(source);
    }
    // Waits for exactly this number, not for at least it. The number falls when a reduction leaves
    // the gate, which is before the job has recorded its result.
    bool waitForRunning(qsizetype count)
    {
        return spinUntil([&] {
            const std::lock_guard held(lock_);
            return running_ == count;
        });
    }
    QList<QUrl> started() const
    {
        const std::lock_guard held(lock_);
        return started_;
    }
    int peak() const
    {
        const std::lock_guard held(lock_);
        return peak_;
    }

    // Failures count too, so that release() also returns for a file scripted to fail.
    static qsizetype recorded(const CompressionJob& job) { return job.outcomes().size() + job.failures().size(); }

private:
    // Guards the lists and counters below, which the reducer threads and the test both use;
    // mutable so that the const readers can lock it.
    mutable std::mutex lock_;
    std::condition_variable changed_;
    QList<QUrl> released_;
    QHash<QUrl, QList<double>> reports_;
    QHash<QUrl, std::function<void(double)>> callbacks_;
    QList<QUrl> started_;
    int running_ = 0;
    int peak_ = 0;
    int reported_ = 0;
};

class CompressionJobTest : public test::TempHomeTest {
protected:
    // A function that does nothing stands in for the trash sound while a test runs; TearDown takes
    // it away again.
    void SetUp() override { trashSound = [] {}; }
    void TearDown() override { trashSound = nullptr; }

    QUrl source(const QString& name) { return fileURL(temp.file(name, "heavy source")); }
    CompressionJob::Request request(QList<QUrl> files, CompressSheet::Group group = CompressSheet::Group::images)
    {
        CompressionJob::Request made;
        made.files = std::move(files);
        made.group = group;
        return made;
    }
    static QList<QUrl> sourcesOf(const QList<CompressionJob::Result>& results)
    {
        QList<QUrl> urls;
        for (const CompressionJob::Result& result : results)
            urls.append(result.first);
        return urls;
    }

    // The reducers hold a pointer to this gate. The jobs are locals of the test bodies and so are
    // destroyed before it.
    Gate gate;
    OperationJournal journal{temp / u"journal.json"_s};
};

TEST_F(CompressionJobTest, AnEmptyListEndsAtOnceAndReloadsTheTabOnce)
{
    TabModel tab(fileURL(temp.path()));
    // The tab's own first load must be over before the counter is connected, or it would be
    // counted as a reload by the job.
    ASSERT_TRUE(spinUntil([&] { return !tab.isLoading(); }));
    int reloads = 0;
    // The signal comes when loading starts and when it ends; counting only the starts makes one
    // reload count as one.
    QObject::connect(&tab.listing(), &TabListing::isLoadingChanged, [&] { reloads += tab.isLoading() ? 1 : 0; });

    CompressionJob job(gate.reducer(), {}, &journal);
    job.start(request({}), &tab, &tab);
    // Even with nothing to do the job counts as running right after start(), and ends only later,
    // while the test spins.
    EXPECT_TRUE(job.running());
    EXPECT_EQ(job.statusText(), u"Reducing…"_s);
    ASSERT_TRUE(spinUntil([&] { return !job.running(); }));
    // The total is 1 rather than 0 for an empty list, and the overall share stays at a plain 0.
    EXPECT_EQ(job.meter().total, 1);
    EXPECT_DOUBLE_EQ(job.meter().overall, 0);
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(tab.pendingSelectionNames());
}

TEST_F(CompressionJobTest, ResultsStayInListOrderWhateverOrderTheyFinishIn)
{
    const QUrl one = source(u"1.png"_s), two = source(u"2.png"_s), three = source(u"3.png"_s);
    CompressionJob job(gate.reducer(), {}, &journal);
    job.start(request({one, two, three}), nullptr, nullptr);
    // Two images run at a time, so the third waits for a slot.
    ASSERT_TRUE(gate.waitForRunning(2));
    // A second start while running changes nothing.
    job.start(request({three}), nullptr, nullptr);
    EXPECT_EQ(job.meter().total, 3);

    gate.release(two, job);
    ASSERT_TRUE(gate.waitForRunning(2));
    gate.release(three, job);
    // The second and third files are recorded while the first still runs; the first must then be
    // put in front of them, not appended.
    EXPECT_EQ(sourcesOf(job.outcomes()), (QList<QUrl>{two, three}));
    gate.release(one, job);
    ASSERT_TRUE(spinUntil([&] { return !job.running(); }));
    EXPECT_EQ(sourcesOf(job.outcomes()), (QList<QUrl>{one, two, three}));
    EXPECT_DOUBLE_EQ(job.meter().overall, 1);
    EXPECT_EQ(gate.peak(), 2);
}

TEST_F(CompressionJobTest, FilesThatWouldShareANameNeverRunTogether)
{
    // The two a files clash by name without extension, although their full names differ, so they
    // may not run side by side.
    const QUrl a = source(u"a.png"_s), aJpeg = source(u"a.jpg"_s), b = source(u"b.png"_s);
    CompressionJob job(gate.reducer(), {}, &journal);
    job.start(request({a, aJpeg, b}), nullptr, nullptr);
    ASSERT_TRUE(gate.waitForRunning(2));
    // The two run on two threads, which enter in either order.
    const QList<QUrl> first = gate.started();
    EXPECT_EQ(QSet<QUrl>(first.begin(), first.end()), (QSet<QUrl>{a, b}));
    // The active files are in list order, whichever thread entered the gate first, which keeps the
    // status text below stable.
    EXPECT_EQ(job.active(), (QList<QUrl>{a, b}));
    EXPECT_EQ(job.statusText(), u"Reducing a.png and b.png…"_s);
    // b's end frees a slot, but a.jpg still waits for a.
    gate.release(b, job);
    EXPECT_EQ(job.statusText(), u"Reducing a.png…"_s);
    // Still two started: one slot is free, yet the only file left is a.jpg, which must not overlap
    // with a.png.
    EXPECT_EQ(gate.started().size(), 2);
    gate.release(a, job);
    ASSERT_TRUE(gate.waitForRunning(1));
    EXPECT_EQ(gate.started().last(), aJpeg);
    gate.release(aJpeg, job);
    ASSERT_TRUE(spinUntil([&] { return !job.running(); }));
    EXPECT_EQ(sourcesOf(job.outcomes()), (QList<QUrl>{a, aJpeg, b}));
}

TEST_F(CompressionJobTest, AFileListedTwiceIsReducedTwiceOneAfterTheOther)
{
    const QUrl a = source(u"a.png"_s), b = source(u"b.png"_s);
    CompressionJob job(gate.reducer(), {}, &journal);
    job.start(request({a, b, a}), nullptr, nullptr);
    ASSERT_TRUE(gate.waitForRunning(2));
    gate.release(a, job);
    ASSERT_TRUE(gate.waitForRunning(2));
    const QList<QUrl> started = gate.started();
    ASSERT_EQ(started.size(), 3);
    // Only the first two entries are compared as a set, since their threads may enter in either
    // order; the third start is certain to be the repeated file.
    EXPECT_EQ(QSet<QUrl>(started.begin(), started.begin() + 2), (QSet<QUrl>{a, b}));
    EXPECT_EQ(started.last(), a) << "the second a only after the first ended";
    gate.release(a, job);
    gate.release(b, job);
    ASSERT_TRUE(spinUntil([&] { return !job.running(); }));
    // The results are a, a, b although the list was a, b, a: both results of the same file stand
    // together.
    EXPECT_EQ(sourcesOf(job.outcomes()), (QList<QUrl>{a, a, b}));
    EXPECT_EQ(job.meter().finished, 3);
}

TEST_F(CompressionJobTest, PDFsRunOneAtATime)
{
    const QUrl a = source(u"a.pdf"_s), b = source(u"b.pdf"_s);
    CompressionJob job(gate.reducer(), {}, &journal);
    job.start(request({a, b}, CompressSheet::Group::pdf), nullptr, nullptr);
    ASSERT_TRUE(gate.waitForRunning(1));
    // Gives a second reduction time to start if the job were to allow one; without this pause the
    // check of the active files could pass too early.
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_EQ(job.active(), QList<QUrl>{a});
    gate.release(a, job);
    gate.release(b, job);
    ASSERT_TRUE(spinUntil([&] { return !job.running(); }));
    EXPECT_EQ(gate.peak(), 1);
}

TEST_F(CompressionJobTest, ProgressNeverMovesBackAndLateReportsAreDropped)
{
    const QUrl a = source(u"a.mov"_s), b = source(u"b.mov"_s);
    CompressionJob job(gate.reducer(), {}, &journal);
    job.start(request({a, b}, CompressSheet::Group::video), nullptr, nullptr);
    ASSERT_TRUE(gate.waitForRunning(2));
    gate.report(a, {0.6});
    EXPECT_DOUBLE_EQ(job.currentFileFraction(), 0.6);
    // The meter averages over the files: 0.6 of one and nothing of the other make 0.6 / 2 = 0.3.
    EXPECT_DOUBLE_EQ(job.meter().overall, 0.3);
    // One share lower than the last and one that is not a number: neither may change the 0.6
    // already shown.
    gate.report(a, {0.2, std::numeric_limits<double>::quiet_NaN()});
    EXPECT_DOUBLE_EQ(job.currentFileFraction(), 0.6);
    EXPECT_DOUBLE_EQ(job.meter().overall, 0.3);
    gate.release(a, job);
    // The finished file now counts as a whole, 1 of 2, although its last report was 0.6.
    EXPECT_DOUBLE_EQ(job.meter().overall, 0.5);
    EXPECT_EQ(job.currentFileFraction(), 0);  // b reported nothing yet
    // A report of a file already recorded is dropped.
    gate.callback(a)(1.0);
    // Time for the late report to arrive; checking at once would prove nothing if it is handed
    // over through the event loop.
    test::runEventLoop(std::chrono::milliseconds(20));
    EXPECT_DOUBLE_EQ(job.meter().overall, 0.5);
    EXPECT_FALSE(job.meter().files.contains(a));
    // Here the invalid share is the first one for b, so there is no earlier value to fall back on,
    // and the meter must still hold at 0.5.
    gate.report(b, {std::numeric_limits<double>::quiet_NaN()});
    EXPECT_DOUBLE_EQ(job.meter().overall, 0.5);
    gate.release(b, job);
    ASSERT_TRUE(spinUntil([&] { return !job.running(); }));
    EXPECT_DOUBLE_EQ(job.meter().overall, 1);
    EXPECT_TRUE(job.meter().files.isEmpty());
}

TEST_F(CompressionJobTest, CancelLetsTheRunningFilesEndAndStartsNoMore)
{
    QList<QUrl> files;
    for (const QString& name : {u"1.png"_s, u"2.png"_s, u"3.png"_s, u"4.png"_s, u"5.png"_s})
        files.append(source(name));
    CompressionJob job(gate.reducer(), {}, &journal);
    job.start(request(files), nullptr, nullptr);
    ASSERT_TRUE(gate.waitForRunning(2));
    // This gate ignores the flag, so the two running files still need their release and end as
    // normal results; the flag only keeps the other three from starting.
    job.cancel();
    EXPECT_TRUE(job.flag()->isCancelled());
    gate.release(files[0], job);
    gate.release(files[1], job);
    ASSERT_TRUE(spinUntil([&] { return !job.running(); }));
    EXPECT_EQ(sourcesOf(job.outcomes()), (QList<QUrl>{files[0], files[1]}));
    EXPECT_TRUE(job.failures().isEmpty());
    EXPECT_TRUE(job.cancelled());
    // Two of five files were done, 2 / 5 = 0.4: a cancelled job does not jump to full.
    EXPECT_DOUBLE_EQ(job.meter().overall, 0.4);
    EXPECT_EQ(gate.started().size(), 2);

    // The next start clears the flag.
    job.start(request({}), nullptr, nullptr);
    EXPECT_FALSE(job.flag()->isCancelled());
    EXPECT_FALSE(job.cancelled());
}

TEST_F(CompressionJobTest, AReducerThatHeedsCancelLeavesNoCopyAndFails)
{
    const QUrl a = source(u"a.mov"_s), b = source(u"b.mov"_s);
    // With a reducer that heeds the flag no release is needed: the gate looks at it at least about
    // every 10 milliseconds and throws.
    CompressionJob job(gate.reducer(true), {}, &journal);
    job.start(request({a, b}, CompressSheet::Group::video), nullptr, nullptr);
    ASSERT_TRUE(gate.waitForRunning(2));
    job.cancel();
    ASSERT_TRUE(spinUntil([&] { return !job.running(); }));
    // A file stopped in the middle is recorded as a failure with the cancellation's message,
    // unlike files that never started, which appear in neither list.
    ASSERT_EQ(job.failures().size(), 2);
    EXPECT_EQ(job.failures()[0].first, a);
    EXPECT_EQ(job.failures()[0].second, Compressor::CompressError::cancelled().message());
    EXPECT_TRUE(QDir(temp.path()).entryList({u"*(compressed)*"_s}).isEmpty());
}

TEST_F(CompressionJobTest, FailuresAreRecordedInListOrderAndTheFirstResultIsSelected)
{
    const QUrl bad = source(u"bad.png"_s), good = source(u"good.png"_s);
    TabModel tab(fileURL(temp.path()));
    CompressionJob job(gate.reducer(), {}, &journal);
    job.start(request({bad, good}), &tab, &tab);
    ASSERT_TRUE(gate.waitForRunning(2));
    // The good file ends first, so the later failure must not disturb the selection of its copy.
    gate.release(good, job);
    gate.release(bad, job);
    ASSERT_TRUE(spinUntil([&] { return !job.running(); }));
    ASSERT_EQ(job.failures().size(), 1);
    EXPECT_EQ(job.failures()[0], (CompressionJob::Failure{bad, u"bad.png cannot be made smaller without losing too "
                                                               u"much."_s}));
    // The job's end is not the end of the tab's reload; the selection is settled only once loading
    // is over and no names are pending.
    ASSERT_TRUE(spinUntil([&] { return !tab.isLoading() && !tab.pendingSelectionNames(); }));
    EXPECT_EQ(tab.selectedURLs(), QSet<QUrl>{fileURL(temp / u"good (compressed).png"_s)});
}

TEST_F(CompressionJobTest, ReplaceGivesTheCopyTheOriginalsPlace)
{
    const QUrl photo = source(u"photo.png"_s);
    // The other jobs get an empty function here; replacing needs a working one to move the
    // original to the trash.
    CompressionJob job(gate.reducer(), trashItemReturningURL, &journal);
    CompressionJob::Request replacing = request({photo});
    replacing.replace = true;
    job.start(replacing, nullptr, nullptr);
    ASSERT_TRUE(gate.waitForRunning(1));
    gate.release(photo, job);
    ASSERT_TRUE(spinUntil([&] { return !job.running(); }));
    ASSERT_EQ(job.outcomes().size(), 1);
    // The outcome names the original's address, not that of the "(compressed)" copy, and the
    // content read below shows that the copy really took that place.
    EXPECT_EQ(job.outcomes()[0].second.url, photo);
    QFile replaced(localPath(photo));
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_EQ(replaced.readAll(), "light");
    // The replacement leaves one entry in the journal.
    EXPECT_EQ(journal.entries().size(), 1);
}

// Pages redrawn as pictures would lose their pixel size: under Lock
// resolution a PDF keeps its text whatever method was asked for.
TEST_F(CompressionJobTest, PagesAsImagesUnderLockResolutionKeepTheText)
{
    const QString paper = temp / u"paper.pdf"_s;
    test::writePhotoPDF(paper, 1);
    struct Case {
        bool lockResolution;
        QString noteEnd;
    };
    // The same request runs twice and differs only in the lock, so the change in the note comes
    // from it alone.
    const Case cases[] = {{true, u"text and vectors kept"_s}, {false, u"text is no longer selectable"_s}};
    for (const Case& c : cases) {
        CompressionJob job(CompressionJob::standardReducer(), {}, &journal);
        CompressionJob::Request asked = request({fileURL(paper)}, CompressSheet::Group::pdf);
        asked.pdfMethod = Compressor::PDFMethod::pagesAsImages;
        asked.lockResolution = c.lockResolution;
        asked.ratio = 0.9;
        job.start(asked, nullptr, nullptr);
        // The standard reducer does real work on the PDF, hence the much longer limit than for the
        // scripted reductions.
        ASSERT_TRUE(spinUntil([&] { return !job.running(); }, std::chrono::seconds(120)));
        // If there is no result, the job's own failure message is printed with the assertion.
        ASSERT_EQ(job.outcomes().size(), 1) << (job.failures().isEmpty() ? QString() : job.failures()[0].second)
                                                   .toStdString();
        const QString note = job.outcomes()[0].second.note;
        EXPECT_TRUE(note.contains(c.noteEnd)) << note.toStdString();
        // Removes the copy so that the second case begins with the same folder as the first.
        ASSERT_TRUE(QFile::remove(localPath(job.outcomes()[0].second.url)));
    }
}

} // namespace
} // namespace tarnwick
