/*
 * Decides from the recorder's phase whether a quit ends the program at once or waits for a
 * recording to be saved. A wait is a race between the recorder's finish callback and a timer; both
 * end in answer(), where `replied_` lets only the first through.
 */
#include "state/QuitCoordinator.h"

#include "actions/archives/ArchiveTemporaryFolders.h"
#include "capture/recorder/ScreenRecorder.h"
#include "remote/servers/ServerTemporaryFolders.h"
#include "state/AppState.h"

#include <QPointer>

namespace tarnwick {

QuitCoordinator::QuitCoordinator(AppState& app, std::shared_ptr<Clock> clock, std::function<void()> terminate,
                                 QObject* parent)
    : QObject(parent), app_(app), clock_(std::move(clock)), terminate_(std::move(terminate))
{
}

QuitCoordinator::Reply QuitCoordinator::requestQuit()
{
    ScreenRecorder& recorder = app_.recorder();
    switch (recorder.phase().kind) {
    case ScreenRecorder::Phase::countdown:
        recorder.stop();
        terminate_();
        return Reply::now;
    case ScreenRecorder::Phase::idle:
    case ScreenRecorder::Phase::failed:
        terminate_();
        return Reply::now;
    case ScreenRecorder::Phase::recording:
    case ScreenRecorder::Phase::saving:
        break;
    }
    if (!replied_)
        return Reply::later;
    replied_ = false;
    // Kept and called first, so whoever was listening for the finished file still gets it before
    // the program ends.
    const ScreenRecorder::Finished earlier = recorder.onFinished();
    recorder.setOnFinished([earlier, self = QPointer<QuitCoordinator>(this)](const std::optional<QUrl>& file) {
        if (earlier)
            earlier(file);
        if (self)
            self->answer();
    });
    // Stopped only after the callback is in place, so a finish reported during stop() is not
    // missed. A recording already being saved needs no stop.
    if (recorder.phase().kind == ScreenRecorder::Phase::recording)
        recorder.stop();
    answerAfterWait(QPointer<QuitCoordinator>(this), clock_);
    return Reply::later;
}

// Static and given its own hold on the clock, so the coordinator may be destroyed during the
// sleep.
QCoro::Task<> QuitCoordinator::answerAfterWait(QPointer<QuitCoordinator> self, std::shared_ptr<Clock> clock)
{
    co_await clock->sleep(kSaveWait);
    if (self)
        self->answer();
}

void QuitCoordinator::answer()
{
    if (replied_)
        return;
    replied_ = true;
    terminate_();
}

void QuitCoordinator::willTerminate()
{
    app_.save();
    app_.d().flush();
    Archive::removeTemporaryFolders();
    ServerBrowser::removeTemporaryFolders();
}

} // namespace tarnwick
