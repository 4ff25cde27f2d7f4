#include "remote/google/GoogleAuth.h"

#include "platform/store/Defaults.h"
#include "support/TempHome.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using GoogleAuth::Failure;
using Kind = GoogleAuth::Failure::Kind;

// Lower-case throughout, because the form check is case-sensitive: the same kind of id with a
// capital letter is refused below.
const QString kID = u"123-abc9.apps.googleusercontent.com"_s;

// The failure `run` throws; none when it throws nothing.
template <typename Run>
std::optional<Failure> failureOf(Run run)
{
    try {
        run();
    } catch (const Failure& failure) {
        // Returns a copy, since the caught object ends with the handler. Another type of exception
        // is not caught here and fails the test that called.
        return failure;
    }
    return std::nullopt;
}

// Builds a token of the usual three dot-separated parts around the given JSON. The third part is
// the same for every payload, so these tests exercise the reading of the payload and not the
// checking of a signature.
QByteArray idToken(const QByteArray& payload)
{
    const auto part = [](const QByteArray& bytes) {
        // JWT parts use the URL alphabet without the closing equals signs, so the reader has to
        // cope with lengths that are not multiples of four.
        return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return part(R"({"alg":"RS256"})") + '.' + part(payload) + ".c2lnbmF0dXJl";
}

TEST(GoogleSignIn, VerifierAndStateAre64Base64urlCharactersAndTheChallengeIs43)
{
    // The pattern is anchored with \A and \z because a dollar sign would also match before a final
    // line break and let one through.
    const QRegularExpression alphabet(u"\\A[A-Za-z0-9_-]+\\z"_s);
    const QString verifier = GoogleAuth::randomToken();
    const QString state = GoogleAuth::randomToken();
    EXPECT_EQ(verifier.size(), 64);
    EXPECT_TRUE(alphabet.match(verifier).hasMatch()) << qPrintable(verifier);
    EXPECT_NE(verifier, state);
    // A SHA-256 digest has 32 bytes, which take 43 base64url characters once the padding is left
    // off.
    EXPECT_EQ(GoogleAuth::challenge(verifier).size(), 43);
    EXPECT_TRUE(alphabet.match(GoogleAuth::challenge(verifier)).hasMatch());
    // RFC 7636, appendix B.
    EXPECT_EQ(GoogleAuth::challenge(u"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"_s),
              u"E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"_s);
}

TEST(GoogleSignIn, AClientIDIsTrimmedOfWhiteSpaceAndLineBreaksAndMustHaveGooglesForm)
{
    // The check trims for itself, so an id pasted with blanks or a line break passes without the
    // caller trimming first. White space alone trims to nothing and is refused.
    EXPECT_TRUE(GoogleAuth::hasValidClientID(u"  "_s + kID + u"\n"_s));
    EXPECT_EQ(GoogleAuth::trimmedClientID(u" \t"_s + kID + u"\r\n"_s), kID);
    EXPECT_FALSE(GoogleAuth::hasValidClientID(u"123-Abc9.apps.googleusercontent.com"_s));
    EXPECT_FALSE(GoogleAuth::hasValidClientID(u" \n"_s));
}

TEST(GoogleSignIn, TheAuthorizationAddressCarriesItsNineItemsInOrder)
{
    const QUrl redirect(u"http://127.0.0.1:43117"_s);
    // The client id goes in untrimmed on purpose, and the item expected below is the trimmed one.
    // The verifier goes in as well, but the address may carry only its challenge: the verifier is
    // kept back for the token request.
    const QUrl url = GoogleAuth::authorizationURL(QUrl(u"https://accounts.google.com/o/oauth2/v2/auth"_s),
                                                  u" "_s + kID + u"\n"_s, redirect, u"the-verifier"_s, u"the-state"_s);
    EXPECT_EQ(url.toString(QUrl::RemoveQuery), u"https://accounts.google.com/o/oauth2/v2/auth"_s);
    const QList<std::pair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    // Comparing lists fixes the order as well as the values. With Google, access_type=offline asks
    // for a refresh token, and prompt=consent gets one again for a user who has agreed before.
    const QList<std::pair<QString, QString>> expected{
        {u"client_id"_s, kID},
        {u"redirect_uri"_s, u"http://127.0.0.1:43117"_s},
        {u"response_type"_s, u"code"_s},
        {u"scope"_s, u"openid email https://www.googleapis.com/auth/calendar.calendarlist.readonly "
                     "https://www.googleapis.com/auth/calendar.events.readonly "
                     "https://www.googleapis.com/auth/tasks"_s},
        {u"code_challenge"_s, GoogleAuth::challenge(u"the-verifier"_s)},
        {u"code_challenge_method"_s, u"S256"_s},
        {u"state"_s, u"the-state"_s},
        {u"access_type"_s, u"offline"_s},
        {u"prompt"_s, u"consent"_s},
    };
    EXPECT_EQ(items, expected);
    EXPECT_TRUE(url.toString(QUrl::FullyEncoded).contains(u"scope=openid%20email%20"_s)) << "spaces are encoded";
}

TEST(GoogleSignIn, TheCallbackIsCheckedForErrorThenStateThenCode)
{
    // A non-empty error wins over a code in the same reply, while an empty one counts as absent.
    // The state is compared with case, so "s" does not match "S", and an empty code is as good as
    // none. When a name is repeated its first value counts: the last case passes on state S and
    // code "first" despite the later T.
    const struct {
        const char* query;
        std::optional<Kind> failure;
        QString result; // the code, or the failure's message
    } cases[] = {
        {"code=4%2F0Ab&state=S", std::nullopt, u"4/0Ab"_s},
        {"error=access_denied&state=S", Kind::cancelled, u"Sign-in was cancelled."_s},
        {"error=invalid_scope&code=x&state=S", Kind::denied, u"Google declined: invalid_scope"_s},
        {"state=s&code=x", Kind::stateMismatch, u"Google's reply didn't match this sign-in. Try again."_s},
        {"code=x", Kind::stateMismatch, u"Google's reply didn't match this sign-in. Try again."_s},
        {"state=S&code=", Kind::noCode, u"Google's reply had no authorisation code."_s},
        {"state=S", Kind::noCode, u"Google's reply had no authorisation code."_s},
        {"error=&state=S&code=y", std::nullopt, u"y"_s},
        {"state=S&code=first&code=second&state=T", std::nullopt, u"first"_s},
    };
    for (const auto& each : cases) {
        const QUrl callback(u"http://127.0.0.1:1/?"_s + QLatin1StringView(each.query));
        QString code;
        // When the call throws, nothing is assigned to the code, so the table's one result column
        // can hold either the code or the failure's message.
        const std::optional<Failure> failure = failureOf([&] { code = GoogleAuth::code(callback, u"S"_s); });
        EXPECT_EQ(failure ? std::optional(failure->kind()) : std::nullopt, each.failure) << each.query;
        EXPECT_EQ(failure ? failure->message() : code, each.result) << each.query;
    }
    // Without a query both state and code are missing, and the state is the one reported.
    EXPECT_EQ(failureOf([] { GoogleAuth::code(QUrl(u"http://127.0.0.1:1/"_s), u"S"_s); })->kind(),
              Kind::stateMismatch);
}

TEST(GoogleSignIn, AFormBodyIsSortedByNameAndEncodesAllButUnreservedCharacters)
{
    // The fields are given out of order to show the sorting. In the code "4/x y+é" the space
    // becomes %20 and not a plus, a real plus becomes %2B, and é becomes its two UTF-8 bytes; the
    // verifier's dash, dot, underscore and tilde stay as they are.
    const Http::Request request = GoogleAuth::formRequest(
        QUrl(u"https://oauth2.googleapis.com/token"_s),
        {{u"redirect_uri"_s, u"http://127.0.0.1:5"_s}, {u"grant_type"_s, u"authorization_code"_s},
         {u"code_verifier"_s, u"a-b.c_d~e"_s}, {u"code"_s, u"4/x y+é"_s}, {u"client_id"_s, kID}});
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "client_id=" + kID.toLatin1()
                                + "&code=4%2Fx%20y%2B%C3%A9&code_verifier=a-b.c_d~e&grant_type=authorization_code"
                                  "&redirect_uri=http%3A%2F%2F127.0.0.1%3A5");
    const QList<std::pair<QByteArray, QByteArray>> headers{{"Content-Type", "application/x-www-form-urlencoded"}};
    EXPECT_EQ(request.headers, headers);
    EXPECT_EQ(request.timeout, std::chrono::seconds(30));

    // The client id is trimmed here too, and without a secret the client_secret field is left out
    // altogether instead of being sent empty.
    EXPECT_EQ(GoogleAuth::refreshRequest(QUrl(u"https://o/token"_s), u"rt"_s, u" "_s + kID, std::nullopt).body,
              "client_id=" + kID.toLatin1() + "&grant_type=refresh_token&refresh_token=rt");
    EXPECT_EQ(GoogleAuth::refreshRequest(QUrl(u"https://o/token"_s), u"rt"_s, kID, u"s3"_s).body,
              "client_id=" + kID.toLatin1() + "&client_secret=s3&grant_type=refresh_token&refresh_token=rt");
}

