// The replaceable random method, deprecated but kept by OpenSSL 3, is the
// one way to make the real random source fail.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "remote/google/GoogleSession.h"

#include "platform/secrets/SecretStore.h"
#include "remote/google/GoogleSignedIn.h"

#include "support/EventLoop.h"
#include "support/PrivateSessionBus.h"

#include <QFile>
#include <QProcess>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <openssl/rand.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using GoogleAuth::Failure;
using Kind = GoogleAuth::Failure::Kind;
using Answer = LoopbackHttpServer::Answer;

// Adds nothing to SignedInWorld but the suite's name. Its tests begin signed out, with a usable
// client ID in the calendar and no session in the keyring.
class GoogleSignInFlow : public SignedInWorld {};

// Follows one sign-in from the client ID to the stored session. The values Google's page received
// are compared with those the token endpoint received, because the two requests have to agree on
// the client, the redirect and the PKCE pair.
TEST_F(GoogleSignInFlow, ATrimmedClientIDSignsInWithPKCEAndTheSessionGoesToTheKeyringOnly)
{
    // Replaces the ID the fixture set with one that has blanks before it and a newline after it.
    // The checks below compare with the bare kID, so they hold only if both ends are trimmed
    // before use.
    calendar.setClientID(u"  "_s + kID + u"\n"_s);
    server.answer("/token", granted());
    runTask(session.signIn());

    EXPECT_TRUE(calendar.isSignedIn());
    EXPECT_EQ(calendar.googleEmail(), u"ann@example.com"_s);
    EXPECT_FALSE(calendar.isSigningIn());
    EXPECT_EQ(calendar.lastError(), std::nullopt);
    EXPECT_EQ(calendar.source(), MeetingSource::google);

    ASSERT_EQ(browser.opened.size(), 1);
    const QUrlQuery page(browser.opened[0]);
    EXPECT_EQ(browser.opened[0].toString(QUrl::RemoveQuery), server.base().toString() + u"/o/oauth2/v2/auth"_s);
    EXPECT_EQ(page.queryItemValue(u"client_id"_s), kID);
    // The redirect URI sits percent-encoded inside the page's query, so it has to be decoded in
    // full here. It is encoded again below for the comparison with the exchange's body.
    const QString redirect = page.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded);
    EXPECT_TRUE(redirect.startsWith(u"http://127.0.0.1:"_s)) << qPrintable(redirect);
    ASSERT_FALSE(server.requests().isEmpty());
    // The recorded path includes the query, and both sides are compared in encoded form. An
    // address that was decoded and encoded differently on its way to the browser would therefore
    // show up.
    EXPECT_EQ(server.base().toEncoded() + server.requests()[0].path, browser.opened[0].toEncoded())
        << "the browser loaded the page as addressed";

    const QList<LoopbackHttpServer::Request> exchanges = server.requests("/token");
    ASSERT_EQ(exchanges.size(), 1);
    const QByteArray body = exchanges[0].body;
    // The slash of the code 4/0-the-code has to arrive as %2F. The parameters stand in
    // alphabetical order, so the start and the end of the body can be compared as plain text, with
    // only the random verifier left between them.
    EXPECT_TRUE(body.startsWith("client_id=" + kID.toLatin1() + "&code=4%2F0-the-code&code_verifier="))
        << body.constData();
    EXPECT_TRUE(body.endsWith("&grant_type=authorization_code&redirect_uri="
                              + QUrl::toPercentEncoding(redirect)))
        << body.constData();
    EXPECT_FALSE(body.contains("client_secret"));
    const QString verifier = QUrlQuery(QString::fromLatin1(body)).queryItemValue(u"code_verifier"_s);
    // PKCE permits verifiers of 43 to 128 characters, so 64 lies well inside the range.
    EXPECT_EQ(verifier.size(), 64);
    // The challenge is computed again from the verifier in the exchange and must equal the one the
    // page carried earlier. Two separately made values would each look right alone and fail only
    // here.
    EXPECT_EQ(GoogleAuth::challenge(verifier), page.queryItemValue(u"code_challenge"_s)) << "PKCE ties them";

    EXPECT_EQ(stored(), (SavedGoogleSession{u"1//refresh-one"_s, u"ann@example.com"_s}));
    EXPECT_EQ(runTask(session.accessToken()), u"ya29.first"_s);
    // The granted token lasts 3599 seconds and the manual clock has not moved, so asking for it
    // must not cause a second request.
    EXPECT_EQ(server.requests("/token").size(), 1) << "the access token of the exchange is used";
    // Settings are flushed before the search, so that a token put among them by mistake would be
    // on disk and be found.
    defaults.flush();
    EXPECT_EQ(filesHolding("1//refresh-one"), QStringList());
    EXPECT_EQ(filesHolding("ya29.first"), QStringList());
}

