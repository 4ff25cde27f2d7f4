/*
 * Sets up the surroundings in which the Google sign-in tests run: scripted token replies and a
 * fixture that joins a local server, a browser, a calendar and a session over a real keyring. Both
 * Google hosts are pointed at the local server through the settings, so sign-in page, exchange,
 * refresh and revocation all arrive there. A test scripts the answers first, then either signs in
 * through the browser or calls startSignedIn() to begin with a stored session.
 */
#pragma once

#include "platform/store/Defaults.h"
#include "remote/google/GoogleSession.h"
#include "remote/google/GoogleSignInPresenter.h"
#include "remote/google/MeetingCalendar.h"

#include "support/GoogleSignInBrowser.h"
#include "support/LoopbackHttpServer.h"
#include "support/ManualClock.h"
#include "support/RunTask.h"
#include "support/SecretServiceSession.h"
#include "support/TempHome.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::test {

using namespace Qt::StringLiterals;

inline const QString kID = u"123-abc9.apps.googleusercontent.com"_s;

inline QByteArray idToken(const QByteArray& payload)
{
    // The parts of a JWT are base64url without padding, so the usual alphabet and trailing equals
    // signs would not do.
    const auto part = [](const QByteArray& bytes) {
        return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return part(R"({"alg":"RS256"})") + '.' + part(payload) + ".c2ln";
}

// The code exchange's reply of a sign-in that Google granted offline access.
inline LoopbackHttpServer::Answer granted(const QByteArray& email = "ann@example.com", const QByteArray& refresh = "1//refresh-one")
{
    return LoopbackHttpServer::Answer::json(R"({"access_token":"ya29.first","expires_in":3599,"refresh_token":")" + refresh
                        + R"(","id_token":")" + idToken(R"({"email":")" + email + R"("})") + R"("})");
}

// Carries no refresh token, so the stored one stays in use after such a refresh.
inline LoopbackHttpServer::Answer refreshed(const QByteArray& token, int expiresIn = 3599)
{
    return LoopbackHttpServer::Answer::json(R"({"access_token":")" + token + R"(","expires_in":)" + QByteArray::number(expiresIn) + "}");
}

// The sign-in's world: a token endpoint on 127.0.0.1, the browser, the real
// keyring and a meeting calendar with its settings.
class SignedInWorld : public TempHomeTest {
protected:
    void SetUp() override
    {
        const SecretServiceSession& keyring = SecretServiceSession::shared();
        if (!keyring.isRunning())
            GTEST_SKIP() << keyring.problem().toStdString();
        prepare();
        // The keyring is shared between tests, so whatever an earlier one left has to go before
        // this one starts.
        runTask(GoogleSessionStore::clear(legacy));
        ASSERT_TRUE(runTask(GoogleSessionStore::setClientSecret(QString())));
    }

    void prepare()
    {
        defaults.set(QString(GoogleAuth::kAuthHostKey), server.base().toString());
        defaults.set(QString(GoogleAuth::kTokenHostKey), server.base().toString());
        calendar.setClientID(kID);
        session.setPresentSignIn([this](const GoogleSession::AuthorizationFor& page) { return presenter.present(page); });
    }

    void TearDown() override
    {
        // TearDown also runs after SetUp has skipped the test, so the keyring has to be checked
        // again.
        if (SecretServiceSession::shared().isRunning())
            runTask(GoogleSessionStore::clear(legacy));
    }

    std::optional<SavedGoogleSession> stored() { return runTask(GoogleSessionStore::load(legacy)); }

    // A session in the keyring, loaded as at start-up.
    void startSignedIn(const QByteArray& refresh = "1//stored")
    {
        ASSERT_TRUE(runTask(GoogleSessionStore::save({QString::fromLatin1(refresh), u"ann@example.com"_s})));
        runTask(session.start());
        ASSERT_TRUE(calendar.isSignedIn());
    }

    // The order matters: members below are built from those above, and the session is destroyed
    // before all it refers to.
    LoopbackHttpServer server;
    Defaults defaults{temp / u"settings.json"_s};
    MeetingCalendar calendar{defaults};
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc()));
    QString legacy = temp / u".google-session"_s;
    GoogleSignInBrowser browser;
    GoogleSignInPresenter presenter{browser.launcher()};
    GoogleSession session{calendar, defaults, clock, legacy};
};

} // namespace tarnwick::test
