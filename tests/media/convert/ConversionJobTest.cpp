/*
 * Runs whole conversions through ConversionJob in a temporary home, with real tabs, a real journal
 * and a real Trash folder. A test starts from the standard engines and replaces those it wants to
 * steer with lambdas, which the job calls on a worker thread, while its signals and completion
 * arrive on the test's own event loop. The two sides meet through atomics and the cancel flag: the
 * worker blocks in waitOnWorker, the test spins in spinUntil. Afterwards the job's outputs,
 * failures and completed set are compared with what lies on disk.
 */
#include "media/convert/ConversionJob.h"

#include "core/panes/TabModel.h"
#include "media/convert/ConvertError.h"
#include "media/scene/SceneLoader.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"

#include "support/EventLoop.h"
#include "support/TabReloads.h"
#include "support/FontFixtures.h"
#include "support/MediaFixtures.h"
#include "support/OfficeRuns.h"
#include "support/TempHome.h"

#include <poppler-qt6.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick {
namespace {

using test::spinUntil;
using Task = ConversionJob::Task;

// Four corners and four triangular faces, so a file converted from it must hold exactly 4
// triangles.
const QByteArray kTetrahedronOBJ = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                                   "f 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n";

// Waits on a worker thread until `done` holds; false after ten seconds, which
// only keeps a broken test from hanging.
bool waitOnWorker(const std::function<bool()>& done)
{
    // 2000 turns of 5 ms make the ten seconds.
    for (int turn = 0; turn < 2000 && !done(); ++turn)
        std::this_thread::sleep_for(5ms);
    // Asked once more, so a condition that came true during the last sleep still counts. `done`
    // can therefore run again after it has held and must have no side effects.
    return done();
}

// Makes `name` in `folder` as an engine would and answers its URL.
QUrl made(const QUrl& folder, const QString& name)
{
    // NewOnly refuses a name that is already taken, so a job that handed out the same output name
    // twice, or the name of a source, would fail the test here instead of overwriting.
    QFile file(localPath(folder) + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::NewOnly)) << name.toStdString();
    file.write("made");
    return fileURL(file.fileName());
}

// Works on the path text alone, so it also answers for an output that has not been written yet.
QUrl folderOf(const QUrl& file) { return fileURL(QFileInfo(localPath(file)).path()); }

QStringList entriesOf(const QString& folder)
{
    // Hidden entries are listed so that a leftover work folder with a dot name is noticed, and
    // sorting by name lets callers compare with a plain list. A folder that does not exist gives
    // an empty list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

using Reloads = test::TabReloads;

// Fixture for one source folder and one destination folder, each shown in its own tab. The job
// itself is a local of each test, so it is gone before the tabs and the journal it was given.
class ConversionJobTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        sourceFolder = temp.folder(u"source"_s);
        destinationFolder = temp.folder(u"destination"_s);
        sourceTab = std::make_unique<TabModel>(fileURL(sourceFolder));
        destinationTab = std::make_unique<TabModel>(fileURL(destinationFolder));
        // The first listing of both tabs has to be over before a test counts reloads, or it could
        // be taken for one the job asked for.
        ASSERT_TRUE(spinUntil([&] { return !sourceTab->isLoading() && !destinationTab->isLoading(); }));
    }

    // The default content is no valid media of any kind. It suits tests that replace the engine,
    // or that expect the real one to refuse the file.
    QUrl source(const QString& name, const QByteArray& content = "source")
    {
        return fileURL(temp.file(u"source/"_s + name, content));
    }
    QUrl picture(const QString& name, QColor colour = Qt::red)
    {
        return source(name, test::solidPicture(8, 6, colour, "png"));
    }

    // No destination means the results go beside each source. The destination tab is handed over
    // in either case, and the completion writes into `ended`, which must be cleared before each
    // start.
    ConversionJob::Inputs inputs(Task task, QList<QUrl> files, std::optional<QUrl> destination = std::nullopt,
                                 bool trashSources = false)
    {
        return {.task = std::move(task),
                .files = std::move(files),
                .destination = std::move(destination),
                .trashSources = trashSources,
                .destinationTab = destinationTab.get(),
                .sourceTab = sourceTab.get(),
                .completion = [this](bool wentWell) { ended = wentWell; }};
    }

    // Starts the run and waits for its completion; what the completion got.
    std::optional<bool> runToEnd(ConversionJob& job, ConversionJob::Inputs in)
    {
        // Cleared first, because several tests run a job twice and the answer of the earlier run
        // would end the wait at once.
        ended.reset();
        EXPECT_TRUE(job.start(std::move(in)));
        EXPECT_TRUE(spinUntil([&] { return ended.has_value(); }));
        // Left as an optional: a run that never completed compares equal to neither true nor
        // false, so the caller's check fails as well.
        return ended;
    }

    // What the sheet sees while the run goes on: each value `overall` took.
    static std::shared_ptr<QList<double>> overallSeen(ConversionJob& job)
    {
        // Shared between the caller and the connection, so the list stays valid for whichever of
        // them lives longer.
        auto seen = std::make_shared<QList<double>>();
        QObject::connect(&job, &ConversionJob::overallChanged, &job, [&job, seen] { seen->append(job.overall()); });
        return seen;
    }

    // Names in the Trash of the temporary home. Before anything has been trashed the folder may be
    // missing, which reads as empty.
    QStringList trashed() const { return entriesOf(home.path() + u"/.local/share/Trash/files"_s); }

    QString sourceFolder;
    QString destinationFolder;
    std::unique_ptr<TabModel> sourceTab;
    std::unique_ptr<TabModel> destinationTab;
    OperationJournal journal{temp / u"journal.json"_s};
    // Empty while a run goes on. In these tests it becomes true only for runs that have at least
    // one output and no failure; a run that merely has nothing to complain of ends false.
    std::optional<bool> ended;
};

