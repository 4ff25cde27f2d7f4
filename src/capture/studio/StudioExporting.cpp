#include "capture/studio/StudioModel.h"

#include "capture/studio/StudioError.h"
#include "capture/studio/StudioExport.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "platform/Error.h"
#include "platform/files/AccessTest.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <QDir>
#include <QPointer>
#include <QStandardPaths>

#include <unistd.h>

// The studio model's export of the edited recording as a new file.
namespace tarnwick {

using namespace Qt::StringLiterals;

namespace {

// Movies, made when missing (a new home has none); none when the system
// names no such folder.
std::optional<QUrl> moviesFolder()
{
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (movies.isEmpty() || !QDir().mkpath(movies))
        return std::nullopt;
    return fileURL(movies);
}

} // namespace

StudioModel::Exporter StudioModel::renderer()
{
    return [](const StudioRender::Project& project, const QUrl& destination, const StudioStyle& style,
              const std::optional<MediaConvert::GIFOptions>& gif, const std::function<void(double)>& progress,
              const std::function<bool()>& isCancelled) {
        StudioRender::exportProject(project, destination, style, gif, progress, isCancelled);
    };
}

QUrl StudioModel::exportDestination(const QUrl& recording, bool gif)
{
    const QUrl beside = fileURL(parentPath(recording));
    // Asked of the system, so a read-only volume or an access list counts,
    // not just the mode bits.
    QUrl folder = beside;
    if (accessError(nativePath(beside), W_OK) != 0)
        folder = moviesFolder().value_or(beside);
    const QString name = nameWithoutExtension(recording) + (gif ? u" Studio.gif"_s : u" Studio.mp4"_s);
    const QUrl wanted = childURL(folder, name);
    const QUrl free = FileOps::numberedURL(wanted, true);
    // A long recording's name would only fail once the file is rendered.
    if (const NameFault fault = nameFault(lastPathComponent(free)); fault != NameFault::none)
        throw FileOps::NoFreeName(wanted, fault);
    return free;
}

QCoro::Task<> StudioModel::exportVideo(bool gif)
{
    if (!url_ || !project_ || phase_.kind == Phase::Kind::exporting)
        co_return;
    const QPointer<StudioModel> self(this);
    player_->pause();
    const QUrl recording = *url_;
    StudioRender::Project project = *project_;
    project.captions = transcript_;
    const StudioStyle style = style_;
    const Exporter exporter = exporter_;
    const auto flag = std::make_shared<CancelFlag>();
    // Exporting at once, before the name is looked for on the disk, so a
    // second press meanwhile starts nothing.
    setFlag(flag);
    setProgress(0);
    setPhase(Phase::exporting());

    const auto finish = [self, flag](const QString& failure) {
        if (self)
            self->setPhase(flag->isCancelled() ? Phase::ready() : Phase::failed(failure));
    };
    QUrl destination;
    try {
        auto naming = [recording, gif] { return exportDestination(recording, gif); };
        destination = co_await onWorkPool(std::move(naming));
    } catch (const Error& error) {
        finish(error.message());
        co_return;
    }
    if (!self)
        co_return;
    if (flag->isCancelled()) {
        setPhase(Phase::ready());
        co_return;
    }

    const std::optional<MediaConvert::GIFOptions> options =
        gif ? std::optional(kGIFOptions) : std::optional<MediaConvert::GIFOptions>();
    auto render = [exporter, project, destination, style, options, self, flag] {
        exporter(
            project, destination, style, options, [self](double fraction) { reportExportProgress(self, fraction); },
            [flag] { return flag->isCancelled(); });
    };
    QString failure;
    try {
        co_await onWorkPool(std::move(render));
    } catch (const Error& error) {
        failure = error.message();
    } catch (const std::exception&) {
        // Not one of ours (memory ran out): its words are not the user's.
        failure = StudioRender::StudioError::failed(localized(u"something unexpected went wrong."_s)).message();
    }
    if (failure.isEmpty()) {
        if (self)
            setPhase(Phase::done(destination));
        co_return;
    }
    finish(failure);
}

} // namespace tarnwick
