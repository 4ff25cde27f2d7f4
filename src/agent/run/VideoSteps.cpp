/*
 * Carries out the four video steps of a run: download, split, best parts and storyboard. Each is a
 * coroutine that awaits its work, writes journal entries, lines and failures into the run's
 * report, and hands its files on to the next step. The three that walk their inputs go one video
 * at a time, look at the stop request before each, and carry on after a failed video. The download
 * handles a single link and polls its downloader until it ends.
 */
#include "agent/run/VideoSteps.h"

#include "agent/run/AgentRun.h"
#include "agent/run/RunChecks.h"
#include "agent/run/VideoEngines.h"
#include "agent/run/VideoHelpers.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "media/download/VideoDownloader.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::Agent {
namespace {

// Also the longest a stop request normally waits before the download loop notices it.
constexpr auto kDownloadPoll = 300ms;

// The sentence a failed engine call gives.
QString failureOf(const std::exception& failure)
{
    // An Error carries its sentence in message(), so it is asked for first; other exceptions offer
    // only what().
    if (const auto* error = dynamic_cast<const Error*>(&failure))
        return error->message();
    return QString::fromUtf8(failure.what());
}

QString quoted(const QString& name) { return u"“"_s + name + u"”"_s; }

// What every video step leaves for the next one.
void handOn(RunStep& in, const QList<QUrl>& files)
{
    // Called on failure too, with an empty list; otherwise the next step would work on files left
    // over from an earlier one.
    in.run.carried().previous = files;
    in.run.carried().lastTool = in.step.tool;
}

// Ends a step that walked its inputs: its new files are the result.
void finishWalk(RunStep& in, const QList<QUrl>& made)
{
    in.run.report().result = made;
    handOn(in, made);
}

// Whether the destination was made (to be journalled), or why it could not be.
struct Made {
    // Both members at their defaults mean the folder was there already: no error, and nothing to
    // journal.
    bool made = false;
    int error = 0;
};

Made makeDestination(const QUrl& folder)
{
    // Looked at again here, since the folder may have appeared after the preview. Journaling it
    // then would let an undo trash a folder the run did not make.
    if (isExistingFolder(folder))
        return {};
    const int error = makeFolders(nativePath(folder));
    return {error == 0, error};
}

// The step is held by reference across each co_await, so the caller must keep it alive until the
// task has ended. Each way out calls handOn.
QCoro::Task<> runDownloadVideo(RunStep& in)
{
    Report& report = in.run.report();
    if (!in.preview.destination) {
        handOn(in, {});
        co_return;
    }
    const QUrl folder = *in.preview.destination;
    if (in.preview.createsDestination) {
        auto making = QtConcurrent::run(&workPool(), makeDestination, folder);
        const Made made = co_await making;
        if (made.error != 0) {
            report.failures.append(localized(u"Couldn't create “%1”: %2"_s).arg(itemName(folder),
                                                                              errorReason(made.error)));
            handOn(in, {});
            co_return;
        }
        // Journaled before the download starts. Undo runs backwards, so the file goes first and
        // the folder is then empty enough to be removed.
        if (made.made)
            report.journal.append(Entry::createdFolder(folder));
    }

    // Looked up afresh: the program may have come or gone since the preview.
    auto finding = QtConcurrent::run(&workPool(), VideoDownloader::Programs::find);
    const VideoDownloader::Programs programs = co_await finding;
    VideoDownloader downloader;
    downloader.start(in.step.options.link, qualityOfFormat(in.step.options.format), folder, std::nullopt, false,
                     programs);
    while (downloader.isRunning()) {
        // The loop is left right after the cancel, and the state read below settles the outcome: a
        // download that is already Done is still reported as a file, and one that neither finished
        // nor failed counts as stopped.
        if (in.run.shouldStop()) {
            downloader.cancel();
            break;
        }
        in.run.progress(downloadProgressLine(downloader.progress()));
        co_await QCoro::sleepFor(kDownloadPoll);
    }

    const VideoDownloader::State& state = downloader.state();
    if (const auto* done = std::get_if<VideoDownloader::Done>(&state)) {
        // Recorded as a copy because undoing a copy means moving the new item to the Trash, which
        // is right for a downloaded file as well.
        report.journal.append(Entry::copied(done->file));
        report.result = {done->file};
        QString line = localized(u"Downloaded “%1” into “%2”"_s).arg(itemName(done->file), itemName(folder));
        if (done->note)
            line += noteSuffix(*done->note);
        report.lines.append(line);
        handOn(in, {done->file});
        co_return;
    }
    if (const auto* failed = std::get_if<VideoDownloader::Failed>(&state))
        report.failures.append(failed->message);
    else
        report.failures.append(localized(u"The download stopped."_s));
    handOn(in, {});
}

QCoro::Task<> runSplitVideo(RunStep& in)
{
    Report& report = in.run.report();
    // A copy of the engine, kept in the coroutine for all its suspensions.
    const ShotEngine engine = in.run.engines().get<ShotEngine>();
    const qsizetype count = in.inputs.size();
    QList<QUrl> made;
    for (qsizetype index = 0; index < count; ++index) {
        if (in.run.shouldStop())
            break;
        const QUrl video = in.inputs[index];
        in.run.progress(localized(u"Finding the shots of “%1” (%2 of %3)…"_s)
                            .arg(itemName(video), QString::number(index + 1), QString::number(count)));
        // The try sits inside the loop, so one failed video costs one failure line and the next is
        // still attempted. A stop during the work arrives here as an exception too; the check at
        // the top of the loop then ends the walk.
        try {
            auto detecting = engine.detectShots(video, in.run.cancelFlag());
            const ShotClips shots = co_await detecting;
            // One entry for the folder covers all its clips: undoing it trashes the folder with
            // everything in it.
            report.journal.append(Entry::copied(shots.folder));
            made.append(shots.clips);
            report.lines.append(quoted(itemName(video)) + u": "_s + counted(shots.clips.size(), u"shot"_s)
                                + localized(u" in “%1”"_s).arg(itemName(shots.folder)));
        } catch (const std::exception& failure) {
            // The engine's sentences name the video already.
            report.failures.append(failureOf(failure));
        }
    }
    // Reached after a stop as well, so clips already made are still handed on.
    finishWalk(in, made);
}

QCoro::Task<> runBestParts(RunStep& in)
{
    Report& report = in.run.report();
    const auto& clipper = in.run.tools().clipper;
    // An empty function means this run has no clipper. That is one failure for the whole step, not
    // one for each video.
    if (!clipper) {
        report.failures.append(localized(u"Best Parts isn't available here."_s));
        handOn(in, {});
        co_return;
    }
    // The clipper may report from another thread, so its progress is queued to the main thread,
    // where the run's own callback is called.
    const std::function<void(QString)> progress = mainThreadProgress(in.run.progressCallback());
    const int count = in.step.options.count;
    const double seconds = in.step.options.seconds;
    QList<QUrl> made;
    for (const QUrl& video : in.inputs) {
        if (in.run.shouldStop())
            break;
        const QString name = itemName(video);
        in.run.progress(localized(u"Best parts of “%1”…"_s).arg(name));
        auto asking = clipper(video, count, seconds, progress, in.run.cancelFlag());
        const StepResult<QList<QUrl>> answer = co_await asking;
        // This tool answers failures as a value instead of throwing. Past the continue there is no
        // failure, so value() can be dereferenced.
        if (const QString* why = answer.failure()) {
            report.failures.append(name + u": "_s + *why);
            continue;
        }
        const QList<QUrl>& clips = *answer.value();
        QString line = quoted(name) + u": "_s + counted(clips.size(), u"clip"_s);
        // The folder is known only from the first clip's path, so an answer without clips gives a
        // line but no journal entry. Undo trashes that whole folder, hence the clips need one to
        // themselves.
        if (!clips.isEmpty()) {
            report.journal.append(Entry::copied(clips.first().adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash)));
            line += inFolderPhrase(clips.first());
        }
        made.append(clips);
        report.lines.append(line);
    }
    finishWalk(in, made);
}