const Task kToJPEG{Task::Image{ImageFormat::jpeg, {}}};
// This task and the WAV one below are given only to jobs whose engine the test has replaced, so
// their sources may hold any bytes.
const Task kToMP4{Task::Video{MediaConvert::VideoFormat::mp4H264, MediaConvert::VideoSize::source, {12, 0.5}}};
const Task kToWAV{Task::Audio{MediaConvert::AudioFormat::wav, {}}};

TEST_F(ConversionJobTest, AnEmptyListConvertsNothingReloadsBothTabsAndEndsFalse)
{
    ConversionJob::Engines engines = ConversionJob::Engines::standard();
    int calls = 0;
    engines.image = [&](const QUrl&, ImageFormat, const std::optional<QUrl>&, double, const ConversionJob::Cancel&) {
        ++calls;
        return QList<QUrl>{};
    };
    ConversionJob job(engines, journal);
    // Counting begins after SetUp has waited for the first listing, so each tab starts at zero.
    const Reloads sourceReloads(*sourceTab);
    const Reloads destinationReloads(*destinationTab);
    EXPECT_EQ(runToEnd(job, inputs(kToJPEG, {})), false);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(job.running());
    EXPECT_EQ(sourceReloads.count, 1);
    EXPECT_EQ(destinationReloads.count, 1);

    // The same tab as source and destination reloads once.
    ASSERT_TRUE(spinUntil([&] { return !sourceTab->isLoading(); }));
    ConversionJob::Inputs same = inputs(kToJPEG, {});
    // With one tab in both roles the count goes from 1 to 2; a reload per role would make it 3.
    same.destinationTab = sourceTab.get();
    EXPECT_EQ(runToEnd(job, same), false);
    EXPECT_EQ(sourceReloads.count, 2);
}

TEST_F(ConversionJobTest, TheSecondOfThreeFailsAndTheOthersGoOn)
{
    // The second file has the name of a picture but not the content, so the real engine refuses
    // it.
    const QList<QUrl> files{picture(u"a.png"_s), source(u"b.png"_s, "no picture"), picture(u"c.png"_s, Qt::blue)};
    ConversionJob job(ConversionJob::Engines::standard(), journal);
    const auto overall = overallSeen(job);
    EXPECT_EQ(runToEnd(job, inputs(kToJPEG, files, fileURL(destinationFolder))), false);

    ASSERT_EQ(job.failures().size(), 1);
    EXPECT_EQ(job.failures()[0].file, files[1]);
    EXPECT_TRUE(job.failures()[0].message.contains(u"b.png"_s)) << job.failures()[0].message.toStdString();
    // A failed file is in neither the completed set nor the outputs, and the other two keep the
    // order of the list.
    EXPECT_EQ(job.completed(), (QSet<QUrl>{files[0], files[2]}));
    EXPECT_EQ(job.outputs(), (QList<QUrl>{fileURL(destinationFolder + u"/a.jpg"_s),
                                          fileURL(destinationFolder + u"/c.jpg"_s)}));
    // The failed file moves the bar just as a converted one does: 1/3, 2/3, then 1.
    EXPECT_EQ(*overall, (QList<double>{1.0 / 3, 2.0 / 3, 1}));
    EXPECT_EQ(job.current(), std::nullopt);
    EXPECT_TRUE(spinUntil([&] { return destinationTab->selectedURLs().contains(job.outputs()[0]); }))
        << "the first output is selected once the destination is listed";
}

TEST_F(ConversionJobTest, AnEngineThatMakesNothingCompletesTheFileButLeavesItOutOfTheTrash)
{
    const QUrl a = picture(u"a.png"_s);
    ConversionJob::Engines engines = ConversionJob::Engines::standard();
    engines.image = [](const QUrl&, ImageFormat, const std::optional<QUrl>&, double, const ConversionJob::Cancel&) {
        return QList<QUrl>{};
    };
    ConversionJob job(engines, journal);
    // Trashing is asked for, yet the source must stay: with no output in its place, moving it
    // would lose the picture. The run ends false although no failure is listed.
    EXPECT_EQ(runToEnd(job, inputs(kToJPEG, {a}, std::nullopt, true)), false);
    EXPECT_EQ(job.completed(), QSet<QUrl>{a});
    EXPECT_TRUE(job.outputs().isEmpty());
    EXPECT_TRUE(job.failures().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(localPath(a))) << "a source that produced nothing stays";
    EXPECT_TRUE(trashed().isEmpty());
    // Nothing was moved, so there must be no journal entry to undo either.
    EXPECT_TRUE(journal.entries().isEmpty());
}