// The secret is saved with blanks and a newline around it and must reach both kinds of token
// request trimmed. It belongs right after client_id, which keeps the parameters in alphabetical
// order.
TEST_F(GoogleSignInFlow, AClientSecretTheUserGaveGoesWithTheExchangeAndTheRefresh)
{
    ASSERT_TRUE(runTask(GoogleSessionStore::setClientSecret(u" GOCSPX-s3cr3t \n"_s)));
    // A lifetime of 30 seconds is already inside the last minute in which a token is no longer
    // used. The accessToken() call below must therefore refresh at once and return b instead of a,
    // which gives the second body to check.
    server.answerInTurn("/token", {Answer::json(R"({"access_token":"a","expires_in":30,"refresh_token":"r"})"),
                                   refreshed("b")});
    runTask(session.signIn());
    ASSERT_TRUE(calendar.isSignedIn()) << qPrintable(calendar.lastError().value_or(QString()));
    EXPECT_EQ(runTask(session.accessToken()), u"b"_s);
    const QList<LoopbackHttpServer::Request> requests = server.requests("/token");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(requests[0].body.contains("&client_secret=GOCSPX-s3cr3t&code=")) << requests[0].body.constData();
    EXPECT_EQ(requests[1].body, "client_id=" + kID.toLatin1() + "&client_secret=GOCSPX-s3cr3t"
                                                               "&grant_type=refresh_token&refresh_token=r");
    defaults.flush();
    EXPECT_EQ(filesHolding("GOCSPX-s3cr3t"), QStringList());
}

TEST_F(GoogleSignInFlow, AMissingOrMalformedClientIDIsSaidAndOpensNoBrowser)
{
    // Blanks alone count as no ID at all. The second ID differs from kID only in its capital A, so
    // it shows that upper-case letters are refused even though the ending is right.
    const struct {
        QString clientID;
        QString error;
    } cases[] = {
        {u" \n"_s, u"Enter a Google OAuth client ID in Settings ▸ Meetings first."_s},
        {u"123-Abc9.apps.googleusercontent.com"_s, u"That doesn't look like a Google client ID (…apps.googleusercontent.com)."_s},
    };
    for (const auto& each : cases) {
        calendar.setClientID(each.clientID);
        runTask(session.signIn());
        EXPECT_EQ(calendar.lastError(), each.error);
        EXPECT_FALSE(calendar.isSigningIn());
    }
    EXPECT_FALSE(MeetingCalendar::isClientID(cases[1].clientID));
    EXPECT_TRUE(browser.opened.isEmpty());

    // The calendar still holds the malformed ID from the loop's last pass. With a session loaded,
    // accessToken() would need a refresh, and it has to fail on the ID before any request goes
    // out.
    startSignedIn();
    try {
        runTask(session.accessToken());
        ADD_FAILURE() << "no token without a well-formed client ID";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Kind::noClientID);
    }
    // The server plays both Google's page and the token endpoint, so an empty list covers the
    // sign-ins as well as the refresh.
    EXPECT_TRUE(server.requests().isEmpty());
}

