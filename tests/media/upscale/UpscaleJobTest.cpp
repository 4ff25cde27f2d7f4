/*
 * Runs UpscaleJob from start to finish on real files in a temporary home and checks the names
 * written, the failures, the signals and the tab reloads. The fixture supplies pictures, two
 * loaded tabs and a worker built round a network that counts its windows, so a test can tell
 * whether any enlarging took place or stop the job at a chosen tile. start returns while the job
 * is still running; the tests therefore spin the event loop until running turns false before they
 * look at the results.
 */
#include "media/upscale/UpscaleJob.h"

#include "core/panes/TabModel.h"
#include "media/images/ImageConvert.h"
#include "media/upscaler/NearestNetwork.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"

#include "support/EventLoop.h"
#include "support/NameTakenMeanwhile.h"
#include "support/TabReloads.h"
#include "support/TempHome.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::NameTakenMeanwhile;
using test::spinUntil;
using Reloads = test::TabReloads;

// The nearest network of the tests, safe for one run at a time, with a hook
// that sees each window and a count of the windows.
class CountingNetwork final : public Upscaler::UpscaleNetwork {
public:
    void forward(const cv::Mat& input, const std::function<void(const cv::Mat&)>& read) override
    {
        // Covers the count, the hook and network_ together, so windows are numbered in the order
        // in which they are computed.
        const std::lock_guard held(lock_);
        ++windows;
        // Called before the window is computed and with the lock held: a hook that called forward
        // on this network would block, as std::mutex cannot be taken twice by one thread. Numbers
        // start at 1.
        if (onWindow)
            onWindow(windows);
        network_.forward(input, read);
        // Emptied after each call so that nothing gathers there over a large picture; the count is
        // kept separately.
        network_.windows.clear();
    }
    // Atomic because the tests read it without taking the lock.
    std::atomic<int> windows = 0;
    std::function<void(int)> onWindow;

private:
    std::mutex lock_;
    test::NearestNetwork network_;
};

class UpscaleJobTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        folder = temp.folder(u"pictures"_s);
        tab = std::make_unique<TabModel>(fileURL(folder));
        otherTab = std::make_unique<TabModel>(fileURL(temp.folder(u"other"_s)));
        // Waits for the tabs' first loading to end, so that reloads counted later in a test come
        // from the job.
        ASSERT_TRUE(spinUntil([&] { return !tab->isLoading() && !otherTab->isLoading(); }));
    }

    QUrl picture(const QString& name, const char* format, QSize size = {30, 20})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(200, 120, 40));
        QImageWriter writer(folder + u'/' + name, format);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that has a result.
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return fileURL(folder + u'/' + name);
    }

    UpscaleJob::Worker worker()
    {
        // The network is a member of the fixture, so the shared pointer gets a deleter that does
        // nothing; the default one would delete an object that was not made with new. Jobs are
        // locals of the test bodies and end before the fixture does.
        return UpscaleJob::standardWorker([this](const QString&) {
            return std::shared_ptr<Upscaler::UpscaleNetwork>(&network, [](Upscaler::UpscaleNetwork*) {});
        });
    }

    // Runs the job over `sources` to its end.
    void runAll(UpscaleJob& job, const QList<QUrl>& sources, int factor = 4, TabModel* target = nullptr,
                TabModel* source = nullptr)
    {
        // The last field is the destination folder; with nullopt the results land next to their
        // sources.
        job.start({sources, factor, Upscaler::Mode::photo, Upscaler::Denoise::medium, std::nullopt}, target, source);
        // A fatal failure leaves this helper but not the test that called it, so the checks after
        // runAll are still carried out.
        ASSERT_TRUE(job.running());
        ASSERT_TRUE(spinUntil([&] { return !job.running(); }));
    }

    static QStringList writtenNames(const UpscaleJob& job)
    {
        QStringList names;
        for (const auto& [source, written] : job.outcomes())
            names.append(written.fileName());
        return names;
    }

    QString folder;
    std::unique_ptr<TabModel> tab;
    std::unique_ptr<TabModel> otherTab;
    CountingNetwork network;
};