TEST_F(ConversionJobTest, ACancelDuringTheSecondOfFiveStopsThere)
{
    QList<QUrl> files;
    for (const QString& name : {u"1.mov"_s, u"2.mov"_s, u"3.mov"_s, u"4.mov"_s, u"5.mov"_s})
        files.append(source(name));
    // Raised on the worker and read on the test's thread, hence atomic.
    std::atomic<int> started = 0;
    ConversionJob::Engines engines = ConversionJob::Engines::standard();
    engines.video = [&](const QUrl& file, const Task::Video&, const std::optional<QUrl>& folder,
                        const ConversionJob::Progress&, const ConversionJob::Cancel& cancel) {
        ++started;
        if (file == files[1]) {
            // Stops early, as the real engines do when they see the flag.
            if (waitOnWorker([&] { return cancel->isCancelled(); }))
                throw MediaConvert::ConvertError::cancelled();
        }
        return made(folder ? *folder : folderOf(file), file.fileName() + u".mp4"_s);
    };
    ConversionJob job(engines, journal);
    // Runs on the test's event loop while the engine for the second file is held on the worker, so
    // the cancel arrives in the middle of that file.
    QObject::connect(&job, &ConversionJob::currentChanged, &job, [&] {
        if (job.current() == files[1])
            job.cancel();
    });
    ended.reset();
    // Started by hand and not through runToEnd, since the second start has to be tried while the
    // first run is still going.
    ASSERT_TRUE(job.start(inputs(kToMP4, files)));
    EXPECT_FALSE(job.start(inputs(kToMP4, files))) << "one run at a time";
    ASSERT_TRUE(spinUntil([&] { return ended.has_value(); }));

    EXPECT_EQ(started, 2);
    EXPECT_TRUE(job.cancelled());
    // The stopped file counts as over: two of five, 0.4. The bar stays there and does not jump to
    // the end.
    EXPECT_DOUBLE_EQ(job.overall(), 2.0 / 5);
    EXPECT_EQ(job.current(), std::nullopt);
    EXPECT_FALSE(job.running());
    EXPECT_EQ(job.outputs(), QList<QUrl>{fileURL(sourceFolder + u"/1.mov.mp4"_s)});
    // The file being worked on is recorded as a failure with this text. The third to fifth were
    // never begun and appear in no list, while the first keeps its output.
    EXPECT_EQ(job.failures(), (QList<ConversionJob::Failure>{{files[1], u"Cancelled."_s}}));
    EXPECT_EQ(*ended, false);
}

TEST_F(ConversionJobTest, HalfOfTheSecondOfFourVideosIsThreeEighthsOverall)
{
    QList<QUrl> files;
    for (const QString& name : {u"1.mov"_s, u"2.mov"_s, u"3.mov"_s, u"4.mov"_s})
        files.append(source(name));
    std::atomic<bool> seen = false;
    ConversionJob::Engines engines = ConversionJob::Engines::standard();
    engines.video = [&](const QUrl& file, const Task::Video&, const std::optional<QUrl>&,
                        const ConversionJob::Progress& progress, const ConversionJob::Cancel&) {
        if (file == files[1]) {
            progress(0.5);
            // Holds the second file at one half until the test has read the values; otherwise the
            // job could move on to 2/4 before they are checked.
            EXPECT_TRUE(waitOnWorker([&] { return seen.load(); }));
        }
        return made(fileURL(destinationFolder), file.fileName() + u".mp4"_s);
    };
    ConversionJob job(engines, journal);
    ended.reset();
    ASSERT_TRUE(job.start(inputs(kToMP4, files)));
    EXPECT_TRUE(spinUntil([&] { return job.fileProgress() == 0.5; }));
    // One whole file and half of the next, out of four: (1 + 0.5) / 4 = 0.375.
    EXPECT_DOUBLE_EQ(job.overall(), 0.375);
    EXPECT_EQ(job.current(), files[1]);
    // Lets the engine go on. The checks above must stay before this line.
    seen = true;
    ASSERT_TRUE(spinUntil([&] { return ended.has_value(); }));
    EXPECT_DOUBLE_EQ(job.overall(), 1);
    EXPECT_EQ(*ended, true);
}