TEST(GoogleSignIn, ATokenReplyGivesTheTokensAndAnExpiryAMinuteEarly)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
    // Sixty seconds come off the stated lifetime, so 3600 gives 3540. A missing number counts as
    // an hour, and a text gives the same result. The expiry is not held at now: a lifetime of 30
    // gives a moment 30 seconds in the past, so such a token counts as expired on arrival.
    const struct {
        QByteArray body;
        qint64 expiresIn;
    } cases[] = {
        {R"({"access_token":"a","expires_in":3600})", 3540},
        {R"({"access_token":"a"})", 3540},
        {R"({"access_token":"a","expires_in":"3600"})", 3540},
        {R"({"access_token":"a","expires_in":30})", -30},
    };
    for (const auto& each : cases)
        EXPECT_EQ(GoogleAuth::tokens(each.body, now).expires, now.addSecs(each.expiresIn)) << each.body.constData();

    const QByteArray full = R"({"access_token":"ya29","refresh_token":"1//r","id_token":")"
                            + idToken(R"({"email":"ann@example.com","sub":"1"})") + R"("})";
    const GoogleAuth::Tokens tokens = GoogleAuth::tokens(full, now);
    EXPECT_EQ(tokens.accessToken, u"ya29"_s);
    EXPECT_EQ(tokens.refreshToken, u"1//r"_s);
    EXPECT_EQ(tokens.email, u"ann@example.com"_s);
    // A refresh token of the wrong type is treated as missing and does not spoil the rest of the
    // reply.
    EXPECT_EQ(GoogleAuth::tokens(R"({"access_token":"a","refresh_token":7})", now).refreshToken, std::nullopt);
}