// The process's random source replaced by one that fails while it lives.
class FailingRandom {
public:
    // OpenSSL keeps a pointer to failing_, which lives inside this object, so the destructor must
    // put the earlier method back before that memory goes. The replacement is process-wide: while
    // it lives, other users of the default random method fail too.
    FailingRandom() : saved_(RAND_get_rand_method()) { RAND_set_rand_method(&failing_); }
    ~FailingRandom() { RAND_set_rand_method(saved_); }

private:
    // Zero is how a random method reports failure to OpenSSL. The buffer is left untouched.
    static int fail(unsigned char*, int) { return 0; }
    static int status() { return 0; }
    const RAND_METHOD* saved_;
    // The slots are, in order, seed, bytes, cleanup, add, pseudorand and status. Both slots that
    // produce random bytes fail, and status reports a source that is not ready.
    RAND_METHOD failing_{nullptr, fail, nullptr, nullptr, fail, status};
};

TEST_F(GoogleSignInFlow, AFailingRandomSourceIsSaidAndOpensNoBrowserNorSendsAnything)
{
    calendar.setClientID(kID);
    {
        // The block ends the replacement straight after the sign-in, so the randomToken() call at
        // the end of the test runs on the restored source.
        const FailingRandom failing;
        runTask(session.signIn());
    }
    EXPECT_EQ(calendar.lastError(), u"Couldn't start the Google sign-in: the system's random source failed."_s);
    EXPECT_FALSE(calendar.isSigningIn());
    EXPECT_TRUE(browser.opened.isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(GoogleAuth::randomToken().size(), 64) << "the source back, tokens are made again";
}

TEST_F(GoogleSignInFlow, OneSignInRunsAtATimeAndNoneWithoutAPresenter)
{
    // The browser opens the page but never calls the redirect, which leaves the first sign-in
    // waiting until it is cancelled.
    browser.signsIn = false;
    // The earlier text is a marker: if it is still there afterwards, the sign-in neither set an
    // error nor cleared the old one.
    calendar.setLastError(u"earlier"_s);
    // The task runs up to its first wait as soon as it is called, so isSigningIn() is already true
    // on the next line. It is kept in a variable because it has to be finished further down.
    auto first = session.signIn();
    EXPECT_TRUE(calendar.isSigningIn());
    // This call must return by itself while the first sign-in is still waiting. If it waited as
    // well, nothing here would end it, since cancel() comes later.
    runTask(session.signIn());
    EXPECT_EQ(browser.opened.size(), 1) << "no second window";
    presenter.cancel();
    runTask(std::move(first));
    EXPECT_FALSE(calendar.isSigningIn());
    EXPECT_EQ(calendar.lastError(), u"earlier"_s) << "a cancelled sign-in says nothing";
    EXPECT_FALSE(calendar.isSignedIn());

    // A second session on the same calendar that was never given a way to present the page. Its
    // sign-in ends quietly, with no browser, no error and no signing-in state left behind.
    GoogleSession unpresented(calendar, defaults, clock, legacy);
    runTask(unpresented.signIn());
    EXPECT_FALSE(calendar.isSigningIn());
    EXPECT_EQ(calendar.lastError(), u"earlier"_s);
    EXPECT_EQ(browser.opened.size(), 1);
}

// Each case answers the redirect with a query that must not lead to an exchange. The first two
// carry a code as well as an error, so the error has to win over the code.
TEST_F(GoogleSignInFlow, ACallbackThatIsNoGrantEndsTheSignInBeforeAnyExchange)
{
    // A case without an error text expects the earlier message to stay: access_denied is treated
    // like a cancelled sign-in. The third case sends the state with its letters' case turned, so
    // it is refused only if the comparison is case-sensitive.
    const struct {
        const char* query; // %s: the state
        std::optional<QString> error;
    } cases[] = {
        {"error=access_denied&code=x&state=%s", std::nullopt},
        {"error=server_error&code=x&state=%s", u"Google declined: server_error"_s},
        {"code=x&state=%S", u"Google's reply didn't match this sign-in. Try again."_s},
        {"code=&state=%s", u"Google's reply had no authorisation code."_s},
    };
    for (const auto& each : cases) {
        // The lambda refers to the current case, so it is good for this pass only and is set anew
        // in each one. It builds the reply from the state in the opened page, which differs from
        // one sign-in to the next.
        browser.callbackQuery = [&](const QUrlQuery& page) {
            const QString state = page.queryItemValue(u"state"_s);
            // The state with its letters' case turned.
            QString turned;
            for (const QChar c : state)
                turned += c.isUpper() ? c.toLower() : c.toUpper();
            // The replacements are case-sensitive, so %s and %S stay two separate placeholders.
            return QString::fromLatin1(each.query).replace(u"%s"_s, state).replace(u"%S"_s, turned);
        };
        calendar.setLastError(u"earlier"_s);
        runTask(session.signIn());
        EXPECT_EQ(calendar.lastError(), each.error.value_or(u"earlier"_s)) << each.query;
        EXPECT_FALSE(calendar.isSigningIn());
        EXPECT_FALSE(calendar.isSignedIn());
    }
    EXPECT_TRUE(server.requests("/token").isEmpty());
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(GoogleSignInFlow, AGrantWithoutARefreshTokenAsksToRemoveTheAccessAndKeepsNothing)
{
    // The reply holds a usable access token but no refresh token. Such a session would end with
    // that token, so the whole grant is dropped instead of signing in for an hour.
    server.answer("/token", Answer::json(R"({"access_token":"a","expires_in":3599})"));
    runTask(session.signIn());
    EXPECT_EQ(calendar.lastError(),
              u"Google didn't grant offline access. Remove Tarnwick's access at https://myaccount.google.com/connections "
              "(it may be listed under the name of your Google OAuth client) and sign in again."_s);
    EXPECT_FALSE(calendar.isSignedIn());
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_EQ(session.session(), std::nullopt);
}

TEST_F(GoogleSignInFlow, AnIDTokenWithoutAnAddressSignsInWithoutOne)
{
    // The ID token can be read but names no email, and expires_in is absent too. Neither stops the
    // sign-in; only the address stays empty, in the calendar and in the keyring.
    server.answer("/token", Answer::json(R"({"access_token":"a","refresh_token":"r","id_token":")"
                                         + idToken(R"({"sub":"42"})") + R"("})"));
    runTask(session.signIn());
    EXPECT_TRUE(calendar.isSignedIn());
    EXPECT_EQ(calendar.googleEmail(), std::nullopt);
    EXPECT_EQ(stored(), (SavedGoogleSession{u"r"_s, std::nullopt}));
}

TEST_F(GoogleSignInFlow, TheTokenEndpointsRefusalOrSilenceIsSaid)
{
    // When the refusal carries a description, that sentence is shown rather than the code
    // invalid_client.
    server.answer("/token", Answer::json(R"({"error":"invalid_client","error_description":"The OAuth client was not found."})",
                                         401, "Unauthorized"));
    runTask(session.signIn());
    EXPECT_EQ(calendar.lastError(), u"The OAuth client was not found."_s);
    // The redirect points to another port. It must not be followed, because the body carries the
    // code and its verifier; the message names the host and port that were not contacted.
    server.answer("/token", Answer::redirect(302, QUrl(u"http://127.0.0.1:9/token"_s)));
    runTask(session.signIn());
    EXPECT_EQ(calendar.lastError(),
              u"Google's server sent the request on to 127.0.0.1:9, where it was not sent."_s);
    // One request for each of the two sign-ins: neither the refusal nor the redirect is tried
    // again.
    EXPECT_EQ(server.requests("/token").size(), 2);
    EXPECT_FALSE(calendar.isSignedIn());
}

// Tests for requests that carry an access token. api() addresses /calendar on the test server, so
// its answers can be scripted apart from those of /token.
class AuthorizedRequest : public SignedInWorld {
protected:
    Http::Request api() const { return {.url = Http::appendingPath(server.base(), u"calendar"_s)}; }
};

TEST_F(AuthorizedRequest, AFirst401RefreshesOnceAndSendsAgainASecondIsReturned)
{
    startSignedIn();
    // The first call gets a1. The first request is refused with a1, refreshes to a2 and succeeds.
    // The second request starts with the cached a2, is refused, refreshes to a3 and is refused
    // again, which uses up three tokens and four calendar answers.
    server.answerInTurn("/token", {refreshed("a1"), refreshed("a2"), refreshed("a3")});
    server.answerInTurn("/calendar", {Answer::json("{}", 401, "Unauthorized"), Answer::json(R"({"items":[]})"),
                                      Answer::json("{}", 401, "Unauthorized"), Answer::json("still", 401, "Unauthorized")});
    EXPECT_EQ(runTask(session.accessToken()), u"a1"_s);
    const GoogleSession::Reply reply = runTask(session.authorizedData(api()));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"items":[]})");
    QList<LoopbackHttpServer::Request> sent = server.requests("/calendar");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].headers.value("authorization"), "Bearer a1");
    EXPECT_EQ(sent[1].headers.value("authorization"), "Bearer a2");
    EXPECT_EQ(server.requests("/token").size(), 2);

    // The second 401 comes back as an ordinary reply with its own body, not as a failure. It does
    // not sign the user out either, since the refresh token itself still worked.
    const GoogleSession::Reply refused = runTask(session.authorizedData(api()));
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(refused.body, "still");
    EXPECT_EQ(server.requests("/calendar").size(), 4);
    EXPECT_EQ(server.requests("/token").size(), 3);
    EXPECT_TRUE(calendar.isSignedIn());
}