TEST_F(ConversionJobTest, ReportsOfAFileThatIsOverAreDropped)
{
    const QList<QUrl> files{source(u"1.wav"_s), source(u"2.wav"_s)};
    std::mutex lock;
    // A copy of the first file's progress callback, kept so that it can be called after that file,
    // and later that run, has ended.
    ConversionJob::Progress first;
    std::atomic<bool> lateSent = false;
    std::atomic<bool> quarterShown = false;
    ConversionJob::Engines engines = ConversionJob::Engines::standard();
    engines.audio = [&](const QUrl& file, const QUrl& output, const Task::Audio&,
                        const ConversionJob::Progress& progress, const ConversionJob::Cancel&) {
        if (file == files[0]) {
            const std::lock_guard held(lock);
            first = progress;
        } else {
            // The first file's engine reports once more after it ended, as
            // a watcher thread may.
            const std::lock_guard held(lock);
            // If this were taken as progress of the current file, the bar would show (1 + 0.9) / 2
            // = 0.95 and then fall back to 0.625.
            first(0.9);
            lateSent = true;
            progress(0.25);
            // Waits until the quarter has reached the test's side, so that the step is on the list
            // before the file ends. `lock` is held meanwhile, so the handler that sets
            // quarterShown must not take it.
            EXPECT_TRUE(waitOnWorker([&] { return quarterShown.load(); }));
        }
        return made(folderOf(output), output.fileName());
    };
    ConversionJob job(engines, journal);
    const auto overall = overallSeen(job);
    QObject::connect(&job, &ConversionJob::fileProgressChanged, &job, [&] {
        if (job.fileProgress() == 0.25)
            quarterShown = true;
    });
    EXPECT_EQ(runToEnd(job, inputs(kToWAV, files)), true);
    ASSERT_TRUE(lateSent);
    // First file done is 1/2, a quarter of the second is (1 + 0.25) / 2 = 0.625, and the end is 1.
    EXPECT_EQ(*overall, (QList<double>{0.5, 0.625, 1})) << "the bar never goes back";

    // A report of the previous run is late too.
    runToEnd(job, inputs(kToWAV, {}));
    // The empty run before this left the bar at 0, so an accepted report would show at once.
    first(0.9);
    // A dropped report gives no signal to wait for, so the event loop gets a short while in which
    // a wrongly accepted one could arrive.
    test::runEventLoop(50ms);
    EXPECT_DOUBLE_EQ(job.overall(), 0);
    EXPECT_DOUBLE_EQ(job.fileProgress(), 0);
}

TEST_F(ConversionJobTest, ThreePicturesGoIntoOnePDFNamedAfterTheFirst)
{
    const QList<QUrl> files{picture(u"a.png"_s), picture(u"b.png"_s, Qt::green), picture(u"c.png"_s, Qt::blue)};
    // Takes the name the PDF would get, so the job must choose a free one and leave this file as
    // it is.
    temp.file(u"destination/a.pdf"_s, "earlier");
    ConversionJob job(ConversionJob::Engines::standard(), journal);
    const auto overall = overallSeen(job);
    EXPECT_EQ(runToEnd(job, inputs(Task{Task::ImagesToPDF{}}, files, fileURL(destinationFolder))), true);

    const QUrl pdf = fileURL(destinationFolder + u"/a (copy).pdf"_s);
    EXPECT_EQ(job.outputs(), QList<QUrl>{pdf});
    // All three sources count as completed, though they share a single output.
    EXPECT_EQ(job.completed(), QSet<QUrl>(files.begin(), files.end()));
    // The pictures are converted in one piece, without steps for each file, so the bar takes no
    // value on the way.
    EXPECT_TRUE(overall->isEmpty());
    EXPECT_DOUBLE_EQ(job.fileProgress(), 0);
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(localPath(pdf));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->numPages(), 3) << "a page per picture";
    EXPECT_TRUE(spinUntil([&] { return destinationTab->selectedURLs().contains(pdf); }));

    // A picture that cannot be read is one failure, against the first file.
    const QUrl broken = source(u"broken.png"_s, "no picture");
    EXPECT_EQ(runToEnd(job, inputs(Task{Task::ImagesToPDF{}}, {files[0], broken}, fileURL(destinationFolder))),
              false);
    ASSERT_EQ(job.failures().size(), 1);
    EXPECT_EQ(job.failures()[0].file, files[0]);
    // Unlike a run that goes file by file, the readable picture is not completed either, as the
    // one output they share was not made.
    EXPECT_TRUE(job.completed().isEmpty());
    // The earlier two files are all there is; the failed run left no partial PDF.
    EXPECT_EQ(entriesOf(destinationFolder), (QStringList{u"a (copy).pdf"_s, u"a.pdf"_s}));
}

