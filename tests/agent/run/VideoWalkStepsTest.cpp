/*
 * Runs plans of split, best-parts and storyboard steps over small videos and compares the report's
 * lines, failures, journal and result, and the progress texts, with exact values. A test puts
 * small engines of its own into `engines` or `tools` before it calls run(); where it sets none,
 * the program's own engine does the work on the clip. The test engines make real folders holding
 * empty files, so folder numbering is worked out on disk. A closing select step shows what a walk
 * hands on, which can differ from the result the report keeps. Progress, calls and captions gather
 * in the fixture, so they add up over the runs of one test unless cleared.
 */
#include "agent/run/VideoEngines.h"
#include "agent/run/VideoRunFixture.h"
#include "core/files/FreeNames.h"
#include "support/MediaFixtures.h"
#include "support/ShotFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Small real videos, and a text file that only has a video's name.
class VideoWalkStepsTest : public test::VideoRunTest {
protected:
    // One second of an unbroken test pattern at 64x48, so there is no cut to find in it. The file
    // comes out larger than 100 bytes, which is how the test engines below tell a video from a
    // text file.
    QUrl video(const QString& name) const
    {
        const QString path = temp / name;
        test::makeWithFfmpeg(path, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=64x48:rate=10:duration=1"_s});
        return fileURL(path);
    }

    // The ten bytes of text stay under the 100-byte mark that the test engines use, so they refuse
    // this file whatever its ending says.
    QUrl notAVideo(const QString& name) const { return fileURL(temp.file(name, "only words")); }

    // A folder beside the video named "<stem><suffix>", numbered from 2 when
    // taken, as the engines name theirs.
    static QUrl newFolderBeside(const QUrl& video, const QString& suffix)
    {
        // completeBaseName() drops just the last ending, so "clip.mov" and "clip.mp4" both ask for
        // "clip shots" and the second has to take a number.
        const QFileInfo info(video.toLocalFile());
        const QUrl wanted = QUrl::fromLocalFile(info.absolutePath() + u'/' + info.completeBaseName() + suffix);
        const QUrl folder = FileOps::numberedURL(wanted, false);
        // The folder has to be on disk before the next call, or a second video with the same stem
        // would be given the same name.
        QDir().mkpath(folder.toLocalFile());
        return folder;
    }

    // Opening for writing is enough to create the file, empty, and the QFile closes it on leaving.
    // The folder has to exist already, so newFolderBeside() comes first.
    static QUrl fileIn(const QUrl& folder, const QString& name)
    {
        const QString path = folder.toLocalFile() + u'/' + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return QUrl::fromLocalFile(path);
    }

    // Shot detection that cuts every video in two and fails for a file
    // that is no video, as the real one says it.
    void detectTwoShots()
    {
        engines.set(ShotEngine{[](QUrl video, std::shared_ptr<const CancelFlag>) -> QCoro::Task<ShotClips> {
            // The size is read on a pool thread, so the engine really suspends here and the step
            // has to carry on after the wait. The path is copied into the task.
            auto looking = QtConcurrent::run([path = video.toLocalFile()] { return QFileInfo(path).size() > 100; });
            const bool readable = co_await looking;
            // This sentence already names the file, and the split test expects it in the failures
            // exactly as thrown, with no name put before it.
            if (!readable)
                throw Error(u"Cannot read the video in "_s + video.fileName() + u"."_s);
            const QUrl folder = newFolderBeside(video, u" shots"_s);
            const QString stem = QFileInfo(video.toLocalFile()).completeBaseName();
            // The clips end in .mp4 whatever the video's ending: "a.mov" gives "a 001.mp4" and "a
            // 002.mp4" in "a shots".
            co_return ShotClips{folder, {fileIn(folder, stem + u" 001.mp4"_s), fileIn(folder, stem + u" 002.mp4"_s)}};
        }});
    }

    // What the maker was given in one call. `captioned` tells whether a describer was passed, not
    // whether it answered.
    struct MakeCall {
        QUrl video;
        qint64 count;
        QUrl folder;
        bool captioned;
    };

    // A storyboard maker that writes the sheet, `frames` frames and the
    // caption text (only when it is given a describer, whose answer for the
    // first frame it keeps), and reports `shots`.
    void makeStoryboards(int frames, std::optional<qint64> shots)
    {
        // `shots` is read from the closure after the wait for a caption, so the closure has to
        // live until the coroutine ends. It also writes into the fixture through `this`.
        engines.set(StoryboardEngine{
            [this, frames, shots](QUrl video, qint64 count, QUrl folder, FrameCaptioner captioner)
                -> QCoro::Task<StoryboardMade> {
                // Noted before the size check, so a video that fails is counted among the calls
                // too.
                calls.append({video, count, folder, bool(captioner)});
                if (QFileInfo(video.toLocalFile()).size() < 100)
                    throw Error(u"Couldn't take frames from “"_s + video.fileName() + u"”."_s);
                // The given folder is only noted above; the output goes beside the video, and a
                // second board of "clip.mov" lands in "clip — storyboard 2".
                const QUrl made = newFolderBeside(video, u" — storyboard"_s);
                // The sheet goes first, so frame n is at index n and the describer below gets
                // files[1]. That needs at least one frame.
                QList<QUrl> files{fileIn(made, u"storyboard.jpg"_s)};
                // The frame number fills both places, padded to two digits: frame 1 becomes "01 —
                // 00m01s.jpg".
                for (int frame = 1; frame <= frames; ++frame)
                    files.append(fileIn(made, u"%1 — 00m%2s.jpg"_s.arg(frame, 2, 10, QChar(u'0')).arg(frame, 2, 10, QChar(u'0'))));
                if (captioner) {
                    auto captioning = captioner(files[1]);
                    captions.append(co_await captioning);
                    // Added after the frames, so a captioned board of two frames hands on four
                    // files with the text last.
                    files.append(fileIn(made, u"storyboard.txt"_s));
                }
                co_return StoryboardMade{made, files, shots};
            }});
    }

    // The targets are given outright, so these steps don't depend on what an earlier step handed
    // on.
    Preview step(Tool tool, QList<QUrl> targets) const { return preview(tool, Source::selection, std::move(targets)); }

    QList<MakeCall> calls;
    QList<std::optional<QString>> captions;
};

// Only builds URLs and doesn't look at the disk. Lists are compared in order, so the names have to
// be given in the order the step should report them.
QList<QUrl> filesIn(const QString& folder, const QStringList& names)
{
    QList<QUrl> files;
    for (const QString& name : names)
        files.append(QUrl::fromLocalFile(folder + u'/' + name));
    return files;
}

// The unreadable file stands between two good ones, so the test sees that a failure neither ends
// the walk nor changes the numbering: "c.mp4" is still 3 of 3.
TEST_F(VideoWalkStepsTest, SplitReportsEachVideoInOrderAndPassesTheDetectionsSentenceOnUnchanged)
{
    detectTwoShots();
    const QUrl a = video(u"a.mov"_s);
    const QUrl bad = notAVideo(u"notes.mov"_s);
    const QUrl c = video(u"c.mp4"_s);
    const Report report = run({step(Tool::splitVideo, {a, bad, c}), selectPrevious()});
    EXPECT_EQ(progress, (QStringList{u"Finding the shots of “a.mov” (1 of 3)…"_s,
                                     u"Finding the shots of “notes.mov” (2 of 3)…"_s,
                                     u"Finding the shots of “c.mp4” (3 of 3)…"_s}));
    // Four items are the two clips of each readable video. The failed one adds nothing to the
    // lines or to what is handed on.
    EXPECT_EQ(report.lines, (QStringList{u"“a.mov”: 2 shots in “a shots”"_s, u"“c.mp4”: 2 shots in “c shots”"_s,
                                         u"Selected 4 items"_s}));
    EXPECT_EQ(report.failures, QStringList{u"Cannot read the video in notes.mov."_s});
    // One entry for each new folder, none for the clips inside it.
    EXPECT_EQ(report.journal, (Journal{Entry::copied(url(u"a shots"_s)), Entry::copied(url(u"c shots"_s))}));
    EXPECT_EQ(report.result, filesIn(temp / u"a shots"_s, {u"a 001.mp4"_s, u"a 002.mp4"_s})
                                 + filesIn(temp / u"c shots"_s, {u"c 001.mp4"_s, u"c 002.mp4"_s}));
}

// The second video gets "clip shots 2" because "clip shots" is already on disk when its turn
// comes. Splitting both at once could give them one folder.
TEST_F(VideoWalkStepsTest, TwoVideosOfOneNameGetTheirOwnShotsFolders)
{
    detectTwoShots();
    const Report report = run({step(Tool::splitVideo, {video(u"clip.mov"_s), video(u"clip.mp4"_s)})});
    EXPECT_EQ(report.lines,
              (QStringList{u"“clip.mov”: 2 shots in “clip shots”"_s, u"“clip.mp4”: 2 shots in “clip shots 2”"_s}));
}

// No ShotEngine is set, so the default one cuts the clip. It keeps the video's own ending, .mov,
// where the test engine above writes .mp4.
TEST_F(VideoWalkStepsTest, TheRealSplitCutsATwoShotClipAndJournalsItsFolder)
{
    const QString path = temp / u"clip.mov"_s;
    ASSERT_TRUE(test::makeTwoShots(path));
    const Report report = run({step(Tool::splitVideo, {fileURL(path)})});
    EXPECT_EQ(report.failures, QStringList{});
    EXPECT_EQ(report.lines, QStringList{u"“clip.mov”: 2 shots in “clip shots”"_s});
    EXPECT_EQ(report.journal, Journal{Entry::copied(url(u"clip shots"_s))});
    EXPECT_EQ(report.result, filesIn(temp / u"clip shots"_s, {u"clip 001.mov"_s, u"clip 002.mov"_s}));
}

// The first select leaves one item as the result, so an old result that survived the empty walk
// would show in the last select as "Selected 1 item".
TEST_F(VideoWalkStepsTest, AWalkWithoutTargetsEmptiesTheResultAndHandsOnNothing)
{
    detectTwoShots();
    makeStoryboards(1, 1);
    // With a clipper set, best parts counts as available. Without one it behaves otherwise and
    // keeps the earlier result, as a later test shows.
    tools.clipper = [](QUrl, int, double, std::function<void(QString)>, std::shared_ptr<const CancelFlag>)
        -> QCoro::Task<StepResult<QList<QUrl>>> {
        co_return StepResult<QList<QUrl>>::ok({});
    };
    temp.file(u"old.png"_s);
    for (const Tool tool : {Tool::splitVideo, Tool::bestParts, Tool::storyboard}) {
        // The fixture keeps progress from run to run, so a text from one tool would otherwise be
        // blamed on the next.
        progress.clear();
        const Report report = run({step(Tool::select, {url(u"old.png"_s)}), step(tool, {}), selectPrevious()});
        // Both lines come from the select steps; the walk over nothing adds no line of its own.
        EXPECT_EQ(report.lines, (QStringList{u"Selected 1 item"_s, u"Selected 0 items"_s})) << tool.rawValue().toStdString();
        EXPECT_TRUE(report.result.isEmpty());
        EXPECT_TRUE(report.failures.isEmpty());
        EXPECT_EQ(progress, QStringList{});
    }
}

// The test pattern has no cut, so the split has nothing to do: it reports a failure for each clip
// and leaves neither a folder nor a journal entry. The same two clips still make storyboards.
TEST_F(VideoWalkStepsTest, TheRealSplitFindsOneShotInEachClipAndTheRealStoryboardBoardsEach)
{
    const QUrl a = video(u"a.mov"_s);
    const QUrl b = video(u"b.mp4"_s);
    const Report split = run({step(Tool::splitVideo, {a, b})});
    EXPECT_EQ(split.failures, (QStringList{u"a.mov: one shot only — nothing to split."_s,
                                           u"b.mp4: one shot only — nothing to split."_s}));
    EXPECT_FALSE(QFileInfo::exists(temp / u"a shots"_s));
    EXPECT_TRUE(split.journal.isEmpty());
    const Report boards = run({step(Tool::storyboard, {a, b})});
    EXPECT_EQ(boards.failures, QStringList{});
    EXPECT_EQ(boards.journal, (Journal{Entry::copied(url(u"a — storyboard"_s)), Entry::copied(url(u"b — storyboard"_s))}));
    EXPECT_TRUE(QFileInfo::exists(temp / u"a — storyboard/storyboard.jpg"_s));
    EXPECT_TRUE(QFileInfo::exists(temp / u"b — storyboard/storyboard.jpg"_s));
}

TEST_F(VideoWalkStepsTest, TheRealStoryboardWritesTheSheetTheFrameAndItsCaption)
{
    const QUrl a = video(u"a.mov"_s);
    // The answer carries the frame's file name, so the caption text shows which picture the seer
    // was asked about.
    tools.seer = [](QUrl frame, VisionLM::Languages) -> QCoro::Task<std::optional<VisionDescription>> {
        co_return VisionDescription{u"name"_s, u"a test card in "_s + frame.fileName(), {}};
    };
    Preview captioned = step(Tool::storyboard, {a});
    // The option alone is not enough: the maker gets a describer when captions are asked for and a
    // seer is set.
    captioned.step.options.captions = true;
    const Report report = run({captioned});
    EXPECT_EQ(report.failures, QStringList{});
    EXPECT_EQ(report.lines, QStringList{u"Storyboard of “a.mov”: 1 frame (1 shot) in “a — storyboard”"_s});
    const QString folder = temp / u"a — storyboard"_s;
    EXPECT_EQ(report.result, filesIn(folder, {u"storyboard.jpg"_s, u"01 — 00m00s.jpg"_s, u"storyboard.txt"_s}));
    EXPECT_EQ(QImage(folder + u"/01 — 00m00s.jpg"_s).size(), QSize(64, 48));
    QFile text(folder + u"/storyboard.txt"_s);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The one frame is taken 0.5 seconds into the one-second clip. The text gives tenths,
    // "00:00.5", while the file name has whole seconds only, "00m00s".
    EXPECT_EQ(text.readAll(), "01  00:00.5  a test card in 01 — 00m00s.jpg");
}

// Three targets give one failure and no progress, so the missing clipper is noticed for the step
// as a whole and not for each video.
TEST_F(VideoWalkStepsTest, BestPartsWithoutAClipperFailsOnceKeepsTheResultAndHandsOnNothing)
{
    const QUrl a = video(u"a.mov"_s);
    const Report report = run({step(Tool::select, {a}), step(Tool::bestParts, {a, a, a}), selectPrevious()});
    EXPECT_EQ(report.failures, QStringList{u"Best Parts isn't available here."_s});
    EXPECT_EQ(report.lines, (QStringList{u"Selected 1 item"_s, u"Selected 0 items"_s}));
    EXPECT_TRUE(progress.isEmpty());

    // Run again without the closing select, which had replaced the result with nothing. Now the
    // report still shows the first select's item, though a next step would have been handed none.
    const Report alone = run({step(Tool::select, {a}), step(Tool::bestParts, {a})});
    EXPECT_EQ(alone.result, QList<QUrl>{a});
}

// One video for each way a clipper can answer: three clips, a failure with a sentence, and success
// with no clips.
TEST_F(VideoWalkStepsTest, BestPartsCountsClipsNamesTheirFolderAndPutsTheNameBeforeAFailure)
{
    const QUrl talk = video(u"talk.mp4"_s);
    const QUrl quiet = video(u"quiet.mp4"_s);
    const QUrl empty = video(u"empty.mp4"_s);
    QList<std::tuple<QUrl, int, double>> asked;
    QList<std::shared_ptr<const CancelFlag>> flags;
    tools.clipper = [&](QUrl video, int count, double seconds,
                        std::function<void(QString)>, std::shared_ptr<const CancelFlag> stop)
                            -> QCoro::Task<StepResult<QList<QUrl>>> {
        asked.append({video, count, seconds});
        // Kept as pointers, so the comparison at the end asks for the fixture's very flag and not
        // one with the same state.
        flags.append(stop);
        // This sentence doesn't say which video it is about, so the step has to put "quiet.mp4: "
        // before it.
        if (video.fileName() == u"quiet.mp4"_s)
            co_return StepResult<QList<QUrl>>::failed(u"No parts worth cutting out were found."_s);
        // Success without clips is no failure. There is no folder to name, so the line ends at "0
        // clips" and nothing is journaled.
        if (video.fileName() == u"empty.mp4"_s)
            co_return StepResult<QList<QUrl>>::ok({});
        const QUrl folder = newFolderBeside(video, u" clips"_s);
        co_return StepResult<QList<QUrl>>::ok({fileIn(folder, u"1.mp4"_s), fileIn(folder, u"2.mp4"_s),
                                              fileIn(folder, u"3.mp4"_s)});
    };
    Preview best = step(Tool::bestParts, {talk, quiet, empty});
    // Numbers below zero, so a default or a lower limit put in by the step would show up as a
    // changed value.
    best.step.options.count = -2;
    best.step.options.seconds = -1;
    const Report report = run({best});
    EXPECT_EQ(report.lines, (QStringList{u"“talk.mp4”: 3 clips in “talk clips”"_s, u"“empty.mp4”: 0 clips"_s}));
    EXPECT_EQ(report.failures, QStringList{u"quiet.mp4: No parts worth cutting out were found."_s});
    EXPECT_EQ(report.journal, Journal{Entry::copied(url(u"talk clips"_s))});
    EXPECT_EQ(report.result, filesIn(temp / u"talk clips"_s, {u"1.mp4"_s, u"2.mp4"_s, u"3.mp4"_s}));
    EXPECT_EQ(progress, (QStringList{u"Best parts of “talk.mp4”…"_s, u"Best parts of “quiet.mp4”…"_s,
                                     u"Best parts of “empty.mp4”…"_s}));
    // The step adds no defaults of its own.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(std::get<1>(asked[0]), -2);
    EXPECT_EQ(std::get<2>(asked[0]), -1.0);
    // Each clipper call can be stopped with the run.
    for (const std::shared_ptr<const CancelFlag>& flag : flags)
        EXPECT_EQ(flag, cancel);
}

// A text sent from another thread has to cross to the main one before it reaches the fixture. The
// lambda's `progress` is the step's callback and hides nothing of the fixture's list, which it
// doesn't capture.
TEST_F(VideoWalkStepsTest, ProgressTheClipperSendsFromAPoolThreadReachesTheCardOnTheMainThread)
{
    const QUrl talk = video(u"talk.mp4"_s);
    tools.clipper = [](QUrl, int, double,
                       std::function<void(QString)> progress, std::shared_ptr<const CancelFlag>)
                           -> QCoro::Task<StepResult<QList<QUrl>>> {
        auto reporting = QtConcurrent::run([progress] { progress(u"Transcribing… 40%"_s); });
        co_await reporting;
        co_return StepResult<QList<QUrl>>::ok({});
    };
    run({step(Tool::bestParts, {talk})});
    EXPECT_EQ(progress, (QStringList{u"Best parts of “talk.mp4”…"_s, u"Transcribing… 40%"_s}));
    // The flag turns false at the first text from another thread and stays so, which makes one
    // check enough for both texts.
    EXPECT_TRUE(progressOnMainThread);
}

// Three boards of one video: no count asked, a count of 5, and no count with shots unknown. Each
// run takes the next free folder, hence the 2 and 3 in the later lines.
TEST_F(VideoWalkStepsTest, StoryboardLinesCountFramesAndShowShotsOnlyWhenNoCountWasAsked)
{
    const QUrl a = video(u"clip.mov"_s);
    makeStoryboards(8, 1);
    const Report perShot = run({step(Tool::storyboard, {a})});
    EXPECT_EQ(perShot.lines, QStringList{u"Storyboard of “clip.mov”: 8 frames (1 shot) in “clip — storyboard”"_s});
    EXPECT_EQ(perShot.journal, Journal{Entry::copied(url(u"clip — storyboard"_s))});
    // The sheet is handed on with the frames.
    EXPECT_EQ(perShot.result.size(), 9);
    EXPECT_EQ(perShot.result.first().fileName(), u"storyboard.jpg"_s);
    EXPECT_EQ(progress, QStringList{u"Storyboard 1 of 1: clip.mov"_s});

    Preview five = step(Tool::storyboard, {a});
    five.step.options.count = 5;
    // Replaces the engine, while `calls` keeps growing to three. The 12 shots it reports stay out
    // of the line because a count was asked for.
    makeStoryboards(5, 12);
    const Report counted = run({five});
    EXPECT_EQ(counted.lines, QStringList{u"Storyboard of “clip.mov”: 5 frames in “clip — storyboard 2”"_s});

    makeStoryboards(1, std::nullopt);
    const Report noShots = run({step(Tool::storyboard, {a})});
    EXPECT_EQ(noShots.lines, QStringList{u"Storyboard of “clip.mov”: 1 frame in “clip — storyboard 3”"_s});
    // The maker works in the video's own folder with the count as asked.
    ASSERT_EQ(calls.size(), 3);
    // The slash at the end belongs to the comparison: without it the two URLs would not be equal.
    EXPECT_EQ(calls[0].folder, QUrl::fromLocalFile(temp.path() + u'/'));
    EXPECT_EQ(calls[1].count, 5);
}

// The step puts the video's name before the maker's sentence even when that names it too, unlike
// the split step, which passes its sentence on as it is.
TEST_F(VideoWalkStepsTest, StoryboardFailuresNameTheVideoAndTheWalkGoesOn)
{
    makeStoryboards(2, 2);
    const QUrl a = video(u"a.mov"_s);
    const QUrl bad = notAVideo(u"notes.mov"_s);
    const QUrl c = video(u"c.mp4"_s);
    const Report report = run({step(Tool::storyboard, {a, bad, c})});
    EXPECT_EQ(report.failures, QStringList{u"notes.mov: Couldn't take frames from “notes.mov”."_s});
    EXPECT_EQ(report.journal,
              (Journal{Entry::copied(url(u"a — storyboard"_s)), Entry::copied(url(u"c — storyboard"_s))}));
    // Six files: the sheet and two frames for each of the two videos that worked.
    EXPECT_EQ(report.result.size(), 6);
    EXPECT_EQ(progress.last(), u"Storyboard 3 of 3: c.mp4"_s);
}

// Three runs: captions without a seer, a seer without captions, then both. Only the last may give
// the maker a describer.
TEST_F(VideoWalkStepsTest, CaptionsReachTheMakerOnlyWhenAskedForAndASeerIsThere)
{
    const QUrl a = video(u"a.mov"_s);
    makeStoryboards(2, 2);
    Preview captioned = step(Tool::storyboard, {a});
    captioned.step.options.captions = true;

    run({captioned});  // no seer
    tools.seer = [](QUrl frame, VisionLM::Languages languages) -> QCoro::Task<std::optional<VisionDescription>> {
        co_return VisionDescription{u"name"_s, frame.fileName() + u" in "_s + languages.text, {u"tag"_s}};
    };
    run({step(Tool::storyboard, {a})});  // captions off
    const Report report = run({captioned});
    ASSERT_EQ(calls.size(), 3);
    EXPECT_FALSE(calls[0].captioned);
    EXPECT_FALSE(calls[1].captioned);
    EXPECT_TRUE(calls[2].captioned);
    // One entry, because the maker asks about the first frame only and the first two runs had no
    // describer. It is the description's text, with the run's language in it, and not the name or
    // tags.
    EXPECT_EQ(captions, QList<std::optional<QString>>{u"01 — 00m01s.jpg in en"_s});
    // The caption text is handed on too, and is no frame.
    EXPECT_EQ(report.result.last().fileName(), u"storyboard.txt"_s);
    // Four files are handed on but the line says 2 frames: neither the sheet nor the caption text
    // is counted.
    EXPECT_EQ(report.lines, QStringList{u"Storyboard of “a.mov”: 2 frames (2 shots) in “a — storyboard 3”"_s});
}

} // namespace
} // namespace tarnwick::Agent
