/*
 * Builds the addresses and requests of a Google sign-in and reads the replies, but sends nothing
 * itself. The caller keeps two values across the browser step: the verifier, of which
 * authorizationURL reveals only the hash, and the state, which code compares with the callback. A
 * token reply then goes through tokens, which also takes the email out of the ID token. Problems
 * in replies are thrown as Failure, whose kind tells the caller what happened.
 */
#include "remote/google/GoogleAuth.h"

#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "remote/google/GoogleAddress.h"
#include "remote/google/MeetingCalendar.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <openssl/rand.h>

using namespace Qt::StringLiterals;

namespace tarnwick::GoogleAuth {

namespace {

// A multiple of three, so base64 needs no padding: 48 bytes give 64 characters, within the 43 to
// 128 that PKCE allows a verifier.
constexpr int kRandomBytes = 48;
constexpr qint64 kExpiryMargin = 60;
constexpr qint64 kDefaultLifetime = 3600;

QString base64url(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// An origin the setting may name, without a path of its own; anything
// else is the published one.
QUrl origin(const Defaults& defaults, QLatin1StringView key, const QString& published)
{
    const std::optional<QUrl> url = safeGoogleAddress(defaults.text(QString(key)).value_or(QString()));
    if (!url || !(url->path().isEmpty() || url->path() == u"/"_s))
        return QUrl(published);
    QUrl bare = *url;
    bare.setPath(QString());
    return bare;
}

QUrl at(QUrl origin, const QString& path)
{
    origin.setPath(path);
    return origin;
}

// Names are written as they are and must need no encoding; only values are escaped. The fields a =
// "x y" and b = "1" give "a=x%20y&b=1".
QByteArray formEncoded(const std::map<QString, QString>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += name.toUtf8() + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

// None means the item is absent, while an item without a value gives an empty string.
std::optional<QString> firstItem(const QUrlQuery& query, const QString& name)
{
    if (!query.hasQueryItem(name))
        return std::nullopt;
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

} // namespace

Failure Failure::denied(const QString& code)
{
    return Failure(Kind::denied, localized(u"Google declined: %1"_s).arg(code));
}

Failure Failure::server(const QString& text)
{
    return Failure(Kind::server, text);
}

Failure Failure::of(Kind kind)
{
    switch (kind) {
    case Kind::noClientID:
        return Failure(kind, localized(u"Enter a Google OAuth client ID in Settings ▸ Meetings first."_s));
    case Kind::badClientID:
        // The message already has an ellipsis before the suffix, so the suffix's first character
        // is dropped.
        return Failure(kind, localized(u"That doesn't look like a Google client ID (…%1)."_s)
                                 .arg(QString(MeetingCalendar::kClientIDSuffix).mid(1)));
    case Kind::cancelled: return Failure(kind, localized(u"Sign-in was cancelled."_s));
    case Kind::stateMismatch:
        return Failure(kind, localized(u"Google's reply didn't match this sign-in. Try again."_s));
    case Kind::noCode: return Failure(kind, localized(u"Google's reply had no authorisation code."_s));
    case Kind::notSignedIn: return Failure(kind, localized(u"Not signed in to Google."_s));
    // These two kinds need a text and have factories of their own; passed here, they end as a
    // server failure with an empty message.
    case Kind::denied:
    case Kind::server: break;
    }
    return Failure(Kind::server, QString());
}

Endpoints Endpoints::fromSettings(const Defaults& defaults)
{
    const QUrl authorization = origin(defaults, kAuthHostKey, u"https://accounts.google.com"_s);
    const QUrl token = origin(defaults, kTokenHostKey, u"https://oauth2.googleapis.com"_s);
    return {at(authorization, u"/o/oauth2/v2/auth"_s), at(token, u"/token"_s), at(token, u"/revoke"_s)};
}

QStringList scopes()
{
    return {u"openid"_s, u"email"_s, u"https://www.googleapis.com/auth/calendar.calendarlist.readonly"_s,
            u"https://www.googleapis.com/auth/calendar.events.readonly"_s, u"https://www.googleapis.com/auth/tasks"_s};
}

QString trimmedClientID(const QString& clientID)
{
    return clientID.trimmed();
}

bool hasValidClientID(const QString& clientID)
{
    return MeetingCalendar::isClientID(trimmedClientID(clientID));
}

QString randomToken()
{
    QByteArray bytes(kRandomBytes, Qt::Uninitialized);
    // The buffer starts uninitialised, so any result but 1 must throw before the bytes are
    // encoded.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), kRandomBytes) != 1)
        throw Failure::server(localized(u"Couldn't start the Google sign-in: the system's random source failed."_s));
    return base64url(bytes);
}

QString challenge(const QString& verifier)
{
    // The hash covers the verifier's text, not the random bytes behind it, because the server
    // hashes the string it receives.
    return base64url(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

QUrl authorizationURL(const QUrl& endpoint, const QString& clientID, const QUrl& redirect, const QString& verifier,
                      const QString& state)
{
    // Offline access together with the consent prompt makes Google issue a refresh token even when
    // the user has agreed before.
    const std::pair<QString, QString> items[] = {
        {u"client_id"_s, trimmedClientID(clientID)},
        {u"redirect_uri"_s, redirect.toString(QUrl::FullyEncoded)},
        {u"response_type"_s, u"code"_s},
        {u"scope"_s, scopes().join(u' ')},
        {u"code_challenge"_s, challenge(verifier)},
        {u"code_challenge_method"_s, u"S256"_s},
        {u"state"_s, state},
        {u"access_type"_s, u"offline"_s},
        {u"prompt"_s, u"consent"_s},
    };
    QByteArray query;
    for (const auto& [name, value] : items)
        query += (query.isEmpty() ? "" : "&") + name.toLatin1() + '=' + QUrl::toPercentEncoding(value);
    QUrl url = endpoint;
    // The values are already percent-encoded, so strict mode takes the query as it is instead of
    // correcting it.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

QString code(const QUrl& callback, const QString& state)
{
    // The query stays encoded until it is split, so an escaped "&" inside a value does not end the
    // item. An invalid callback gives no items and so ends as a state mismatch.
    const QUrlQuery query(callback.isValid() ? callback.query(QUrl::FullyEncoded) : QString());
    // An error is reported before the state is compared, so a user who declines sees a cancelled
    // sign-in. An empty error item is passed over.
    if (const std::optional<QString> error = firstItem(query, u"error"_s); error && !error->isEmpty()) {
        if (*error == u"access_denied"_s)
            throw Failure::of(Failure::Kind::cancelled);
        throw Failure::denied(*error);
    }
    // A missing item differs from every string, even an empty one. The check precedes reading the
    // code, so a code from another sign-in is never returned.
    if (firstItem(query, u"state"_s) != state)
        throw Failure::of(Failure::Kind::stateMismatch);
    const QString code = firstItem(query, u"code"_s).value_or(QString());
    if (code.isEmpty())
        throw Failure::of(Failure::Kind::noCode);
    return code;
}

Http::Request formRequest(const QUrl& url, const std::map<QString, QString>& fields)
{
    return {.url = url,
            .method = "POST",
            .headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
            .body = formEncoded(fields),
            .timeout = kRequestTimeout};
}

Http::Request refreshRequest(const QUrl& tokenEndpoint, const QString& refreshToken, const QString& clientID,
                             const std::optional<QString>& clientSecret)
{
    std::map<QString, QString> fields{{u"grant_type"_s, u"refresh_token"_s},
                                      {u"refresh_token"_s, refreshToken},
                                      {u"client_id"_s, trimmedClientID(clientID)}};
    // The secret is left out entirely rather than sent empty when the client has none.
    if (clientSecret)
        fields.emplace(u"client_secret"_s, *clientSecret);
    return formRequest(tokenEndpoint, fields);
}

Tokens tokens(const QByteArray& body, const QDateTime& now)
{
    QJsonParseError parsing;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parsing);
    if (parsing.error != QJsonParseError::NoError || !document.isObject())
        throw Failure::server(localized(u"Google sent an unreadable reply."_s));
    const QJsonObject reply = document.object();
    if (const QJsonValue error = reply.value(u"error"_s); error.isString()) {
        // This code means the grant has expired or been revoked, so repeating the request cannot
        // help and the user has to sign in again.
        if (error.toString() == u"invalid_grant"_s)
            throw Failure::of(Failure::Kind::notSignedIn);
        const QJsonValue description = reply.value(u"error_description"_s);
        throw Failure::server(description.isString() ? description.toString() : error.toString());
    }
    const QJsonValue access = reply.value(u"access_token"_s);
    if (!access.isString())
        throw Failure::server(localized(u"Google's reply had no access token."_s));
    const QJsonValue lifetime = reply.value(u"expires_in"_s);
    Tokens tokens{.accessToken = access.toString()};
    // Whole seconds: a lifetime beyond any date Qt keeps reads as the usual one.
    const double seconds = lifetime.isDouble() ? lifetime.toDouble() : double(kDefaultLifetime);
    // Converting a double outside the range of qint64 is undefined, so the bounds are tested
    // before the cast.
    const bool usable = seconds > -1e12 && seconds < 1e12;
    // A lifetime of 3599 expires 3539 seconds from now. One of 30 gives a time 30 seconds in the
    // past, so the token counts as expired at once.
    tokens.expires = now.addSecs(qint64(usable ? seconds : double(kDefaultLifetime)) - kExpiryMargin);
    // Google usually sends no refresh token when refreshing; the field then stays none, and a
    // caller must keep the one it has.
    if (const QJsonValue refresh = reply.value(u"refresh_token"_s); refresh.isString())
        tokens.refreshToken = refresh.toString();
    if (const QJsonValue id = reply.value(u"id_token"_s); id.isString())
        tokens.email = email(id.toString());
    return tokens;
}

std::optional<QString> email(const QString& idToken)
{
    // An ID token is header, payload and signature joined by dots, so the payload is the second
    // segment.
    const QStringList segments = idToken.split(u'.', Qt::SkipEmptyParts);
    if (segments.size() < 2)
        return std::nullopt;
    // Without the abort flag, Qt would skip invalid characters and decode the rest into altered
    // bytes.
    const auto decoded = QByteArray::fromBase64Encoding(segments[1].toLatin1(), QByteArray::Base64UrlEncoding
                                                                                  | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QJsonDocument payload = QJsonDocument::fromJson(*decoded);
    const QJsonValue address = payload.object().value(u"email"_s);
    // An unparsable payload yields an empty object above, so both cases end here as no email.
    if (!payload.isObject() || !address.isString())
        return std::nullopt;
    return address.toString();
}

QString offlineAccessMessage()
{
    // The address is filled in afterwards, which keeps it out of the text to translate.
    return localized(u"Google didn't grant offline access. Remove Tarnwick's access at %1 (it may be listed under the "
                     "name of your Google OAuth client) and sign in again."_s)
        .arg(u"https://myaccount.google.com/connections"_s);
}

} // namespace GoogleAuth