TEST_F(ConversionJobTest, EachEngineIsHandedTheFolderOfItsKind)
{
    // The two sources lie in different folders, so an engine handed the folder of the first source
    // for both would be noticed.
    const QUrl here = source(u"one/thing"_s);
    const QString there = temp.folder(u"source/two"_s);
    const QUrl elsewhere = fileURL(temp.file(u"source/two/other"_s, "x"));
    QList<std::optional<QUrl>> folders;
    // Notes the folder and answers an empty list. Engines that must answer a single URL return
    // their input instead, so nothing is written. The list needs no lock, as the test reads and
    // clears it only between runs.
    const auto record = [&](const std::optional<QUrl>& folder) {
        folders.append(folder);
        return QList<QUrl>{};
    };
    // Starts empty and not from standard(): the cases below reach just the engines set here.
    ConversionJob::Engines engines;
    engines.image = [&](const QUrl&, ImageFormat, const std::optional<QUrl>& f, double, const ConversionJob::Cancel&) {
        return record(f);
    };
    engines.video = [&](const QUrl& file, const Task::Video&, const std::optional<QUrl>& f,
                        const ConversionJob::Progress&, const ConversionJob::Cancel&) {
        record(f);
        return file;
    };
    engines.audio = [&](const QUrl& file, const QUrl& output, const Task::Audio&, const ConversionJob::Progress&,
                        const ConversionJob::Cancel&) {
        // The sound engine is handed a complete output file and not a folder, so the folder is
        // taken from its path.
        record(folderOf(output));
        return file;
    };
    engines.document = [&](const QUrl&, DocumentConvert::Format, const std::optional<QUrl>& f, double, int, const ConversionJob::Cancel&) {
        return record(f);
    };
    engines.font = [&](const QUrl&, FontConvert::Format, const std::optional<QUrl>& f) { return record(f); };
    // The folder is not optional for subtitles and models, so the job has to settle it before the
    // call.
    engines.subtitles = [&](const QUrl& file, SubtitleConvert::Format, const QUrl& f) {
        record(f);
        return file;
    };
    engines.model = [&](const QUrl& file, ModelConvert::Format, const QUrl& f, const ConversionJob::Cancel&) {
        record(f);
        return file;
    };
    ConversionJob job(engines, journal);
    const QUrl one = folderOf(here);
    const QUrl two = fileURL(there);
    const QUrl chosen = fileURL(destinationFolder);
    struct Case {
        const char* kind;
        Task task;
        std::optional<QUrl> none;  // what the engine gets without a destination
    };
    const Case cases[] = {
        {"image", kToJPEG, std::nullopt},
        {"video", kToMP4, std::nullopt},
        {"document", Task{Task::Document{DocumentConvert::Format::pdf, 150}}, std::nullopt},
        {"font", Task{Task::Font{FontConvert::Format::woff2}}, std::nullopt},
        // These are written beside each source by the job's choice.
        {"audio", kToWAV, one},
        {"subtitles", Task{Task::Subtitles{SubtitleConvert::Format::vtt}}, one},
        {"model", Task{Task::Model{ModelConvert::Format::stl}}, one},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        folders.clear();
        runToEnd(job, inputs(c.task, {here, elsewhere}));
        // `none` describes the first source. For the second, an engine that is told a folder must
        // get that file's own folder, and one that is told none gets none again.
        const std::optional<QUrl> second = c.none ? std::optional(two) : std::nullopt;
        EXPECT_EQ(folders, (QList<std::optional<QUrl>>{c.none, second}));
        folders.clear();
        runToEnd(job, inputs(c.task, {here, elsewhere}, chosen));
        // A chosen destination is passed on alike for both sources and for every kind in the
        // table.
        EXPECT_EQ(folders, (QList<std::optional<QUrl>>{chosen, chosen}));
    }
}

TEST_F(ConversionJobTest, ACancelStopsARealVideoConversionAndLeavesNothingOfIt)
{
    const QString clip = sourceFolder + u"/clip.mov"_s;
    // Twenty seconds at 30 frames each make 600 frames, enough work for the cancel to arrive
    // before the conversion is finished.
    ASSERT_TRUE(test::makeWithFfmpeg(clip, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=640x480:rate=30:duration=20"_s,
                                            u"-c:v"_s, u"mjpeg"_s, u"-q:v"_s, u"10"_s}));
    ConversionJob job(ConversionJob::Engines::standard(), journal);
    // Stopped at the first report, long before the end of the file.
    QObject::connect(&job, &ConversionJob::fileProgressChanged, &job, [&] {
        // A change to 0 is no sign that the engine is at work, so it does not count; the second
        // condition keeps later reports from cancelling again.
        if (job.fileProgress() > 0 && !job.cancelled())
            job.cancel();
    });
    const Task toProRes{
        Task::Video{MediaConvert::VideoFormat::movProRes4444, MediaConvert::VideoSize::source, {12, 0.5}}};
    EXPECT_EQ(runToEnd(job, inputs(toProRes, {fileURL(clip)}, fileURL(destinationFolder))), false);
    EXPECT_TRUE(job.cancelled());
    EXPECT_TRUE(job.outputs().isEmpty());
    EXPECT_EQ(job.failures(), (QList<ConversionJob::Failure>{{fileURL(clip), u"Cancelled."_s}}));
    EXPECT_TRUE(entriesOf(destinationFolder).isEmpty()) << "no partial movie and no work folder";
}