TEST(GoogleSignIn, AFailingTokenReplyGivesItsSentence)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // An error wins even when an access token stands beside it. invalid_grant has its own kind and
    // a fixed sentence, and its description is dropped; other errors show their description, or
    // the bare error code when there is none. "[]" is valid JSON but no object, so it counts as
    // unreadable.
    const struct {
        QByteArray body;
        Kind kind;
        QString message;
    } cases[] = {
        {"<html>502</html>", Kind::server, u"Google sent an unreadable reply."_s},
        {"[]", Kind::server, u"Google sent an unreadable reply."_s},
        {R"({"error":"invalid_grant","error_description":"Bad Request"})", Kind::notSignedIn,
         u"Not signed in to Google."_s},
        {R"({"error":"invalid_client","error_description":"The OAuth client was not found."})", Kind::server,
         u"The OAuth client was not found."_s},
        {R"({"error":"unauthorized_client","access_token":"a"})", Kind::server, u"unauthorized_client"_s},
        {R"({"token_type":"Bearer"})", Kind::server, u"Google's reply had no access token."_s},
    };
    for (const auto& each : cases) {
        const std::optional<Failure> failure = failureOf([&] { GoogleAuth::tokens(each.body, now); });
        // Stops the test here, because the two checks below look inside the optional.
        ASSERT_TRUE(failure) << each.body.constData();
        EXPECT_EQ(failure->kind(), each.kind) << each.body.constData();
        EXPECT_EQ(failure->message(), each.message) << each.body.constData();
    }
}

