/*
 * Tests the background runs that estimate a list of files and publish their sizes through the
 * event loop. refresh() starts a run and returns at once, so the tests spin the event loop until
 * estimating() turns false. To fix the order of overlapping runs, HeldEstimates wraps the real
 * estimator and stops it at a semaphore for each file. A newer refresh or the destruction of the
 * object makes an older run stop before its next file and drop what it found.
 */
#include "media/convert/VideoEstimates.h"

#include "media/convert/VideoEstimate.h"
#include "platform/files/NativePath.h"

#include "support/EventLoop.h"
#include "support/TempFolder.h"
#include "support/VideoClips.h"

#include <QMutex>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using MediaConvert::VideoFormat;
using MediaConvert::VideoSize;
using test::spinUntil;

const MediaConvert::GIFOptions kGif{12, 0.5};

// The real estimate, held back per file until the test lets it go, and
// counted as it starts and ends.
struct HeldEstimates {
    // Guards the name list and the gate lookup, as two runs can be inside the estimator at once.
    QMutex lock;
    // The semaphores belong to the test and have to outlive any run that may still wait on them. A
    // file without an entry isn't held back.
    QHash<QString, QSemaphore*> gates;
    std::atomic<int> started = 0;
    std::atomic<int> ended = 0;
    QStringList asked;

    VideoEstimates::Estimator estimator()
    {
        // Captures this object by pointer, so it must outlive every run started with the
        // estimator.
        return [this](const QUrl& file, VideoFormat format, VideoSize size, const MediaConvert::GIFOptions& gif) {
            QSemaphore* gate = nullptr;
            {
                // Released before the wait on the gate; a run held there with the lock would keep
                // the other one from starting, and `started` would never reach 2.
                QMutexLocker held(&lock);
                asked.append(file.fileName());
                gate = gates.value(file.fileName());
            }
            // Counted before the gate, so that a test can wait until a run is certainly at its
            // file.
            ++started;
            if (gate)
                gate->acquire();
            const std::optional<qint64> bytes = MediaConvert::estimateVideoSize(file, format, size, gif);
            ++ended;
            return bytes;
        };
    }
};

class VideoEstimatesTest : public test::TempFolderTest {
protected:
    QUrl clip(const QString& name, double seconds = 1)
    {
        const QString path = temp / name;
        EXPECT_TRUE(test::makeClip(path, {.size = {160, 90}, .seconds = seconds, .sound = true}));
        return fileURL(path);
    }
};

TEST_F(VideoEstimatesTest, ARunSumsTheSizesOfTheFilesItCouldEstimate)
{
    const QUrl first = clip(u"first.mp4"_s);
    // Twice as long as the first, so the two sizes differ and a sum that took one of them twice
    // would be caught.
    const QUrl second = clip(u"second.mp4"_s, 2);
    const QUrl broken = fileURL(temp.file(u"broken.mp4"_s, "not a movie"));
    VideoEstimates estimates;
    // The unreadable file stands in the middle, to show that the run carries on after it.
    estimates.refresh({first, broken, second}, VideoFormat::wav, VideoSize::source, kGif);
    // True as soon as refresh() returns, before the event loop has had a turn.
    EXPECT_TRUE(estimates.estimating());
    ASSERT_TRUE(spinUntil([&] { return !estimates.estimating(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(estimates.sizes().contains(first));
    ASSERT_TRUE(estimates.sizes().contains(second));
    EXPECT_FALSE(estimates.sizes().contains(broken));
    EXPECT_EQ(estimates.total({first, broken, second}), estimates.sizes()[first] + estimates.sizes()[second]);
    // Only the files asked about count: one added since has no size yet.
    EXPECT_EQ(estimates.total({first, clip(u"later.mp4"_s)}), estimates.sizes()[first]);

    // An empty list clears the old sizes straight away, without waiting for a run.
    estimates.refresh({}, VideoFormat::wav, VideoSize::source, kGif);
    EXPECT_TRUE(estimates.sizes().isEmpty());
    EXPECT_TRUE(spinUntil([&] { return !estimates.estimating(); }));
}

TEST_F(VideoEstimatesTest, AnOverlappingOlderRunNeitherStoresNorEndsTheNewerOne)
{
    const QUrl old = clip(u"old.mp4"_s);
    const QUrl next = clip(u"next.mp4"_s);
    // Has no gate: were the older run to go on, it would pass straight through and leave its name
    // in `asked`.
    const QUrl oldSecond = clip(u"old-second.mp4"_s);
    HeldEstimates held;
    QSemaphore oldGate;
    QSemaphore nextGate;
    held.gates.insert(u"old.mp4"_s, &oldGate);
    held.gates.insert(u"next.mp4"_s, &nextGate);
    VideoEstimates estimates(held.estimator());

    estimates.refresh({old, oldSecond}, VideoFormat::wav, VideoSize::source, kGif);
    // The newer run may start only once the older one is held inside its first file; otherwise the
    // two might not overlap.
    ASSERT_TRUE(spinUntil([&] { return held.started == 1; }));
    estimates.refresh({next}, VideoFormat::mp3, VideoSize::source, kGif);
    ASSERT_TRUE(spinUntil([&] { return held.started == 2; }));

    // The older run ends its file while the newer one is still at work.
    oldGate.release();
    ASSERT_TRUE(spinUntil([&] { return held.ended == 1; }, std::chrono::seconds(30)));
    // `ended` is counted before the estimator returns, so the result still has to travel to the
    // object; this gives a wrongly stored size time to show up.
    test::runEventLoop(std::chrono::milliseconds(200));
    EXPECT_TRUE(estimates.sizes().isEmpty());
    EXPECT_TRUE(estimates.estimating());

    nextGate.release();
    ASSERT_TRUE(spinUntil([&] { return !estimates.estimating(); }, std::chrono::seconds(30)));
    EXPECT_EQ(estimates.sizes().keys(), QList<QUrl>{next});
    // The MP3 estimate of the newer run, not the older run's WAV.
    EXPECT_EQ(estimates.sizes().value(next),
              MediaConvert::estimateVideoSize(next, VideoFormat::mp3, VideoSize::source, kGif));
    // The older run went no further than the file it was at.
    test::runEventLoop(std::chrono::milliseconds(200));
    EXPECT_FALSE(held.asked.contains(u"old-second.mp4"_s));
}

TEST_F(VideoEstimatesTest, GoingAwayStopsTheRunBeforeItsNextFile)
{
    const QUrl first = clip(u"first.mp4"_s);
    const QUrl second = clip(u"second.mp4"_s);
    HeldEstimates held;
    QSemaphore gate;
    held.gates.insert(u"first.mp4"_s, &gate);
    // Held by pointer so that it can be destroyed in the middle of a run.
    auto estimates = std::make_unique<VideoEstimates>(held.estimator());
    estimates->refresh({first, second}, VideoFormat::wav, VideoSize::source, kGif);
    ASSERT_TRUE(spinUntil([&] { return held.started == 1; }));

    // Destroyed while the gate is still shut: a destructor that waited for the file at work would
    // hang here.
    estimates.reset();
    gate.release();
    ASSERT_TRUE(spinUntil([&] { return held.ended == 1; }, std::chrono::seconds(30)));
    // Leaves time for a second file to be asked for, which must not happen.
    test::runEventLoop(std::chrono::milliseconds(300));
    EXPECT_EQ(held.asked, QStringList{u"first.mp4"_s});
}

} // namespace
} // namespace tarnwick