TEST_F(ConversionJobTest, StopDuringARealOfficeConversionEndsLibreOfficeAndLeavesNothing)
{
    // Long enough that LibreOffice takes seconds over it.
    const QUrl letter = source(u"letter.rtf"_s, test::longRichText(20000));
    // The letter's path lies in this test's temporary folder, so it serves to find the processes
    // working on it and to ignore an office program opened for something else.
    const QByteArray marker = nativePath(letter);
    ConversionJob job(ConversionJob::Engines::standard(), journal);
    // Stop is pressed once the office program is at work on the letter.
    bool officeSeen = false;
    QElapsedTimer sinceStop;
    QTimer watch;
    // Looks every 10 ms from the event loop that runToEnd spins, and presses Stop at the first
    // sighting only.
    QObject::connect(&watch, &QTimer::timeout, &job, [&] {
        if (!officeSeen && !test::processesMentioning(marker).isEmpty()) {
            officeSeen = true;
            sinceStop.start();
            job.cancel();
        }
    });
    watch.start(10);
    const Task toDocx{Task::Document{DocumentConvert::Format::docx, 150}};
    EXPECT_EQ(runToEnd(job, inputs(toDocx, {letter}, fileURL(destinationFolder))), false);
    watch.stop();
    // Must come before the lines below: without the office program the run would also end false,
    // and the timer would never have been started.
    ASSERT_TRUE(officeSeen) << "LibreOffice (scripts/install-deps) never ran";
    // Recorded with the test results and not compared with a limit, since it depends on the
    // machine.
    RecordProperty("millisecondsFromStopToEnd", int(sinceStop.elapsed()));
    // Looked up straight after the completion, without waiting: the process must be gone by the
    // time the job says it has ended.
    EXPECT_TRUE(test::processesMentioning(marker).isEmpty()) << "an office process outlived the job";
    EXPECT_TRUE(job.cancelled());
    EXPECT_TRUE(job.outputs().isEmpty());
    EXPECT_EQ(job.failures(), (QList<ConversionJob::Failure>{{letter, u"Cancelled."_s}}));
    EXPECT_TRUE(entriesOf(destinationFolder).isEmpty()) << entriesOf(destinationFolder).join(u", "_s).toStdString();
}

TEST_F(ConversionJobTest, EveryStandardEngineStopsOnTheJobsFlagAndLeavesNothing)
{
    const ConversionJob::Engines engines = ConversionJob::Engines::standard();
    // Raised before any engine is called, so each has to notice it by itself. The engines are
    // called directly on the test's thread, with no job around them.
    const auto stopped = std::make_shared<CancelFlag>();
    stopped->cancel();
    const QUrl into = fileURL(destinationFolder);
    const QUrl photo = picture(u"photo.png"_s);
    const QString pdf = sourceFolder + u"/pages.pdf"_s;
    {
        // The block ends the painter and then the writer, in that order, which completes the PDF
        // on disk before the engine opens it.
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 100, 100), Qt::blue);
        writer.newPage();
        painter.fillRect(QRect(0, 0, 100, 100), Qt::red);
    }
    const QUrl model = source(u"shape.obj"_s, kTetrahedronOBJ);
    const QUrl letter = source(u"letter.rtf"_s, test::longRichText(3));
    // The document engine has two rows, one for drawing the pages of a PDF and one for an office
    // file. Fonts and subtitles have none, as those engines take no flag.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"picture", [&] { engines.image(photo, ImageFormat::jpeg, into, 0.9, stopped); }},
        {"PDF pages", [&] { engines.document(fileURL(pdf), DocumentConvert::Format::png, into, 0.9, 72, stopped); }},
        {"office", [&] { engines.document(letter, DocumentConvert::Format::docx, into, 0.9, 150, stopped); }},
        {"model", [&] { engines.model(model, ModelConvert::Format::stl, into, stopped); }},
        {"pictures into a PDF", [&] { engines.imagesToPDF({photo, photo}, fileURL(destinationFolder + u"/all.pdf"_s), stopped); }},
    };
    for (const auto& [kind, convert] : cases) {
        SCOPED_TRACE(kind);
        try {
            convert();
            // Reached only when an engine finished in spite of the flag.
            ADD_FAILURE() << "converted";
        } catch (const MediaConvert::ConvertError& error) {
            // The reason is compared, not the text, so another failure that also left no file
            // behind cannot pass for a stop.
            EXPECT_EQ(error.reason(), MediaConvert::ConvertError::Reason::cancelled) << error.message().toStdString();
        } catch (const Error& other) {
            ADD_FAILURE() << other.message().toStdString();
        }
        // Checked after each case, so that the trace names the engine that left something.
        EXPECT_TRUE(entriesOf(destinationFolder).isEmpty()) << entriesOf(destinationFolder).join(u", "_s).toStdString();
    }
}