TEST_F(AuthorizedRequest, WithoutASessionNothingIsSent)
{
    // Start-up finds neither a session in the keyring nor a legacy file, so the request has no
    // token to carry and must fail before it is sent.
    runTask(session.start());
    try {
        runTask(session.authorizedData(api()));
        ADD_FAILURE() << "sent without a session";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Kind::notSignedIn);
        EXPECT_EQ(failure.message(), u"Not signed in to Google."_s);
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AuthorizedRequest, TheAccessTokenIsUsedUntilAMinuteBeforeItsExpiry)
{
    startSignedIn();
    // A token of 3600 seconds is used while less than 3540 have passed. At 3539 a1 is still handed
    // out; one second later it is due and a2 is fetched. With its 30 seconds a2 serves only the
    // call that fetched it, and the next call gets a3.
    server.answerInTurn("/token", {refreshed("a1", 3600), refreshed("a2", 30), refreshed("a3", 30)});
    EXPECT_EQ(runTask(session.accessToken()), u"a1"_s);
    clock->advance(std::chrono::seconds(3539));
    EXPECT_EQ(runTask(session.accessToken()), u"a1"_s);
    EXPECT_EQ(runTask(session.accessToken()), u"a1"_s) << "handing out the cached token keeps it";
    clock->advance(std::chrono::seconds(1));
    EXPECT_EQ(runTask(session.accessToken()), u"a2"_s);
    EXPECT_EQ(runTask(session.accessToken()), u"a3"_s) << "30 seconds: already due again";
    const QList<LoopbackHttpServer::Request> requests = server.requests("/token");
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].body, "client_id=" + kID.toLatin1() + "&grant_type=refresh_token&refresh_token=1%2F%2Fstored");
}