TEST_F(UpscaleJobTest, StartingWithoutSourcesOrWhileRunningChangesNothing)
{
    UpscaleJob job(worker());
    job.start({}, nullptr, nullptr);
    EXPECT_FALSE(job.running());

    const QUrl first = picture(u"a.png"_s, "PNG");
    const QUrl second = picture(u"b.png"_s, "PNG");
    job.start({{first}, 4, Upscaler::Mode::photo, Upscaler::Denoise::medium, std::nullopt}, nullptr, nullptr);
    // Arrives while the first run is under way and is dropped, not queued: the outcome shows
    // neither b.png nor the factor 2.
    job.start({{second}, 2, Upscaler::Mode::photo, Upscaler::Denoise::medium, std::nullopt}, nullptr, nullptr);
    ASSERT_TRUE(spinUntil([&] { return !job.running(); }));
    EXPECT_EQ(writtenNames(job), QStringList{u"a@4x.png"_s});
}

TEST_F(UpscaleJobTest, ThreePicturesAreWrittenInOrderAndTheTabShowsTheFirst)
{
    const QList<QUrl> sources{picture(u"a.png"_s, "PNG"), picture(u"b.png"_s, "PNG"), picture(u"c.png"_s, "PNG")};
    UpscaleJob job(worker());
    QList<double> overall;
    QObject::connect(&job, &UpscaleJob::overallChanged, [&] { overall.append(job.overall()); });
    QList<std::optional<QUrl>> currents;
    QObject::connect(&job, &UpscaleJob::currentChanged, [&] { currents.append(job.current()); });
    Reloads reloads(*tab);
    Reloads otherReloads(*otherTab);
    // Target and source are different tabs here, and both are expected to reload once for the
    // whole run, not once per file.
    runAll(job, sources, 4, otherTab.get(), tab.get());

    EXPECT_EQ(writtenNames(job), (QStringList{u"a@4x.png"_s, u"b@4x.png"_s, u"c@4x.png"_s}));
    EXPECT_EQ(job.outcomes().first().first, sources.first());
    EXPECT_TRUE(job.failures().isEmpty());
    EXPECT_EQ(QImageReader(folder + u"/b@4x.png"_s).size(), QSize(120, 80));
    // Each file ends at its share: a third after the first.
    EXPECT_TRUE(overall.contains(1.0 / 3));
    EXPECT_EQ(overall.last(), 1.0);
    // current passes straight from one file to the next and becomes empty once, at the end.
    EXPECT_EQ(currents, (QList<std::optional<QUrl>>{sources[0], sources[1], sources[2], std::nullopt}));
    EXPECT_GT(job.seconds(), 0.0);
    EXPECT_EQ(reloads.count, 1);
    EXPECT_EQ(otherReloads.count, 1);
}

TEST_F(UpscaleJobTest, TheSameTabReloadsOnceAndAllFailedSelectsNothing)
{
    // The name says PNG but the bytes are plain text, so the failure comes from reading the
    // content.
    const QUrl text = fileURL(temp.file(u"pictures/notes.png"_s, "not a picture"));
    UpscaleJob job(worker());
    Reloads reloads(*tab);
    // One tab in both roles reloads once instead of twice, and does so even though no file was
    // written.
    runAll(job, {text}, 4, tab.get(), tab.get());
    EXPECT_TRUE(job.outcomes().isEmpty());
    ASSERT_EQ(job.failures().size(), 1);
    EXPECT_EQ(job.failures().first().second, u"Couldn't read “notes.png” as a picture."_s);
    EXPECT_EQ(reloads.count, 1);
}