TEST_F(ConversionJobTest, FontsConvertThroughTheFontConverterAndSubtitlesConvertBesideTheirFile)
{
    // The content is not a font, so this shows that the job reaches the real converter and passes
    // its message on.
    const QUrl font = source(u"a.ttf"_s);
    ConversionJob job(ConversionJob::Engines::standard(), journal);
    EXPECT_EQ(runToEnd(job, inputs(Task{Task::Font{FontConvert::Format::woff}}, {font})), false);
    EXPECT_EQ(job.failures(), (QList<ConversionJob::Failure>{{font, u"a.ttf is not a readable font."_s}}));

    const QByteArray sans = test::dejavu("DejaVuSans.ttf");
    // This part runs only where the DejaVu font is found.
    if (!sans.isEmpty()) {
        // The second member of 4096 tables cannot be written: the first
        // member's file is listed beside the failure, and the collection
        // is not taken to the Trash.
        QByteArray many = QByteArray("\x00\x01\x00\x00\x10\x00", 6) + QByteArray(6, '\0');
        // 1000 + index goes from 1000 to 5095, so each number has four digits, left(4) cuts
        // nothing and no two are alike. With the 12 bytes after it every record is 16 bytes long.
        for (int index = 0; index < 4096; ++index)
            many += QByteArray::number(1000 + index).left(4) + QByteArray(12, '\0');
        const QUrl family = source(u"Family.ttc"_s, test::collection(sans, many));
        ConversionJob collection(ConversionJob::Engines::standard(), journal);
        EXPECT_EQ(runToEnd(collection, inputs(Task{Task::Font{FontConvert::Format::woff}}, {family}, std::nullopt, true)),
                  false);
        // The output is named after the member font and not after the collection file.
        EXPECT_EQ(collection.outputs(), QList<QUrl>{fileURL(temp / u"source/DejaVuSans.woff"_s)});
        EXPECT_EQ(collection.failures(),
                  (QList<ConversionJob::Failure>{{family, u"Family.ttc: too many tables"_s}}));
        EXPECT_TRUE(QFileInfo::exists(temp / u"source/Family.ttc"_s));
    }

    const QUrl subtitles = source(u"a.srt"_s, "1\n00:00:01,000 --> 00:00:02,500\nHello\n");
    // A proper header without a single cue: the file is recognised, but there is nothing to
    // convert.
    const QUrl header = source(u"b.vtt"_s, "WEBVTT\n\nNOTE nothing timed\n");
    ConversionJob converting(ConversionJob::Engines::standard(), journal);
    // A run with a failure does not go well, though its other file converted.
    EXPECT_EQ(runToEnd(converting, inputs(Task{Task::Subtitles{SubtitleConvert::Format::vtt}}, {subtitles, header})),
              false);
    EXPECT_EQ(converting.outputs(), QList<QUrl>{fileURL(temp / u"source/a.vtt"_s)});
    EXPECT_EQ(converting.failures(),
              (QList<ConversionJob::Failure>{{header, u"b.vtt: no subtitles with timing were found."_s}}));
    QFile written(temp / u"source/a.vtt"_s);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Besides the new header, the cue number is gone and the comma before the milliseconds has
    // become a point.
    EXPECT_EQ(written.readAll(), "WEBVTT\n\n00:00:01.000 --> 00:00:02.500\nHello\n");
}

TEST_F(ConversionJobTest, TrashAfterACancelDuringTheFirstFileTakesOnlyThatOne)
{
    const QList<QUrl> files{picture(u"a.png"_s), picture(u"b.png"_s), picture(u"c.png"_s)};
    ConversionJob::Engines engines = ConversionJob::Engines::standard();
    // Copied before the member is replaced, so the lambda below can still call the real engine.
    const auto convert = engines.image;
    // Empty until the job exists. The lambda captures it by reference, so it must be filled before
    // the run starts.
    std::shared_ptr<CancelFlag> flag;
    engines.image = [&](const QUrl& file, ImageFormat format, const std::optional<QUrl>& folder, double quality,
                        const ConversionJob::Cancel&) {
        // Made whole, as though the flag came just after.
        const QList<QUrl> outputs = convert(file, format, folder, quality, nullptr);
        // Keeps the finished file back until the cancel has come, so that the job sees a raised
        // flag together with a complete result.
        EXPECT_TRUE(waitOnWorker([&] { return flag->isCancelled(); }));
        return outputs;
    };
    ConversionJob job(engines, journal);
    flag = job.cancelFlag();
    QObject::connect(&job, &ConversionJob::currentChanged, &job, [&] {
        if (job.current() == files[0])
            job.cancel();
    });
    // True in spite of the cancel: the first file was complete and the other two were never begun,
    // so nothing failed.
    EXPECT_EQ(runToEnd(job, inputs(kToJPEG, files, fileURL(destinationFolder), true)), true);
    EXPECT_EQ(job.completed(), QSet<QUrl>{files[0]});
    // Only the source with an output goes to the Trash; the two that were not reached must stay.
    EXPECT_EQ(trashed(), QStringList{u"a.png"_s});
    EXPECT_EQ(entriesOf(sourceFolder), (QStringList{u"b.png"_s, u"c.png"_s}));
    EXPECT_EQ(entriesOf(destinationFolder), QStringList{u"a.jpg"_s});
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries()[0].kind, JournalEntry::Kind::trash);
    EXPECT_EQ(journal.entries()[0].items.size(), 1);
}

TEST_F(ConversionJobTest, AFileListedTwiceIsConvertedTwiceAndTrashedOnce)
{
    const QUrl model = source(u"a.obj"_s, kTetrahedronOBJ);
    ConversionJob job(ConversionJob::Engines::standard(), journal);
    // Both conversions succeed, so the source cannot be trashed before the second one has read it.
    EXPECT_EQ(runToEnd(job, inputs(Task{Task::Model{ModelConvert::Format::stl}}, {model, model},
                                   fileURL(destinationFolder), true)),
              true);
    EXPECT_EQ(job.completed(), QSet<QUrl>{model});
    // The second result finds the name taken and becomes a copy; it does not replace the first.
    const QList<QUrl> expected{fileURL(destinationFolder + u"/a.stl"_s),
                               fileURL(destinationFolder + u"/a (copy).stl"_s)};
    EXPECT_EQ(job.outputs(), expected);
    for (const QUrl& output : expected)
        EXPECT_EQ(sceneCounts(loadScene(output)).triangles, 4);
    EXPECT_EQ(trashed(), QStringList{u"a.obj"_s});
    // A second attempt to trash the same file would find it gone and could show up here.
    EXPECT_TRUE(job.failures().isEmpty());
}

