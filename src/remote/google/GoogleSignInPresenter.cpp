/*
 * Runs one browser sign-in at a time: a listener catches the redirect, a timer limits the wait,
 * and a ResumeOnce turns whichever ending comes first into a returned address or a thrown failure.
 * `present` keeps all three as locals and leaves only a pointer in `waiting_`. Through it
 * `cancel`, or the next `present`, ends the wait.
 */
#include "remote/google/GoogleSignInPresenter.h"

#include "platform/desktop/Workspace.h"
#include "platform/text/Localization.h"
#include "remote/google/LoopbackRedirect.h"

#include <QCoro/QCoroSignal>

#include <QTimer>

using namespace Qt::StringLiterals;

namespace tarnwick {

using GoogleAuth::Failure;

void ResumeOnce::resume(const std::optional<QUrl>& callback, const std::optional<Failure>& error)
{
    if (std::exchange(done_, true))
        return;
    if (callback)
        callback_ = callback;
    else
        error_ = error.value_or(Failure::of(Failure::Kind::noCode));
    // From the event loop: whoever resumes (a new sign-in, the listener in
    // its socket's signal) is done with it before the waiting caller goes on.
    QTimer::singleShot(0, this, [this] { Q_EMIT resumed(); });
}

QCoro::Task<QUrl> ResumeOnce::result()
{
    // An end that came before the await, as with a failed start, needs no signal.
    if (!done_)
        co_await qCoro(this, &ResumeOnce::resumed);
    if (error_)
        throw *error_;
    const QUrl callback = *callback_; // g++ 12 would move the member out
    co_return callback;
}

GoogleSignInPresenter& GoogleSignInPresenter::shared()
{
    static auto* presenter = new GoogleSignInPresenter([](const QUrl& url) { return Workspace::open(url); });
    return *presenter;
}

GoogleSignInPresenter::GoogleSignInPresenter(BrowserLauncher launcher, std::chrono::milliseconds wait, QObject* parent)
    : QObject(parent), launcher_(std::move(launcher)), wait_(wait)
{
}

QCoro::Task<QUrl> GoogleSignInPresenter::present(const AuthorizationFor& authorizationFor)
{
    cancel();
    // Declared first so that it is destroyed last: the listener and the timer have connections
    // that use it.
    ResumeOnce once;
    LoopbackRedirect redirect;
    QTimer deadline;
    waiting_ = &once;
    const Failure unopened = Failure::server(localized(u"Couldn't open the Google sign-in window."_s));
    connect(&redirect, &LoopbackRedirect::received, &once,
            [&once](const QUrl& callback) { once.resume(callback, std::nullopt); });
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &once,
            [&once] { once.resume(std::nullopt, Failure::of(Failure::Kind::cancelled)); });
    // The listener must be up first, since its redirect URI goes into the page's address; if it
    // fails, no browser is opened.
    if (!redirect.listen() || !launcher_(authorizationFor(redirect.redirectURI()))) {
        once.resume(std::nullopt, unopened);
        redirect.close();
    } else {
        deadline.start(wait_);
    }
    std::optional<QUrl> callback;
    std::exception_ptr failure;
    try {
        callback = co_await once.result();
    } catch (...) {
        // Held back so that `waiting_` is cleared on this path too.
        failure = std::current_exception();
    }
    // A cancelled caller resumes from the event loop, when a newer sign-in may already have put
    // its own pointer here; that one must stay.
    if (waiting_ == &once)
        waiting_ = nullptr;
    if (failure)
        std::rethrow_exception(failure);
    co_return *callback;
}

void GoogleSignInPresenter::cancel()
{
    if (ResumeOnce* waiting = std::exchange(waiting_, nullptr))
        waiting->resume(std::nullopt, Failure::of(Failure::Kind::cancelled));
}

} // namespace tarnwick