TEST(GoogleSignIn, TheAddressComesFromTheIDTokensPayloadOrNotAtAll)
{
    // This payload has 26 bytes, hence 35 characters, one short of a multiple of four. The shorter
    // one below has 19 bytes and 26 characters, two short, so both amounts of padding are covered.
    EXPECT_EQ(GoogleAuth::email(QString::fromLatin1(idToken(R"({"email":"bo@example.org"})"))),
              u"bo@example.org"_s);
    // A payload whose length needs padding back.
    EXPECT_EQ(GoogleAuth::email(QString::fromLatin1(idToken(R"({"email":"b@x.org"})"))), u"b@x.org"_s);
    EXPECT_EQ(GoogleAuth::email(QString::fromLatin1(idToken(R"({"sub":"1"})"))), std::nullopt);
    EXPECT_EQ(GoogleAuth::email(QString::fromLatin1(idToken(R"({"email":5})"))), std::nullopt);
    // A text without dots has no second part to read, and the next one has a second part outside
    // the base64url alphabet. Both give no address and throw nothing.
    EXPECT_EQ(GoogleAuth::email(u"onlyonesegment"_s), std::nullopt);
    EXPECT_EQ(GoogleAuth::email(u"a.!!!.c"_s), std::nullopt);
    EXPECT_EQ(GoogleAuth::email(u"a.bm90IGpzb24.c"_s), std::nullopt) << "not JSON";
}

class GoogleSignInEndpoints : public TempHomeTest {
protected:
    // The settings file lies in the test's temporary folder, so the hosts set here do not reach
    // the user's own settings.
    Defaults defaults{temp / u"settings.json"_s};
};

TEST_F(GoogleSignInEndpoints, TheHostsAreSettingsThatMayNotSendTokensInTheClear)
{
    const struct {
        QString setting;
        QString token;
    } cases[] = {
        {QString(), u"https://oauth2.googleapis.com/token"_s},
        {u"https://tokens.example.com"_s, u"https://tokens.example.com/token"_s},
        {u"https://tokens.example.com:8443/"_s, u"https://tokens.example.com:8443/token"_s},
        {u"http://127.0.0.1:4711"_s, u"http://127.0.0.1:4711/token"_s},
        {u"http://tokens.example.com"_s, u"https://oauth2.googleapis.com/token"_s},
        {u"https://user:pw@tokens.example.com"_s, u"https://oauth2.googleapis.com/token"_s},
        {u"https://tokens.example.com/elsewhere"_s, u"https://oauth2.googleapis.com/token"_s},
        {u"ftp://tokens.example.com"_s, u"https://oauth2.googleapis.com/token"_s},
    };
    for (const auto& each : cases) {
        defaults.set(QString(GoogleAuth::kTokenHostKey), each.setting);
        const GoogleAuth::Endpoints endpoints = GoogleAuth::Endpoints::fromSettings(defaults);
        EXPECT_EQ(endpoints.token.toString(), each.token) << qPrintable(each.setting);
        // Cutting the five letters of "token" leaves the host and slash, so this shows that
        // revocation follows the token host, including its fallback.
        EXPECT_EQ(endpoints.revoke.toString(), each.token.chopped(5) + u"revoke"_s) << qPrintable(each.setting);
    }
    // The token host still holds the refused ftp address from the last case; the authorization
    // host has a setting of its own and is not touched by it.
    EXPECT_EQ(GoogleAuth::Endpoints::fromSettings(defaults).authorization.toString(),
              u"https://accounts.google.com/o/oauth2/v2/auth"_s);
    defaults.set(QString(GoogleAuth::kAuthHostKey), u"http://127.0.0.1:9"_s);
    EXPECT_EQ(GoogleAuth::Endpoints::fromSettings(defaults).authorization.toString(),
              u"http://127.0.0.1:9/o/oauth2/v2/auth"_s);
}

} // namespace
} // namespace tarnwick::test
