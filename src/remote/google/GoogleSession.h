#pragma once

#include "platform/network/HttpExchange.h"
#include "remote/google/GoogleAuth.h"
#include "remote/google/GoogleSessionStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class Clock;
class Defaults;
class MeetingCalendar;
class RequestCancel;

// The signed-in Google account: the interactive sign-in, the stored session,
// the access token every Calendar and Tasks request carries, and sign-out.
// Its state shows in the MeetingCalendar it serves (signed in, signing in,
// the address, the last error).
//
// Contract:
// - `signIn` checks the client ID (trimmed of white space and line
//   breaks), runs one sign-in at a time and none without `presentSignIn`:
//   random verifier and state, the browser through the presenter, the
//   callback's check, the code exchange with PKCE (and the client secret
//   when the user gave one). Only a session the keyring holds signs in;
//   without one the sign-in fails with "Couldn't keep the Google sign-in: no
//   keyring is available." and nothing is kept. Any failure but cancelled
//   becomes the calendar's last error; a failed sign-in changes no session.
// - The access token lives in memory only, until 60 seconds before
//   Google's expiry; `accessToken` refreshes it then (without a session:
//   notSignedIn, nothing sent). A refresh token Google rotates in its reply
//   replaces the stored one. A refresh refused with "invalid_grant" signs
//   out and says "Google sign-in expired. Sign in again.".
// - `authorizedData` sends a request with the bearer token; a 401 drops the
//   token and sends once more with a fresh one, a second 401 is returned.
// - Token requests have a 30-second deadline, never follow redirects and
//   keep at most Http::kAnswerLimit bytes.
// Main thread; the object outlives its calls.
class GoogleSession {
public:
    // Shows the authorization page for the redirect URI it is given and
    // returns the address the browser was sent back to; throws
    // GoogleAuth::Failure. GoogleSignInPresenter::present is the program's.
    using AuthorizationFor = std::function<QUrl(const QUrl& redirectURI)>;
    using PresentSignIn = std::function<QCoro::Task<QUrl>(const AuthorizationFor&)>;

    struct Reply {
        QByteArray body;
        int status = 0;
    };

    // The program's session, serving MeetingCalendar::shared().
    static GoogleSession& shared();
    GoogleSession(MeetingCalendar& calendar, Defaults& defaults, std::shared_ptr<Clock> clock, QString legacyPath);

    // Loads the stored session into the calendar's state and becomes its
    // sign-in service. Sends nothing.
    QCoro::Task<> start();

    // `cancel` ends the presentation under way as cancelled (the Meetings
    // page's Cancel).
    void setPresentSignIn(PresentSignIn present, std::function<void()> cancel = {})
    {
        presentSignIn_ = std::move(present);
        cancelSignIn_ = std::move(cancel);
    }

    QCoro::Task<> signIn();
    // Forgets the session here and in the keyring; sends nothing to Google.
    void signOut();
    // The Meetings page's Sign Out: the refresh token's revocation, not
    // awaited, then signOut.
    void signOutAndRevoke();

    // Throws GoogleAuth::Failure (a transport failure as server with its
    // description) or RequestCancelled.
    QCoro::Task<QString> accessToken(RequestCancel* cancel = nullptr);
    QCoro::Task<Reply> authorizedData(Http::Request request, bool retry = true, RequestCancel* cancel = nullptr);
    // Asks Google to revoke the token; the reply and failures are ignored.
    QCoro::Task<> revoke(QString token);

    const std::optional<SavedGoogleSession>& session() const { return session_; }

private:
    QCoro::Task<GoogleAuth::Tokens> tokensFor(Http::Request request, RequestCancel* cancel);
    QCoro::Task<> signInOnce(QString clientID);

    MeetingCalendar& calendar_;
    Defaults& defaults_;
    std::shared_ptr<Clock> clock_;
    QString legacyPath_;
    PresentSignIn presentSignIn_;
    std::function<void()> cancelSignIn_;
    std::optional<SavedGoogleSession> session_;
    struct Access {
        QString token;
        QDateTime expires;
    };
    std::optional<Access> access_;
    // Moves with every sign-in and sign-out, so that a refresh that was
    // under way meanwhile keeps nothing.
    quint64 generation_ = 0;
};

} // namespace tarnwick