TEST_F(AuthorizedRequest, ARejectedRefreshTokenSignsOutAndSaysSo)
{
    startSignedIn();
    // The answer invalid_grant means the refresh token is no longer good, so retrying cannot help.
    // The session is removed from memory and keyring, and the caller sees notSignedIn, just as if
    // there had been none.
    server.answer("/token", Answer::json(R"({"error":"invalid_grant","error_description":"Token has been expired or revoked."})",
                                         400, "Bad Request"));
    try {
        runTask(session.authorizedData(api()));
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Kind::notSignedIn);
    }
    EXPECT_FALSE(calendar.isSignedIn());
    EXPECT_EQ(calendar.googleEmail(), std::nullopt);
    EXPECT_EQ(calendar.lastError(), u"Google sign-in expired. Sign in again."_s);
    EXPECT_EQ(session.session(), std::nullopt);
    EXPECT_TRUE(server.requests("/calendar").isEmpty());
    // A token Google has already rejected needs no revoking, unlike in a sign-out the user asks
    // for.
    EXPECT_TRUE(server.requests("/revoke").isEmpty()) << "nothing is sent to Google";
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(AuthorizedRequest, ARotatedRefreshTokenReplacesTheStoredOne)
{
    startSignedIn("1//old");
    // The refresh reply brings a new refresh token and no address. The new token must replace the
    // old one in memory and in the keyring, while the known address is carried over.
    server.answer("/token", Answer::json(R"({"access_token":"a","expires_in":3599,"refresh_token":"1//new"})"));
    EXPECT_EQ(runTask(session.accessToken()), u"a"_s);
    EXPECT_EQ(session.session()->refreshToken, u"1//new"_s);
    EXPECT_EQ(stored(), (SavedGoogleSession{u"1//new"_s, u"ann@example.com"_s}));
}

TEST_F(AuthorizedRequest, AnUnreachableTokenEndpointIsThrownAndTheSessionStays)
{
    startSignedIn();
    // The host is changed after the session was loaded and still takes effect, so the setting is
    // read when the request is made. Nothing is expected to listen on port 1, which makes the
    // connection fail.
    defaults.set(QString(GoogleAuth::kTokenHostKey), u"http://127.0.0.1:1"_s);
    try {
        runTask(session.accessToken());
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Kind::server);
        EXPECT_FALSE(failure.message().isEmpty());
    }
    // A connection failure says nothing about the refresh token, so the session stays for a later
    // try, in contrast to invalid_grant.
    EXPECT_TRUE(calendar.isSignedIn());
    EXPECT_TRUE(session.session().has_value());
}

class GoogleSessionKeeping : public SignedInWorld {};

TEST_F(GoogleSessionKeeping, AStoredSessionWithoutAnAddressLoadsWithNone)
{
    // Writes the raw JSON past GoogleSessionStore, so the entry really lacks the email key
    // whatever save() would write.
    ASSERT_TRUE(runTask(SecretStore::write(QString(GoogleSessionStore::kService),
                                           QString(GoogleSessionStore::kSessionAccount), R"({"refreshToken":"r"})")));
    runTask(session.start());
    EXPECT_TRUE(calendar.isSignedIn());
    EXPECT_EQ(calendar.googleEmail(), std::nullopt);
    EXPECT_TRUE(calendar.canSignIn());
    // An address of the wrong type is dropped and the session kept. An empty refresh token makes
    // the whole session void, because nothing can be refreshed with it.
    EXPECT_EQ(SavedGoogleSession::fromJson(R"({"refreshToken":"r","email":7})"), (SavedGoogleSession{u"r"_s, std::nullopt}));
    EXPECT_EQ(SavedGoogleSession::fromJson(R"({"refreshToken":""})"), std::nullopt);
    EXPECT_EQ(SavedGoogleSession::fromJson("not json"), std::nullopt);
}

TEST_F(GoogleSessionKeeping, ALegacySessionFileMovesIntoTheKeyringAndGoes)
{
    temp.file(u".google-session"_s, R"({"refreshToken":"1//legacy","email":"old@example.com"})");
    runTask(session.start());
    EXPECT_TRUE(calendar.isSignedIn());
    EXPECT_EQ(calendar.googleEmail(), u"old@example.com"_s);
    EXPECT_FALSE(QFile::exists(legacy));
    // The keys are in the opposite order from the file above, so the entry is written anew from
    // the parsed session and not copied byte for byte.
    EXPECT_EQ(runTask(SecretStore::read(QString(GoogleSessionStore::kService), QString(GoogleSessionStore::kSessionAccount))),
              R"({"email":"old@example.com","refreshToken":"1//legacy"})");
}

TEST_F(GoogleSessionKeeping, SignOutFromTheCalendarRevokesTheTokenAndForgetsTheSession)
{
    startSignedIn("1//to-revoke");
    // The file appears only after start-up, so the sign-out itself has to delete it. If it stayed,
    // the next start could load it and sign the user in again.
    temp.file(u".google-session"_s, R"({"refreshToken":"1//stale"})");
    server.answer("/revoke", Answer::json("{}"));
    calendar.setLastError(u"earlier"_s);
    // The sign-out begins at the calendar and reaches the session from there. State in memory is
    // cleared before the call returns, while the revocation and the file's removal follow in the
    // event loop, which is why they are waited for below.
    calendar.signOut();
    EXPECT_FALSE(calendar.isSignedIn());
    EXPECT_EQ(calendar.lastError(), std::nullopt);
    EXPECT_EQ(session.session(), std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return server.requests("/revoke").size() == 1 && !QFile::exists(legacy); }));
    EXPECT_EQ(server.requests("/revoke")[0].body, "token=1%2F%2Fto-revoke");
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_TRUE(server.requests("/token").isEmpty());
}

// Without a Secret Service the test runs in a child process of its own,
// whose first keyring call meets a bus where none answers (the keyring
// client keeps its first bus for the life of the process).
class GoogleSessionWithoutKeyring : public TempHomeTest {};

TEST_F(GoogleSessionWithoutKeyring, SignInFailsWithTheKeyringSentenceKeepsNoFileAndTheLegacyFileStays)
{
    // The same test body runs twice. The parent, without the variable, starts this executable
    // again and judges its output; the child, with it set, skips this branch and does the real
    // checks.
    if (!qEnvironmentVariableIsSet("TARNWICK_TEST_WITHOUT_KEYRING")) {
        // The bus has to live until the child has finished, so it is declared in the block that
        // also waits for the child.
        PrivateSessionBus bus;
        if (!bus.start())
            GTEST_SKIP() << "no private session bus";
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        environment.insert(u"TARNWICK_TEST_WITHOUT_KEYRING"_s, u"1"_s);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--gtest_filter=%1.%2"_s.arg(QLatin1StringView(test->test_suite_name()),
                                                   QLatin1StringView(test->name()))});
        ASSERT_TRUE(child.waitForFinished(90'000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.constData();
        // The exit code would also be 0 if the filter matched no test or the child skipped it.
        // Only the line counting one passed test shows that the checks ran.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
        return;
    }
    // The world is built by hand because SignedInWorld skips its tests when no keyring runs. The
    // session comes after everything it refers to and is therefore destroyed first.
    LoopbackHttpServer server;
    Defaults defaults{temp / u"settings.json"_s};
    defaults.set(QString(GoogleAuth::kAuthHostKey), server.base().toString());
    defaults.set(QString(GoogleAuth::kTokenHostKey), server.base().toString());
    MeetingCalendar calendar{defaults};
    calendar.setClientID(kID);
    GoogleSignInBrowser browser;
    GoogleSignInPresenter presenter{browser.launcher()};
    const QString legacy = temp / u".google-session"_s;
    GoogleSession session{calendar, defaults, Clock::system(), legacy};
    session.setPresentSignIn([&presenter](const GoogleSession::AuthorizationFor& page) { return presenter.present(page); });

    server.answer("/token", granted("ann@example.com", "1//nowhere-to-keep"));
    runTask(session.start());
    runTask(session.signIn());
    EXPECT_EQ(calendar.lastError(), u"Couldn't keep the Google sign-in: no keyring is available."_s);
    EXPECT_FALSE(calendar.isSignedIn());
    EXPECT_EQ(session.session(), std::nullopt);
    // The exchange did take place, so the failure lies in keeping the session. A session that
    // cannot be stored is dropped from memory too, instead of lasting until the program ends.
    EXPECT_EQ(server.requests("/token").size(), 1);
    defaults.flush();
    EXPECT_EQ(filesHolding("1//nowhere-to-keep"), QStringList());

    // The file of an earlier run still signs in, and stays while nothing else holds it.
    const QByteArray old = R"({"refreshToken":"1//legacy"})";
    temp.file(u".google-session"_s, old);
    // A new session object on the same calendar stands for the next start of the program. It needs
    // no presenter, because it only loads what is there.
    GoogleSession restarted{calendar, defaults, Clock::system(), legacy};
    runTask(restarted.start());
    EXPECT_TRUE(calendar.isSignedIn());
    EXPECT_EQ(restarted.session(), (SavedGoogleSession{u"1//legacy"_s, std::nullopt}));
    QFile file(legacy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
}

} // namespace
} // namespace tarnwick::test