TEST_F(ConversionJobTest, ASourceThatIsItsOwnOutputOrLostItsOutputStays)
{
    const QUrl same = source(u"same.stl"_s);
    const QUrl lost = source(u"lost.obj"_s);
    ConversionJob::Engines engines = ConversionJob::Engines::standard();
    engines.model = [&](const QUrl& file, ModelConvert::Format, const QUrl& folder, const ConversionJob::Cancel&) {
        if (file == same)
            return file;  // an engine that answered its input
        // Made and removed again before it is answered, so the job is told of an output that is
        // not on disk.
        const QUrl output = made(folder, u"lost.stl"_s);
        QFile::remove(localPath(output));
        return output;
    };
    ConversionJob job(engines, journal);
    runToEnd(job, inputs(Task{Task::Model{ModelConvert::Format::stl}}, {same, lost}, std::nullopt, true));
    // Both count as completed, so completion alone is not enough for the Trash: the output must
    // exist and must be another file than the source.
    EXPECT_EQ(job.completed(), (QSet<QUrl>{same, lost}));
    EXPECT_TRUE(trashed().isEmpty());
    EXPECT_EQ(entriesOf(sourceFolder), (QStringList{u"lost.obj"_s, u"same.stl"_s}));
}

TEST_F(ConversionJobTest, SourcesTheTrashRefusesBecomeFailures)
{
    const QList<QUrl> files{picture(u"a.png"_s), picture(u"b.png"_s)};
    ConversionJob job(ConversionJob::Engines::standard(), journal);
    // Refuses one file and passes the other to the real Trash, so both outcomes occur in the same
    // run.
    job.setTrashAction([&](const QUrl& url) -> std::optional<QUrl> {
        if (url == files[1])
            throw Error(u"“b.png” couldn't be moved to the Trash (Permission denied)."_s);
        return trashItemReturningURL(url);
    });
    // Both pictures were converted; the refused move alone makes the run end false.
    EXPECT_EQ(runToEnd(job, inputs(kToJPEG, files, fileURL(destinationFolder), true)), false);
    EXPECT_EQ(job.failures(), (QList<ConversionJob::Failure>{
                                  {files[1], u"“b.png” couldn't be moved to the Trash (Permission denied)."_s}}));
    EXPECT_EQ(trashed(), QStringList{u"a.png"_s});
    ASSERT_EQ(journal.entries().size(), 1);
    // The journal lists only the file that was moved, so an undo has no item for the one that
    // stayed.
    EXPECT_EQ(journal.entries()[0].items.size(), 1);
}

TEST_F(ConversionJobTest, ARunAfterACancelStartsWithAClearFlag)
{
    const QList<QUrl> files{source(u"1.wav"_s), source(u"2.wav"_s)};
    ConversionJob::Engines engines = ConversionJob::Engines::standard();
    engines.audio = [&](const QUrl&, const QUrl& output, const Task::Audio&, const ConversionJob::Progress&,
                        const ConversionJob::Cancel& cancel) {
        if (cancel->isCancelled())
            throw MediaConvert::ConvertError::cancelled();
        return made(folderOf(output), output.fileName());
    };
    ConversionJob job(engines, journal);
    QObject::connect(&job, &ConversionJob::currentChanged, &job, [&] {
        // Presses cancel at the first file, while neither an output nor a failure has been
        // recorded.
        if (job.current() == files[0] && job.outputs().isEmpty() && job.failures().isEmpty() && !job.cancelled())
            job.cancel();
    });
    EXPECT_EQ(runToEnd(job, inputs(kToWAV, files)), false);
    // The first file was stopped and the second never begun, so there is one failure and not two.
    EXPECT_EQ(job.failures().size(), 1);
    EXPECT_TRUE(job.cancelled());

    // Without this the next run, which begins again at the first file with cleared lists and a
    // cleared flag, would meet the same conditions and be cancelled too.
    QObject::disconnect(&job, &ConversionJob::currentChanged, &job, nullptr);
    EXPECT_EQ(runToEnd(job, inputs(kToWAV, files)), true);
    EXPECT_FALSE(job.cancelled());
    EXPECT_EQ(job.completed(), QSet<QUrl>(files.begin(), files.end()));
    // WAV into WAV beside the source: the plain name belongs to the source itself, so each output
    // becomes a copy.
    EXPECT_EQ(job.outputs(), (QList<QUrl>{fileURL(sourceFolder + u"/1 (copy).wav"_s),
                                          fileURL(sourceFolder + u"/2 (copy).wav"_s)}));
}

} // namespace
} // namespace tarnwick
