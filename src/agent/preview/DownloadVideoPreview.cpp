/*
 * Checks a video download in a fixed order: link, folder, then the yt-dlp program. A fault in the
 * link or folder sets the problem and returns early with what the step received, while a missing
 * program sets the problem but keeps the summary. Disk lookups run on the work pool; the coroutine
 * awaits each one before it uses the result to fill the preview or record a new folder.
 */
#include "agent/preview/DownloadVideoPreview.h"

#include "agent/preview/Destinations.h"
#include "core/files/FolderPaths.h"
#include "media/download/InstallHints.h"
#include "media/download/VideoDownload.h"
#include "media/download/YtDlp.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// What a step that stopped before its work hands on: what it received.
HandedOn handedThrough(const ToolStage& stage)
{
    return {stage.run.previousOutputs, stage.run.afterCheck};
}

// Where a step with a named place or folder saves, or why it can't.
struct NamedFolder {
    // None when the place has no base, and both flags then stay false. A folder with both flags
    // false means nothing is there yet, so it has to be made.
    std::optional<QUrl> folder;
    bool isFile = false;
    bool isFolder = false;
};

} // namespace

QCoro::Task<HandedOn> previewDownloadVideo(ToolStage& stage)
{
    auto preview = previewDownloadVideo(stage, VideoDownload::ytDlpFolders());
    co_return co_await preview;
}

// The list is taken by value because the coroutine uses it after suspending, when a caller's
// temporary would be gone.
QCoro::Task<HandedOn> previewDownloadVideo(ToolStage& stage, QStringList ytDlpFolders)
{
    const Step& step = stage.step;
    Preview& preview = stage.preview;
    Simulation& simulation = stage.run.simulation;

    QString link = step.options.link;
    if (link.isEmpty() && stage.context.clipboardLink) {
        link = *stage.context.clipboardLink;
        preview.step.options.link = link;
    }
    if (link.isEmpty()) {
        preview.problem = localized(u"Put the video link in the command — or copy it first."_s);
        co_return handedThrough(stage);
    }
    const std::optional<QString> host = VideoDownload::host(link);
    if (!host) {
        preview.problem = localized(u"“%1” isn't a web link."_s).arg(link);
        co_return handedThrough(stage);
    }

    if (!step.inside.isEmpty() || step.place != VoiceCommand::Place::current) {
        // The lambda works through references. The coroutine's frame keeps its locals alive until
        // the await below ends, but the caller must keep `stage` alive that long.
        auto finding = QtConcurrent::run(&workPool(), [&] {
            NamedFolder named;
            named.folder = destination(stage.context, step, simulation);
            if (named.folder) {
                named.isFile = simulation.isFile(*named.folder);
                named.isFolder = simulation.isFolder(*named.folder);
            }
            return named;
        });
        const NamedFolder named = co_await finding;
        if (!named.folder) {
            preview.problem = noDestinationMessage(step);
            co_return handedThrough(stage);
        }
        // This comes before noteCreated, so a path held by a file is never recorded as a new
        // folder.
        if (named.isFile) {
            preview.problem = localized(u"“%1” is a file, not a folder."_s).arg(displayName(*named.folder));
            co_return handedThrough(stage);
        }
        preview.destination = named.folder;
        preview.createsDestination = !named.isFolder;
        // Once recorded, the folder is among the created items that destination() searches, so a
        // later step can name it before it exists.
        if (!named.isFolder)
            simulation.noteCreated(withDirectoryFlag(*named.folder, true));
    } else if (simulation.here) {
        preview.destination = simulation.here;
    } else {
        preview.problem = localized(u"Open a folder first — there's nowhere to save it."_s);
        co_return handedThrough(stage);
    }

    // Every format other than the audio one is worded as the whole video.
    const bool soundOnly = VideoDownload::Quality::fromRawValue(step.options.format) == VideoDownload::Quality::audio;
    const std::optional<VideoDownload::Site> site = VideoDownload::Site::detect(link);
    const QString what = soundOnly ? localized(u"the sound of the video"_s) : localized(u"the video"_s);
    preview.summary = localized(u"Download %1 from %2 into %3"_s)
                          .arg(what, site ? site->title() : *host, placeName(stage.context, *preview.destination));

    auto looking = QtConcurrent::run(&workPool(), [folders = std::move(ytDlpFolders)] { return VideoDownload::ytDlpURL(folders); });
    // There is no early return here: the step still hands on an empty list, marked as known only
    // after the run.
    if (!(co_await looking))
        preview.problem = VideoDownload::notInstalledMessage();
    stage.run.checkFailures = false;
    co_return HandedOn{{}, true};
}

} // namespace tarnwick::Agent