TEST_F(UpscaleJobTest, EachFormatIsSavedInTheUpscalersChoiceUnderAFreeName)
{
    const bool heic = ImageConvert::writableFormats().contains(ImageFormat::heic);
    struct Case {
        QString name;
        const char* format;
        QSize size;
        int factor;
        QString written;
    };
    // Four times 4200 is 16800 pixels, more than the 16383 a WebP side may have, so the result
    // becomes a PNG; twice 4200 is 8400 and stays WebP. The other rows fix the ending: BMP turns
    // into PNG, tiff is shortened to tif, and photo.final loses nothing but its last suffix.
    QList<Case> cases{
        {u"wide.webp"_s, "WEBP", {4200, 1000}, 4, u"wide@4x.png"_s},
        {u"wider.webp"_s, "WEBP", {4200, 1000}, 2, u"wider@2x.webp"_s},
        {u"photo.final.jpg"_s, "JPG", {30, 20}, 2, u"photo.final@2x.jpg"_s},
        {u"scan.tiff"_s, "TIFF", {30, 20}, 2, u"scan@2x.tif"_s},
        {u"icon.bmp"_s, "BMP", {30, 20}, 2, u"icon@2x.png"_s},
        {u"logo.png"_s, "PNG", {30, 20}, 2, u"logo@2x.png"_s},
    };
    QList<QUrl> sources;
    for (const Case& c : cases)
        sources.append(picture(c.name, c.format, c.size));
    // Added only where HEIC can be written, as that depends on the codecs of the system.
    if (heic) {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QByteArray data = ImageConvert::encode(image, ImageFormat::heic, std::nullopt, u"beach.heic"_s, 0.8);
        sources.append(fileURL(temp.file(u"pictures/beach.heic"_s, data)));
    }
    // Pairs cases and sources by index. The HEIC picture was appended behind them and has no row,
    // so the bound has to be the number of cases.
    for (qsizetype i = 0; i < cases.size(); ++i) {
        UpscaleJob job(worker());
        runAll(job, {sources[i]}, cases[i].factor);
        EXPECT_EQ(writtenNames(job), QStringList{cases[i].written}) << cases[i].name.toStdString();
    }
    if (heic) {
        UpscaleJob job(worker());
        runAll(job, {sources.last()}, 4);
        EXPECT_EQ(writtenNames(job), QStringList{u"beach@4x.png"_s});
        runAll(job, {sources.last()}, 4);
        runAll(job, {sources.last()}, 4);
        EXPECT_EQ(writtenNames(job), QStringList{u"beach@4x (copy 2).png"_s});
    }
    EXPECT_EQ(ImageConvert::loadImage(fileURL(folder + u"/photo.final@2x.jpg"_s)).image.size(), QSize(60, 40));
}

TEST_F(UpscaleJobTest, AFileMadeMeanwhileUnderTheNameIsKept)
{
    const QUrl source = picture(u"beach.png"_s, "PNG");
    NameTakenMeanwhile faults(folder + u"/beach@4x.png"_s);
    UpscaleJob job(worker());
    runAll(job, {source});
    // The job moves on to the next free name, and the content read below shows that the other file
    // was not overwritten on the way.
    EXPECT_EQ(writtenNames(job), QStringList{u"beach@4x (copy).png"_s});
    QFile other(folder + u"/beach@4x.png"_s);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), "someone else's");
}

TEST_F(UpscaleJobTest, AStopInTheThirdOfFiveKeepsTheFirstTwoAndTouchesNoMore)
{
    QList<QUrl> sources;
    for (const QString& name : {u"1.png"_s, u"2.png"_s, u"3.png"_s, u"4.png"_s, u"5.png"_s})
        sources.append(picture(name, "PNG", {300, 10}));  // two tiles each
    UpscaleJob job(worker());
    // With two windows per picture, 1.png and 2.png use up windows 1 to 4, so the fifth is the
    // first tile of 3.png. The stop comes from inside forward, while that tile is still being
    // worked on.
    network.onWindow = [&](int window) {
        if (window == 5)
            job.stop();
    };
    Reloads reloads(*tab);
    runAll(job, sources, 4, tab.get(), tab.get());
    EXPECT_EQ(writtenNames(job), (QStringList{u"1@4x.png"_s, u"2@4x.png"_s}));
    EXPECT_TRUE(job.failures().isEmpty());
    // The window under way is finished, but the second tile of 3.png is not begun.
    EXPECT_EQ(network.windows, 5);
    EXPECT_FALSE(QFile::exists(folder + u"/3@4x.png"_s));
    EXPECT_EQ(job.current(), std::nullopt);
    EXPECT_GT(job.seconds(), 0.0);
    // A stopped run reloads the tab as well, since two new files are in the folder.
    EXPECT_EQ(reloads.count, 1);
}

