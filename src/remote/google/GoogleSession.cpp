/*
 * Signs in to Google, keeps the session and sends requests that carry its access token. signIn()
 * guards and reports while signInOnce() does the exchange, whose result lands in session_ (refresh
 * token and email) and access_ (short-lived token). authorizedData() gets its token from
 * accessToken(), which takes it from access_ or refreshes it with session_. Other calls can run
 * while a coroutine waits at a co_await, so generation_ tells a resumed one whether the account
 * changed meanwhile. start() loads the stored session and hands the calendar its sign-in
 * callbacks.
 */
#include "remote/google/GoogleSession.h"

#include "platform/network/RequestCancel.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/time/Clock.h"
#include "remote/google/MeetingCalendar.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

using GoogleAuth::Failure;

namespace {

// Sends a request that must not go anywhere else and reads the answer's
// transport: a redirect is never followed, a cancel is the caller's.
QCoro::Task<Http::Answer> sendBounded(Http::Request request, RequestCancel* cancel)
{
    Http::Answer answer = co_await Http::send(std::move(request), cancel);
    using Outcome = Http::Answer::Outcome;
    // A cancel has its own exception type, so callers can tell it from a Failure with a message to
    // show. An HTTP error status still counts as answered and is returned, which is how
    // authorizedData() gets to see a 401.
    if (answer.outcome == Outcome::cancelled)
        throw RequestCancelled();
    if (answer.outcome == Outcome::redirected)
        throw Failure::server(
            localized(u"Google's server sent the request on to %1, where it was not sent."_s).arg(answer.redirectHost()));
    if (answer.outcome != Outcome::answered)
        throw Failure::server(answer.errorText);
    co_return answer;
}

} // namespace

GoogleSession& GoogleSession::shared()
{
    static auto* session = new GoogleSession(MeetingCalendar::shared(), Defaults::standard(), Clock::system(),
                                             GoogleSessionStore::legacyFilePath());
    return *session;
}

GoogleSession::GoogleSession(MeetingCalendar& calendar, Defaults& defaults, std::shared_ptr<Clock> clock,
                             QString legacyPath)
    : calendar_(calendar), defaults_(defaults), clock_(std::move(clock)), legacyPath_(std::move(legacyPath))
{
}

QCoro::Task<> GoogleSession::start()
{
    const quint64 generation = generation_;
    std::optional<SavedGoogleSession> loaded = co_await GoogleSessionStore::load(legacyPath_);
    // A sign-in or sign-out that took effect while the store was being read is newer than what was
    // loaded, so the loaded session is then dropped.
    if (generation == generation_) {
        session_ = std::move(loaded);
        calendar_.setSignedIn(session_.has_value(), session_ ? session_->email : std::nullopt);
    }
    // The meetings' refresh stays the meeting center's.
    calendar_.setService({.signIn = [this] { return signIn(); },
                          .signOut = [this] { signOutAndRevoke(); },
                          .refresh = {},
                          .cancelSignIn = [this] {
                              if (cancelSignIn_)
                                  cancelSignIn_();
                          }});
}

QCoro::Task<> GoogleSession::signIn()
{
    // Nothing is awaited between this test and setSigningIn(true), so on the one thread a second
    // call cannot slip in between.
    if (calendar_.isSigningIn())
        co_return;
    const QString id = GoogleAuth::trimmedClientID(calendar_.clientID());
    if (id.isEmpty()) {
        calendar_.setLastError(Failure::of(Failure::Kind::noClientID).message());
        co_return;
    }
    if (!GoogleAuth::hasValidClientID(id)) {
        calendar_.setLastError(Failure::of(Failure::Kind::badClientID).message());
        co_return;
    }
    if (!presentSignIn_)
        co_return;
    calendar_.setSigningIn(true);
    try {
        co_await signInOnce(id);
    } catch (const Failure& failure) {
        // A cancelled sign-in leaves the last error as it was; the signing-in flag is cleared
        // after either kind of exception.
        if (failure.kind() != Failure::Kind::cancelled)
            calendar_.setLastError(failure.message());
    } catch (const RequestCancelled&) {
    }
    calendar_.setSigningIn(false);
}

QCoro::Task<> GoogleSession::signInOnce(QString id)
{
    const QString verifier = GoogleAuth::randomToken();
    const QString state = GoogleAuth::randomToken();
    const GoogleAuth::Endpoints endpoints = GoogleAuth::Endpoints::fromSettings(defaults_);
    QUrl redirect;
    const AuthorizationFor authorizationFor = [&](const QUrl& redirectURI) {
        // Kept because the token exchange has to name the same redirect URI as the authorization
        // page did. This writes to a local of the coroutine, so the presenter must not call it
        // after its task is done.
        redirect = redirectURI;
        return GoogleAuth::authorizationURL(endpoints.authorization, id, redirectURI, verifier, state);
    };
    const QUrl callback = co_await presentSignIn_(authorizationFor);
    const QString code = GoogleAuth::code(callback, state);

    std::map<QString, QString> fields{{u"grant_type"_s, u"authorization_code"_s},
                                      {u"code"_s, code},
                                      {u"code_verifier"_s, verifier},
                                      {u"client_id"_s, id},
                                      {u"redirect_uri"_s, redirect.toString(QUrl::FullyEncoded)}};
    if (const std::optional<QString> secret = co_await GoogleSessionStore::clientSecret())
        fields.emplace(u"client_secret"_s, *secret);
    const GoogleAuth::Tokens tokens = co_await tokensFor(GoogleAuth::formRequest(endpoints.token, fields), nullptr);
    // Without a refresh token the session would end with its first access token, so the sign-in
    // fails before anything is stored.
    if (!tokens.refreshToken)
        throw Failure::server(GoogleAuth::offlineAccessMessage());

    const SavedGoogleSession saved{.refreshToken = *tokens.refreshToken, .email = tokens.email};
    // Saving comes before any member changes, so a refusal by the keyring leaves an earlier
    // session in place.
    if (!co_await GoogleSessionStore::save(saved))
        throw Failure::server(localized(u"Couldn't keep the Google sign-in: no keyring is available."_s));
    // From here on, a token reply to a refresh begun under the earlier session finds another
    // number and is discarded.
    ++generation_;
    session_ = saved;
    access_ = Access{tokens.accessToken, tokens.expires};
    calendar_.setSignedIn(true, saved.email);
    calendar_.setLastError(std::nullopt);
    // Choosing Google asks the calendar's reader for the meetings.
    calendar_.setSource(MeetingSource::google);
}

