#include "agent/preview/VideoPreviews.h"

#include "agent/preview/FileNameLists.h"
#include "agent/preview/InputPartitions.h"
#include "agent/services/Counted.h"
#include "core/files/FolderPaths.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Keeps the targets that are videos and lists the others as skipped; the
// words the summaries name the videos by: one in quotes, else a count.
QCoro::Task<QString> takeVideos(ToolStage& stage)
{
    auto split = QtConcurrent::run(&workPool(), [&stage] {
        return partitionURLs(stage.preview.targets, [&stage](const QUrl& file) {
            return isVideoInput(file, stage.run.simulation, stage.context);
        });
    });
    const Partition videos = co_await split;
    stage.preview.targets = videos.taken;
    stage.preview.skipped.append(fileNames(videos.skipped));
    if (videos.taken.size() == 1)
        co_return u"“"_s + displayName(videos.taken.first()) + u"”"_s;
    co_return counted(videos.taken.size(), u"video"_s);
}

// What runs only when the plan does: nothing to hand on yet, and no check.
HandedOn knownAfterRun(ToolStage& stage)
{
    stage.run.checkFailures = false;
    return {{}, true};
}

// The whole seconds of a clip length; a length too large for them is shown
// as the largest count there is.
qint64 wholeSeconds(double seconds)
{
    if (!(seconds < 9.2e18))
        return std::numeric_limits<qint64>::max();
    return qint64(std::trunc(seconds));
}

} // namespace

QList<QUrl> storyboardOutputs(const QList<QUrl>& videos)
{
    QList<QUrl> folders;
    for (const QUrl& video : videos)
        folders.append(withDirectoryFlag(
            childURL(QUrl::fromLocalFile(parentPath(video)), nameWithoutExtension(video) + u" — storyboard"_s), true));
    return folders;
}

QCoro::Task<HandedOn> previewStoryboard(ToolStage& stage)
{
    const StepOptions& options = stage.step.options;
    Preview& preview = stage.preview;
    auto taking = takeVideos(stage);
    const QString videos = co_await taking;
    const QString frames = options.count <= 0
        ? localized(u"a frame from every shot of "_s)
        : localized(u"%1 frames from "_s).arg(options.count);
    const QString captions = options.captions ? localized(u", with captions"_s) : QString();
    preview.summary = localized(u"Storyboard: %1%2%3 — pictures and one sheet in a new folder next to it"_s)
                          .arg(frames, videos, captions);
    if (options.captions && !stage.context.tools.seer)
        preview.problem = localized(u"Looking at pictures needs Qwen3-VL in Ollama — Settings ▸ AI Agent."_s);
    if (preview.targets.size() >= 4)
        preview.warning = localized(u"Each video takes a little while — shots are found first."_s);
    // The folders the run will make are recorded, as a conversion records its
    // copies, so a following step on the previous step's files finds them.
    const QList<QUrl> folders = storyboardOutputs(preview.targets);
    stage.run.simulation.addCreated(folders);
    co_return HandedOn{folders, false};
}

QCoro::Task<HandedOn> previewSplitVideo(ToolStage& stage)
{
    Preview& preview = stage.preview;
    auto taking = takeVideos(stage);
    const QString videos = co_await taking;
    preview.summary =
        localized(u"Split %1 into shots — each shot a clip in a new folder “… shots” next to it"_s).arg(videos);
    if (preview.targets.size() >= 3)
        preview.warning = localized(u"Each video is watched frame by frame first — this takes a while."_s);
    co_return knownAfterRun(stage);
}

QCoro::Task<HandedOn> previewBestParts(ToolStage& stage)
{
    const StepOptions& options = stage.step.options;
    Preview& preview = stage.preview;
    auto taking = takeVideos(stage);
    const QString videos = co_await taking;
    const QString opening = options.count <= 0 ? localized(u"The best parts of "_s)
                                               : localized(u"The %1 best parts of "_s).arg(options.count);
    const QString length =
        options.seconds > 0 ? localized(u", up to %1 s each"_s).arg(wholeSeconds(options.seconds)) : QString();
    preview.summary = opening + videos + length + localized(u" — chosen by what is said, clips in a new folder “… clips”"_s);
    if (stage.context.tools.clipper)
        preview.warning =
            localized(u"Whisper listens to the whole video first, then Qwen reads it — minutes, not seconds."_s);
    else
        preview.problem = localized(u"Best Parts needs Whisper and Qwen — Settings ▸ AI Agent."_s);
    co_return knownAfterRun(stage);
}

} // namespace tarnwick::Agent
