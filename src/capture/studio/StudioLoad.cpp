#include "capture/studio/StudioModel.h"

#include "capture/studio/StudioError.h"
#include "core/recordings/MediaVideoCheck.h"
#include "platform/store/Defaults.h"
#include "platform/threads/OnWorkPool.h"

#include <QPointer>

// How the studio model opens a recording.
namespace tarnwick {

QCoro::Task<> StudioModel::loadLast(QList<QUrl> files)
{
    QPointer<StudioModel> self(this);
    // A ".ts" file is read to tell a transport stream from source code,
    // so the choice waits on the disk.
    auto choose = [files]() -> std::optional<QUrl> {
        for (auto file = files.crbegin(); file != files.crend(); ++file)
            if (file->isLocalFile() && MediaConvert::isVideo(*file))
                return *file;
        return std::nullopt;
    };
    const std::optional<QUrl> chosen = co_await onWorkPool(std::move(choose));
    if (!self || !chosen)
        co_return;
    co_await load(*chosen);
}

QCoro::Task<> StudioModel::load(QUrl url)
{
    // The load keeps the model until it ends, also when its sheet closes.
    QPointer<StudioModel> self(this);
    setUrl(url);
    setPhase(Phase::loading());
    const QUrl folder = tracksFolder();
    auto open = [url, folder] { return StudioRender::Project::open(url, folder); };
    auto style = [url, folder] { return StudioStyle::load(url, folder); };
    StudioRender::Project project;
    std::optional<StudioStyle> saved;
    try {
        project = co_await onWorkPool(std::move(open));
        saved = co_await onWorkPool(std::move(style));
    } catch (const Error& error) {
        if (self)
            setPhase(Phase::failed(error.message()));
        co_return;
    } catch (const std::exception&) {
        if (self)
            setPhase(Phase::failed(StudioRender::StudioError::noVideo(url.fileName()).message()));
        co_return;
    }
    if (!self)
        co_return;
    setTranscript(project.captions);
    const std::optional<CursorTrack> track = project.track;
    const double length = project.source.duration;
    setProject(std::move(project));
    setStyle(saved ? *saved : StudioStyle::lastUsed(Defaults::standard()));
    QList<double> clicks;
    if (track)
        for (const CursorTrack::Point& click : track->clicks)
            clicks.append(click.t);
    setAllZooms(StudioCamera::autoZooms(clicks, length));
    setPhase(Phase::ready());
    co_await rebuildPreview();
    if (self)
        seek(style_.trimStart);
}

} // namespace tarnwick