QCoro::Task<> runStoryboard(RunStep& in)
{
    Report& report = in.run.report();
    const StoryboardEngine engine = in.run.engines().get<StoryboardEngine>();
    const qint64 wanted = in.step.options.count;
    const qsizetype count = in.inputs.size();
    QList<QUrl> made;
    for (qsizetype index = 0; index < count; ++index) {
        if (in.run.shouldStop())
            break;
        const QUrl video = in.inputs[index];
        const QString name = itemName(video);
        in.run.progress(localized(u"Storyboard %1 of %2: %3"_s)
                            .arg(QString::number(index + 1), QString::number(count), name));
        // Made anew for each video because it is moved into the engine call. It stays empty,
        // meaning no captions, unless they were asked for and the run has a describer.
        FrameCaptioner captioner;
        if (in.step.options.captions && in.run.tools().seer)
            captioner = frameCaptioner(in.run.tools().seer, in.run.languages());
        // Without StripTrailingSlash the slash stays: "/a/b/clip.mov" gives "/a/b/".
        const QUrl folder = video.adjusted(QUrl::RemoveFilename);
        try {
            auto making = engine.make(video, wanted, folder, std::move(captioner));
            const StoryboardMade board = co_await making;
            report.journal.append(Entry::copied(board.folder));
            made.append(board.files);
            QString line = localized(u"Storyboard of “%1”: "_s).arg(name)
                + counted(storyboardFramePictures(board.files).size(), u"frame"_s);
            // The shot count is worth telling only when the frames followed the shots. With 0
            // wanted and 12 shots, the line reads "12 frames (12 shots)"; with 6 wanted it says
            // only "6 frames".
            if (wanted < 1 && board.shots)
                line += shotsRemark(*board.shots);
            line += localized(u" in “%1”"_s).arg(itemName(board.folder));
            report.lines.append(line);
        } catch (const std::exception& failure) {
            report.failures.append(name + u": "_s + failureOf(failure));
        }
    }
    finishWalk(in, made);
}

} // namespace

VideoDownload::Quality qualityOfFormat(const QString& format)
{
    // A format that is no known quality, an empty one included, falls back to best.
    return VideoDownload::Quality::fromRawValue(format).value_or(VideoDownload::Quality::best);
}

QString downloadProgressLine(const VideoDownload::Progress& progress)
{
    // A fraction of 0.426 becomes 42.6 and shows as 43. NaN and infinity show as 0, and the clamp
    // keeps the value within what lround can return as a long.
    const double percent = progress.fraction * 100;
    // Far beyond 100 only a broken reading could go; it must not end the run.
    const long shown = std::isfinite(percent) ? std::lround(std::clamp(percent, -1e9, 1e9)) : 0;
    QString line = localized(u"Downloading… %1%"_s).arg(shown);
    if (!progress.detail.isEmpty())
        line += u" · "_s + progress.detail;
    return line;
}

void addVideoBranches(StepBranches& table)
{
    // A tool is tied to its coroutine only here; a new video step needs its own line in this list.
    table.set(Tool::downloadVideo, runDownloadVideo);
    table.set(Tool::splitVideo, runSplitVideo);
    table.set(Tool::bestParts, runBestParts);
    table.set(Tool::storyboard, runStoryboard);
}

} // namespace tarnwick::Agent