TEST_F(UpscaleJobTest, AStopAfterTheLastTileStillSavesThatFile)
{
    const QList<QUrl> sources{picture(u"a.png"_s, "PNG"), picture(u"b.png"_s, "PNG")};
    // The worker is handed to the job's constructor yet has to call stop on that same job, so it
    // goes through a pointer that is set after construction and before the start.
    UpscaleJob* running = nullptr;
    const UpscaleJob::Worker standard = worker();
    UpscaleJob job([&](const Upscaler::FileOrder& order, const std::function<void(double)>& progress,
                       const std::function<bool()>& isCancelled) {
        return standard(
            order,
            [&](double share) {
                // Passed on first, so the job knows of the full share before the stop arrives. At
                // 1.0 the tiles of a.png are done and its result is kept, while b.png is not
                // started.
                progress(share);
                if (share == 1.0)
                    running->stop();
            },
            isCancelled);
    });
    running = &job;
    runAll(job, sources);
    EXPECT_EQ(writtenNames(job), QStringList{u"a@4x.png"_s});
    EXPECT_TRUE(job.failures().isEmpty());
}

// Refuses every write access to one folder, as a read-only folder would.
class ReadOnlyFolder : public FileSystemFaults {
public:
    explicit ReadOnlyFolder(QString path) : path_(std::move(path)) {}
    int error(Call call, const QString& path) override
    {
        // Matches the folder's own path exactly, so files inside it and other calls get 0, no
        // error. Unlike real permission bits, this also refuses when the tests run as root.
        return call == Call::access && path == path_ ? EACCES : 0;
    }

private:
    QString path_;
};

TEST_F(UpscaleJobTest, AReadOnlyFolderFailsEveryFileBeforeAnyEnlarging)
{
    const QList<QUrl> sources{picture(u"a.png"_s, "PNG"), picture(u"b.png"_s, "PNG")};
    // Separate from the pictures folder, so the sources stay readable and the destination alone is
    // refused.
    const QString locked = temp.folder(u"locked"_s);
    ReadOnlyFolder faults(locked);
    UpscaleJob job(worker());
    job.start({sources, 4, Upscaler::Mode::photo, Upscaler::Denoise::medium, fileURL(locked)}, nullptr, nullptr);
    ASSERT_TRUE(spinUntil([&] { return !job.running(); }));
    ASSERT_EQ(job.failures().size(), 2);
    EXPECT_EQ(job.failures()[1].second, u"“locked” is read-only — choose another destination."_s);
    // No window was computed, so the folder is checked before the costly part and not first at
    // saving.
    EXPECT_EQ(network.windows, 0);
}

TEST_F(UpscaleJobTest, AStoredFactorOfThreeFailsEveryFileBeforeTheNetwork)
{
    const QList<QUrl> sources{picture(u"a.png"_s, "PNG"), picture(u"b.png"_s, "PNG")};
    UpscaleJob job(worker());
    // runAll asserts that the job is running, so a factor of 3 is not turned away by start; it
    // fails file by file, with the general message.
    runAll(job, sources, 3);
    ASSERT_EQ(job.failures().size(), 2);
    EXPECT_EQ(job.failures()[0].second, u"Upscaling “a.png” failed."_s);
    EXPECT_EQ(network.windows, 0);
}

} // namespace
} // namespace tarnwick
