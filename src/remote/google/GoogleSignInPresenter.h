#pragma once

#include "remote/google/GoogleAuth.h"

#include <QObject>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace tarnwick {

// The end of one sign-in's wait, given once: the first `resume` counts and
// later ones (a callback after a failed start, a second callback) change
// nothing. Main thread.
class ResumeOnce : public QObject {
    Q_OBJECT
public:
    // A callback address wins over an error; with neither the sign-in
    // ends with noCode.
    void resume(const std::optional<QUrl>& callback, const std::optional<GoogleAuth::Failure>& error);
    bool isDone() const { return done_; }
    // The callback address, or the failure thrown; awaited once.
    QCoro::Task<QUrl> result();

Q_SIGNALS:
    void resumed();

private:
    bool done_ = false;
    std::optional<QUrl> callback_;
    std::optional<GoogleAuth::Failure> error_;
};

// Shows Google's sign-in page in the desktop's browser and hands back the
// address it redirects to, caught by a LoopbackRedirect.
//
// Contract:
// - `present` opens a new listener, asks `authorizationFor` for the page's
//   address with the listener's redirect URI, opens it through the
//   BrowserLauncher and waits: for the callback (returned), `cancel` or
//   `wait` passing (cancelled), or a launcher that cannot open the browser
//   (server "Couldn't open the Google sign-in window.").
// - A new sign-in ends the one still waiting with cancelled and closes its
//   listener; each caller is resumed once, by its own listener.
// - What the callback carries is the caller's to check.
// Main thread.
class GoogleSignInPresenter : public QObject {
    Q_OBJECT
public:
    // Opens the address in a browser; false when none could be started.
    using BrowserLauncher = std::function<bool(const QUrl&)>;
    using AuthorizationFor = std::function<QUrl(const QUrl& redirectURI)>;
    static constexpr std::chrono::seconds kWait{300};

    // The program's presenter, opening the desktop's browser.
    static GoogleSignInPresenter& shared();
    explicit GoogleSignInPresenter(BrowserLauncher launcher, std::chrono::milliseconds wait = kWait,
                                   QObject* parent = nullptr);

    // `authorizationFor` must outlive the call.
    QCoro::Task<QUrl> present(const AuthorizationFor& authorizationFor);
    bool isWaiting() const { return waiting_ != nullptr; }
    // Ends the waiting sign-in with cancelled; nothing when none waits.
    void cancel();

private:
    BrowserLauncher launcher_;
    std::chrono::milliseconds wait_;
    ResumeOnce* waiting_ = nullptr;
};

} // namespace tarnwick
