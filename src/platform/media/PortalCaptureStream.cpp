/*
 * Runs a capture through the screen-cast portal from the user's pick to the teardown. `start`
 * opens a session, stores the new restore token, has PipeWireFrames read the node and waits until
 * pictures flow, then adds sound if asked. A failure after the session opened goes through `stop`
 * before it is thrown on. `started_` marks a session that `stop` has to end; the destructor does
 * the same work, blocking, for whatever `stop` has not taken.
 */
#include "platform/media/PortalCaptureStream.h"

#include "platform/Error.h"
#include "platform/media/PortalSignal.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <QCoroSignal>
#include <QFutureWatcher>
#include <QPromise>

#include <fcntl.h>

#include <exception>

using namespace Qt::StringLiterals;

namespace tarnwick {

const QString PortalCaptureStream::monitorTokenKey = u"screenCastMonitorToken"_s;
const QString PortalCaptureStream::windowTokenKey = u"screenCastWindowToken"_s;

// `defaults` is kept by reference and must outlive the stream.
PortalCaptureStream::PortalCaptureStream(Request request, QDBusConnection bus, ScreenCastPortal::Offer offer,
                                         Defaults& defaults, std::chrono::milliseconds deadline)
    : request_(std::move(request)), bus_(std::move(bus)), offer_(offer), defaults_(defaults), deadline_(deadline)
{
}

PortalCaptureStream::~PortalCaptureStream()
{
    if (frames_)
        frames_->stop();
    if (sound_)
        sound_->stop();
    if (!session_.isEmpty())
        ScreenCastPortal(bus_, deadline_).close(session_);
}

// Fractions hold whatever pixel size the node's pictures have. A screen at x 1920 sized 1920 ×
// 1080 and a source at x 2400, y 0 sized 960 × 540 give (0.25, 0, 0.5, 0.5). A source wholly
// outside the screen yields the whole display.
QRectF PortalCaptureStream::cropOf(const Request& request)
{
    const QRectF whole(0, 0, 1, 1);
    if (request.window || request.screen.isEmpty() || request.source.isEmpty())
        return whole;
    const QRect& screen = request.screen;
    const QRect& source = request.source;
    const QRectF part(double(source.x() - screen.x()) / screen.width(), double(source.y() - screen.y()) / screen.height(),
                      double(source.width()) / screen.width(), double(source.height()) / screen.height());
    const QRectF kept = part.intersected(whole);
    return kept.isEmpty() ? whole : kept;
}

QCoro::Task<> PortalCaptureStream::start(Handlers handlers)
{
    if (started_)
        co_return;
    handlers_ = std::move(handlers);
    const bool window = request_.window.has_value();
    const QString key = window ? windowTokenKey : monitorTokenKey;
    ScreenCastPortal portal(bus_, deadline_);
    ScreenCastPortal::Selection selection;
    selection.source = window ? ScreenCastPortal::window : ScreenCastPortal::monitor;
    selection.cursorInPicture = request_.showsCursor;
    selection.restoreToken = defaults_.text(key).value_or(QString());
    const ScreenCastPortal::Cast cast = co_await portal.open(selection, offer_);
    // A token restores once; the portal hands a new one for the next time.
    if (!cast.restoreToken.isEmpty())
        defaults_.set(key, cast.restoreToken);
    session_ = cast.session;
    // Set before the steps that can fail, since `stop` does nothing without it and the session
    // would stay open.
    started_ = true;
    closed_ = std::make_unique<PortalSignal>(bus_, session_, u"org.freedesktop.portal.Session"_s, u"Closed"_s);
    // The signal object is also the connection's context, so resetting `closed_` ends the notices.
    QObject::connect(closed_.get(), &PortalSignal::arrived, closed_.get(), [this] {
        if (handlers_.stopped)
            handlers_.stopped(localized(u"The desktop ended the screen sharing."_s));
    });

    // Kept for later because `co_await` is not allowed inside a catch block, and `stop` has to be
    // awaited.
    std::exception_ptr problem;
    // Shared because the handler, on the stream's thread, may still fire after the wait has run
    // out, and because std::function needs a copyable capture.
    auto flowing = std::make_shared<QPromise<QString>>();
    flowing->start();
    QFutureWatcher<QString> watcher;
    watcher.setFuture(flowing->future());
    try {
        // `cast.remote` closes its own descriptor, and PipeWireFrames takes over the one it gets,
        // so each needs its own. The lowest number 3 keeps clear of the standard streams.
        const int remote = ::fcntl(cast.remote.fileDescriptor(), F_DUPFD_CLOEXEC, 3);
        if (remote < 0)
            throw Error(localized(u"The screen couldn't be read: %1"_s).arg(localized(u"no PipeWire connection"_s)));
        frames_ = std::make_shared<PipeWireFrames>();
        PipeWireFrames::Target target;
        target.remote = remote;
        target.node = cast.node;
        target.frameRate = std::max(request_.frameRate, 1);
        target.crop = cropOf(request_);
        frames_->start(
            target, handlers_.frame,
            [flowing](const QString& reason) {
                flowing->addResult(reason);
                flowing->finish();
            },
            handlers_.stopped);
    } catch (...) {
        problem = std::current_exception();
    }
    if (!problem) {
        if (!watcher.isFinished())
            co_await qCoro(&watcher, &QFutureWatcher<QString>::finished, deadline_);
        // Not finished means the deadline passed; otherwise the reason is the one told, empty when
        // pictures flow.
        const QString reason =
            !watcher.isFinished()
                ? localized(u"The screen couldn't be read: %1"_s).arg(localized(u"the screen cast gave no pictures"_s))
                : watcher.future().resultCount() > 0 ? watcher.future().result() : QString();
        if (!reason.isEmpty())
            problem = std::make_exception_ptr(Error(reason));
    }
    if (!problem && request_.capturesAudio) {
        auto sound = std::make_unique<DesktopSound>();
        try {
            // Capturing the local by reference holds because the coroutine waits here until the
            // work is done. `sound_` is set only once the sound runs.
            co_await onWorkPool([&sound, this] { sound->start(handlers_.sound); });
            sound_ = std::move(sound);
        } catch (...) {
            problem = std::current_exception();
        }
    }
    if (problem) {
        co_await stop();
        std::rethrow_exception(problem);
    }
}

QCoro::Task<> PortalCaptureStream::stop()
{
    if (!started_)
        co_return;
    started_ = false;
    // Goes first, so closing the session below is not reported as the desktop's doing.
    closed_.reset();
    // Moved out before the wait, so the destructor finds nothing left to stop a second time.
    std::shared_ptr<PipeWireFrames> frames = std::move(frames_);
    std::unique_ptr<DesktopSound> sound = std::move(sound_);
    // Ending the stream's thread waits for the picture it reads.
    co_await onWorkPool([&frames, &sound] {
        if (frames)
            frames->stop();
        if (sound)
            sound->stop();
    });
    // Closed after both readers have ended; the exchange empties `session_`, so the destructor
    // does not close it again.
    ScreenCastPortal(bus_, deadline_).close(std::exchange(session_, QString()));
}

} // namespace tarnwick