void GoogleSession::signOut()
{
    ++generation_;
    // Its own task: the keyring answers later, and nobody waits for it.
    GoogleSessionStore::clear(legacyPath_);
    session_.reset();
    access_.reset();
    calendar_.setSignedIn(false, std::nullopt);
}

void GoogleSession::signOutAndRevoke()
{
    // signOut() empties session_, so the token is passed on first; revoke() holds its own copy and
    // can go on after this returns.
    if (session_)
        revoke(session_->refreshToken);
    signOut();
}

QCoro::Task<QString> GoogleSession::accessToken(RequestCancel* cancel)
{
    if (access_ && access_->expires > clock_->date()) {
        // A copy: g++ 12 moves a member named in co_return, which would
        // empty the cache.
        const QString cached = access_->token;
        co_return cached;
    }
    if (!session_)
        throw Failure::of(Failure::Kind::notSignedIn);
    const QString id = GoogleAuth::trimmedClientID(calendar_.clientID());
    if (!GoogleAuth::hasValidClientID(id))
        throw Failure::of(Failure::Kind::noClientID);
    // Compared again after the token reply: if a sign-out moved it from 3 to 4 meanwhile, the
    // reply is discarded and the caller gets notSignedIn.
    const quint64 generation = generation_;
    const std::optional<QString> secret = co_await GoogleSessionStore::clientSecret();
    const Http::Request request = GoogleAuth::refreshRequest(GoogleAuth::Endpoints::fromSettings(defaults_).token,
                                                             session_->refreshToken, id, secret);
    GoogleAuth::Tokens tokens;
    try {
        tokens = co_await tokensFor(request, cancel);
    } catch (const Failure& failure) {
        // A refusal of an old refresh token must not end a newer session, so the sign-out happens
        // only while the generation is unchanged. The failure goes on to the caller in both cases.
        if (failure.kind() == Failure::Kind::notSignedIn && generation == generation_) {
            signOut();
            calendar_.setLastError(u"Google sign-in expired. Sign in again."_s);
        }
        throw;
    }
    if (generation != generation_)
        throw Failure::of(Failure::Kind::notSignedIn);
    access_ = Access{tokens.accessToken, tokens.expires};
    // Google may rotate the refresh token: the old one stops working, so the
    // new one is kept (in memory even when the keyring refuses it).
    if (tokens.refreshToken && *tokens.refreshToken != session_->refreshToken) {
        session_->refreshToken = *tokens.refreshToken;
        co_await GoogleSessionStore::save(*session_);
    }
    co_return tokens.accessToken;
}

QCoro::Task<GoogleSession::Reply> GoogleSession::authorizedData(Http::Request request, bool retry,
                                                               RequestCancel* cancel)
{
    const QString token = co_await accessToken(cancel);
    Http::Request authorized = request;
    // Header names are case-insensitive, so an "authorization" in any spelling is removed;
    // otherwise the request could carry two.
    authorized.headers.removeIf([](const auto& header) { return header.first.toLower() == "authorization"; });
    authorized.headers.append({"Authorization", "Bearer " + token.toUtf8()});
    const Http::Answer answer = co_await sendBounded(std::move(authorized), cancel);
    if (answer.status == 401 && retry) {
        // The server refused a token that the clock may still take for valid, so access_ is
        // emptied to force a refresh. Passing false for retry limits this to one more round.
        access_.reset();
        Reply again = co_await authorizedData(std::move(request), false, cancel);
        co_return again;
    }
    co_return Reply{answer.body, answer.status};
}

QCoro::Task<> GoogleSession::revoke(QString token)
{
    const QUrl endpoint = GoogleAuth::Endpoints::fromSettings(defaults_).revoke;
    const std::map<QString, QString> fields{{u"token"_s, token}};
    // Goes past sendBounded(), which would throw for a redirect or a transport failure; here the
    // answer is dropped.
    co_await Http::send(GoogleAuth::formRequest(endpoint, fields));
}

QCoro::Task<GoogleAuth::Tokens> GoogleSession::tokensFor(Http::Request request, RequestCancel* cancel)
{
    const Http::Answer answer = co_await sendBounded(std::move(request), cancel);
    // The clock is read after the answer has arrived, so the token's lifetime is counted from
    // then.
    co_return GoogleAuth::tokens(answer.body, clock_->date());
}

} // namespace tarnwick
