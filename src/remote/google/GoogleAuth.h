#pragma once

#include "platform/Error.h"
#include "platform/network/HttpExchange.h"

#include <QByteArray>
#include <QDateTime>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <map>
#include <optional>

namespace tarnwick {

class Defaults;

// Google sign-in for an installed program (OAuth 2 with PKCE and a loopback
// redirect): the endpoints, the random values, the requests and the reading
// of Google's replies. Holds no state; any thread.
namespace GoogleAuth {

// A failure of sign-in or of a token request. The message is the sentence
// shown to the user; `server`'s is Google's or the transport's own text,
// shown unchanged.
class Failure : public Error {
public:
    enum class Kind { denied, server, noClientID, badClientID, cancelled, stateMismatch, noCode, notSignedIn };

    static Failure denied(const QString& code);
    static Failure server(const QString& text);
    static Failure of(Kind kind); // a kind without a payload

    Kind kind() const { return kind_; }
    bool operator==(const Failure& other) const { return kind_ == other.kind_ && message() == other.message(); }

private:
    Failure(Kind kind, const QString& message) : Error(message), kind_(kind) {}

    Kind kind_;
};

// The settings naming the origins of the endpoints, "https://host" (an
// "http" origin only on the loopback address); anything else reads as the
// published one.
inline constexpr QLatin1StringView kAuthHostKey{"googleAuthHost"};
inline constexpr QLatin1StringView kTokenHostKey{"googleTokenHost"};

struct Endpoints {
    QUrl authorization; // <auth origin>/o/oauth2/v2/auth
    QUrl token;         // <token origin>/token
    QUrl revoke;        // <token origin>/revoke

    static Endpoints fromSettings(const Defaults& defaults);
};

// How long a token or revocation request may take.
inline constexpr std::chrono::seconds kRequestTimeout{30};

// "openid", "email", then the calendar list, the calendars' events and the
// tasks, as Google's scope addresses.
QStringList scopes();

// The client ID as every request carries it: white space and line breaks
// trimmed from both ends.
QString trimmedClientID(const QString& clientID);
// Whether the trimmed client ID has the form of Google's apps' client IDs.
bool hasValidClientID(const QString& clientID);

// 48 bytes of the system's secure random source, base64url without padding:
// 64 characters. Throws Failure (server) when the source fails.
QString randomToken();
// The S256 challenge of a verifier: SHA-256, base64url, 43 characters.
QString challenge(const QString& verifier);

// The authorization page's address with its nine query items: client_id,
// redirect_uri, response_type, scope, code_challenge, code_challenge_method,
// state, access_type, prompt.
QUrl authorizationURL(const QUrl& endpoint, const QString& clientID, const QUrl& redirect, const QString& verifier,
                      const QString& state);

// The authorisation code the redirect carries. Throws Failure: an "error"
// item gives cancelled ("access_denied") or denied; then a state that is
// missing or not exactly `state` gives stateMismatch; then a missing or
// empty "code" gives noCode. The first item of each name counts.
QString code(const QUrl& callback, const QString& state);

// A form POST: the fields by name in code-point order, each value
// percent-encoded except letters, digits and "-._~"; kRequestTimeout.
Http::Request formRequest(const QUrl& url, const std::map<QString, QString>& fields);
// The refresh of an access token; the client secret only when there is one.
Http::Request refreshRequest(const QUrl& tokenEndpoint, const QString& refreshToken, const QString& clientID,
                             const std::optional<QString>& clientSecret);

// One successful reply of the token endpoint.
struct Tokens {
    QString accessToken;
    std::optional<QString> refreshToken{};
    // When the access token stops being used: 60 seconds before Google's
    // expiry; 3540 seconds on when Google gives none.
    QDateTime expires{};
    std::optional<QString> email{};

    bool operator==(const Tokens&) const = default;
};

// Reads a token reply's body (its status is not looked at). Throws Failure:
// no JSON object ⇒ server "Google sent an unreadable reply."; an "error"
// ⇒ notSignedIn for "invalid_grant", else server with its description (or
// its code); no access token ⇒ server.
Tokens tokens(const QByteArray& body, const QDateTime& now);

// The "email" claim of an ID token's payload, unverified: for display and
// the stored session only.
std::optional<QString> email(const QString& idToken);

// The offline-access sentence: the code exchange gave no refresh token.
QString offlineAccessMessage();

} // namespace GoogleAuth

} // namespace tarnwick
