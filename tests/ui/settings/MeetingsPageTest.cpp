#include "ui/settings/SettingsFixture.h"

#include "platform/time/Clock.h"
#include "remote/google/GoogleSession.h"
#include "remote/google/GoogleSignInPresenter.h"
#include "remote/google/MeetingCalendar.h"
#include "remote/google/MeetingCenter.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/settings/ClientSecretField.h"
#include "ui/settings/MeetingsPage.h"

#include "support/GoogleSignInBrowser.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunTask.h"
#include "support/SecretServiceSession.h"

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using Status = CalendarAccess::Status;

// The page over a meeting calendar of the test's own store, with a
// sign-in service the test counts (or none, as in this build). The page
// asks the keyring about the client secret: the test's own keyring.
class MeetingsPageTest : public SettingsWindowTest {
protected:
    // Called for its effect alone: the shared session has to exist before a page is built, because
    // a page looks up the client secret without being asked.
    MeetingsPageTest() { SecretServiceSession::shared(); }

    // Replaces both the calendar and the page, so a reference from an earlier call is no longer
    // valid. The stored defaults stay, which lets a test set a value first and then build a page
    // that starts from it.
    MeetingsPage& make(Status status = Status::notDetermined, bool withService = true)
    {
        calendar = std::make_unique<MeetingCalendar>(defaults);
        // The sign-in task counts and finishes without reporting a result, so the tests set the
        // signing-in and signed-in states themselves. A QCoro task starts when it is called, so
        // signIns rises even if nobody awaits it.
        if (withService)
            calendar->setService({[this]() -> QCoro::Task<> {
                                      ++signIns;
                                      co_return;
                                  },
                                  [this] { ++signOuts; }, [this] { ++refreshes; }, {}});
        // The access status is a fixed answer, so the result does not depend on what the machine
        // allows.
        shown = std::make_unique<MeetingsPage>(*calendar, MeetingCenter::shared(),
                                               CalendarAccess{[status] { return status; }});
        shown->resize(700, 1200);
        shown->show();
        settle();
        return *shown;
    }
    // Goes through key events, so the page sees the edits a user would make. Selecting everything
    // before Backspace removes the previous case's text; for an empty `text` that deletion is the
    // whole edit.
    void typeClientID(const QString& text)
    {
        SheetTextField& field = shown->clientIDField();
        field.setFocus();
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, text);
        settle();
    }

    std::unique_ptr<MeetingCalendar> calendar;
    std::unique_ptr<MeetingsPage> shown;
    int signIns = 0;
    int signOuts = 0;
    int refreshes = 0;
};

TEST_F(MeetingsPageTest, SignInIsOfferedOnlyForAClientIDOfGooglesForm)
{
    MeetingsPage& page = make();
    // The ID needs digits, a hyphen, lower-case characters and the exact domain at the end.
    // Surrounding spaces do not disable the button, but they stay in the stored text, so trimming
    // belongs to the check and not to the saving.
    const struct {
        QString typed;
        bool enabled;
    } cases[] = {
        {u""_s, false},
        {u"123-abc9.apps.googleusercontent.com"_s, true},
        {u"  123-abc9.apps.googleusercontent.com "_s, true},
        {u"123-ABC9.apps.googleusercontent.com"_s, false},
        {u"123-abc9.apps.googleusercontent.com.evil"_s, false},
        {u"abc-abc9.apps.googleusercontent.com"_s, false},
    };
    for (const auto& each : cases) {
        typeClientID(each.typed);
        // The fallback lets the empty case pass whether the key is missing or holds an empty text.
        EXPECT_EQ(defaults.text(u"googleClientID"_s).value_or(QString()), each.typed) << "stored as typed";
        EXPECT_EQ(page.signInButton().isEnabled(), each.enabled) << qPrintable(each.typed);
    }
    typeClientID(u"42-x.apps.googleusercontent.com"_s);
    click(page.signInButton());
    EXPECT_EQ(signIns, 1);
}

TEST_F(MeetingsPageTest, TheAccountRowFollowsTheSignIn)
{
    // A valid ID is stored first, so that the disabled button further down is due to the running
    // sign-in and not to a missing ID.
    defaults.set(u"googleClientID"_s, u"1-a.apps.googleusercontent.com"_s);
    MeetingsPage& page = make();
    EXPECT_EQ(page.accountRow().title().text(), u"Not signed in"_s);
    EXPECT_TRUE(page.accountRow().title().isVisibleTo(&page));
    calendar->setSigningIn(true);
    EXPECT_EQ(page.signInButton().text(), u"Signing In…"_s);
    EXPECT_FALSE(page.signInButton().isEnabled());
    calendar->setSigningIn(false);
    // Without an account name the row falls back to "Signed in"; once a name is known, it takes
    // that place.
    calendar->setSignedIn(true, std::nullopt);
    EXPECT_EQ(page.accountRow().title().text(), u"Signed in"_s);
    EXPECT_TRUE(page.signOutButton().isVisibleTo(&page));
    calendar->setSignedIn(true, u"me@example.com"_s);
    calendar->setLastError(u"Sign-in failed."_s);
    EXPECT_EQ(page.accountRow().title().text(), u"me@example.com"_s);
    EXPECT_TRUE(page.errorLine().isVisibleTo(&page));
    // The service's sign-out does nothing but count, so the cleared account and error must come
    // from the calendar and the page themselves.
    click(page.signOutButton());
    EXPECT_EQ(signOuts, 1);
    EXPECT_EQ(page.accountRow().title().text(), u"Not signed in"_s);
    EXPECT_FALSE(page.errorLine().isVisibleTo(&page));
}

TEST_F(MeetingsPageTest, WithoutASignInServiceThePageSaysSo)
{
    // With a valid ID stored, the missing service is what is left to disable the button.
    defaults.set(u"googleClientID"_s, u"1-a.apps.googleusercontent.com"_s);
    MeetingsPage& page = make(Status::notDetermined, false);
    EXPECT_FALSE(page.signInButton().isEnabled());
    EXPECT_EQ(page.accountRow().note().text(), u"Google sign-in is not available in this build."_s);
}

TEST_F(MeetingsPageTest, TheReminderReadsItsStoredValueAndLabels)
{
    // A missing value and one that is no number both fall back to 1 minute, while -1 and 0 have
    // labels of their own.
    const struct {
        std::optional<QVariant> stored;
        QString shown;
    } cases[] = {
        {std::nullopt, u"1 min before"_s},
        {-1, u"Never"_s},
        {0, u"At start"_s},
        {u"soon"_s, u"1 min before"_s},
        {10, u"10 min before"_s},
    };
    for (const auto& each : cases) {
        // The store outlives each make(), so a case without a value has to remove the key instead
        // of skipping the step.
        if (each.stored)
            defaults.set(u"meetingRemindMinutes"_s, *each.stored);
        else
            defaults.remove(u"meetingRemindMinutes"_s);
        EXPECT_EQ(make().reminderPicker().shownTitle(), each.shown);
    }
    // `shown` is the page of the last case, which stood at 10 minutes. The choice is stored as the
    // number 5, not as its label.
    choose(shown->reminderPicker(), u"5 min before"_s);
    EXPECT_EQ(defaults.storedInteger(u"meetingRemindMinutes"_s), 5);
}

TEST_F(MeetingsPageTest, TheCalendarRowFollowsTheAccess)
{
    // Denied and restricted read the same to the user, and the button is there just while the
    // question is still open.
    const struct {
        Status status;
        QString title;
        bool button;
    } cases[] = {
        {Status::notDetermined, u"Not asked yet"_s, true},
        {Status::denied, u"Access denied"_s, false},
        {Status::restricted, u"Access denied"_s, false},
        {Status::fullAccess, u"Access allowed"_s, false},
    };
    for (const auto& each : cases) {
        MeetingsPage& page = make(each.status);
        EXPECT_EQ(page.calendarRow().title().text(), each.title);
        EXPECT_EQ(page.useCalendarButton().isVisibleTo(&page), each.button);
    }
    // The loop ended on full access, where the button is hidden, so the click needs a fresh page.
    // It must also make the calendar the meeting source.
    MeetingsPage& page = make(Status::notDetermined);
    click(page.useCalendarButton());
    EXPECT_EQ(calendar->source(), MeetingSource::calendar);
}

TEST_F(MeetingsPageTest, ChoosingTheSourceStoresItAndTheSameOneStartsNothing)
{
    defaults.set(u"meetingSource"_s, u"google"_s);
    MeetingsPage& page = make();
    calendar->setLastError(u"old"_s);
    // Segment 1 is Google, the source already in use. Choosing it again must neither refresh nor
    // clear the old error; segment 2 is a real change and does both.
    click(page.sourcePicker(), 1);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(calendar->lastError(), u"old"_s);
    click(page.sourcePicker(), 2);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(defaults.text(u"meetingSource"_s), u"calendar"_s);
    EXPECT_EQ(calendar->lastError(), std::nullopt);
    // A new calendar reads the store afresh, and a source it does not know counts as off.
    defaults.set(u"meetingSource"_s, u"bogus"_s);
    EXPECT_EQ(MeetingCalendar(defaults).source(), MeetingSource::off);
}

// The page over the real sign-in: the browser stand-in, the listener on
// 127.0.0.1, fake Google endpoints and the test's keyring.
class MeetingsPageSignInTest : public MeetingsPageTest {
protected:
    // The order matters: hosts and client ID go into the defaults before the calendar and session
    // are built, and the session has started before the page is shown. A skip or a failed
    // assertion here keeps the test body from running.
    void SetUp() override
    {
        if (!SecretServiceSession::shared().isRunning())
            GTEST_SKIP() << SecretServiceSession::shared().problem().toStdString();
        // One local server plays both hosts, so the requests for tokens and for revoking arrive
        // where the tests can read them.
        defaults.set(QString(GoogleAuth::kAuthHostKey), server.base().toString());
        defaults.set(QString(GoogleAuth::kTokenHostKey), server.base().toString());
        defaults.set(u"googleClientID"_s, u"123-abc9.apps.googleusercontent.com"_s);
        // The keyring is shared between tests, so a session or client secret from an earlier one
        // has to go first.
        runTask(GoogleSessionStore::clear(legacy));
        ASSERT_TRUE(runTask(GoogleSessionStore::setClientSecret(QString())));
        calendar = std::make_unique<MeetingCalendar>(defaults);
        session = std::make_unique<GoogleSession>(*calendar, defaults, Clock::system(), legacy);
        session->setPresentSignIn(
            [this](const GoogleSession::AuthorizationFor& page) { return presenter.present(page); },
            [this] { presenter.cancel(); });
        runTask(session->start());
        page = std::make_unique<MeetingsPage>(*calendar, MeetingCenter::shared(), CalendarAccess::standard());
        page->resize(700, 1200);
        page->show();
        // The page's first keyring lookup must be over before a test types a secret or expects an
        // empty field, or the late answer could change the field under it.
        ASSERT_TRUE(spinUntil([&] { return !page->clientSecretField().isBusy(); }));
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a skip in SetUp, so the keyring has to be checked
        // again before it is used.
        if (SecretServiceSession::shared().isRunning()) {
            runTask(GoogleSessionStore::clear(legacy));
            runTask(GoogleSessionStore::setClientSecret(QString()));
        }
    }

    // Members are destroyed in reverse order: the page goes first, then the session, and after it
    // the presenter that the session's callbacks use. The calendar belongs to the base fixture and
    // outlasts them both.
    LoopbackHttpServer server;
    GoogleSignInBrowser browser;
    GoogleSignInPresenter presenter{browser.launcher()};
    QString legacy = temp / u".google-session"_s;
    std::unique_ptr<GoogleSession> session;
    std::unique_ptr<MeetingsPage> page;
};

TEST_F(MeetingsPageSignInTest, SignInAndSignOutGoThroughGooglesSignIn)
{
    // The slashes in the refresh token are there on purpose: they show further down that the
    // revoke request encodes them.
    server.answer("/token", LoopbackHttpServer::Answer::json(R"({"access_token":"a","refresh_token":"1//kept"})"));
    server.answer("/revoke", LoopbackHttpServer::Answer::json("{}"));
    EXPECT_TRUE(page->accountRow().note().text().startsWith(u"Read-only access"_s));
    click(page->signInButton());
    // Waits for both flags, since being signed in does not by itself say that the sign-in has
    // finished. On a timeout the calendar's last error is printed.
    ASSERT_TRUE(spinUntil([&] { return calendar->isSignedIn() && !calendar->isSigningIn(); }))
        << qPrintable(calendar->lastError().value_or(QString()));
    EXPECT_EQ(page->accountRow().title().text(), u"Signed in"_s);
    EXPECT_TRUE(page->signOutButton().isVisibleTo(page.get()));
    EXPECT_FALSE(page->errorLine().isVisibleTo(page.get()));
    EXPECT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(runTask(GoogleSessionStore::load(legacy)), (SavedGoogleSession{u"1//kept"_s, std::nullopt}));

    click(page->signOutButton());
    // The row changes with the click, while the revoke request and the removal from the keyring
    // finish later and need a wait.
    EXPECT_EQ(page->accountRow().title().text(), u"Not signed in"_s);
    ASSERT_TRUE(spinUntil([&] { return server.requests("/revoke").size() == 1; }));
    // In the form body each slash becomes %2F, so "1//kept" arrives as "1%2F%2Fkept".
    EXPECT_EQ(server.requests("/revoke")[0].body, "token=1%2F%2Fkept");
    EXPECT_TRUE(spinUntil([&] { return !runTask(GoogleSessionStore::load(legacy)).has_value(); }));
}

TEST_F(MeetingsPageSignInTest, CancelEndsASignInThatWaitsForTheBrowserAndSaysNothing)
{
    browser.signsIn = false;
    calendar->setLastError(u"earlier"_s);
    EXPECT_FALSE(page->cancelSignInButton().isVisibleTo(page.get()));
    click(page->signInButton());
    ASSERT_TRUE(calendar->isSigningIn());
    EXPECT_EQ(page->signInButton().text(), u"Signing In…"_s);
    EXPECT_TRUE(page->cancelSignInButton().isVisibleTo(page.get()));
    click(page->cancelSignInButton());
    ASSERT_TRUE(spinUntil([&] { return !calendar->isSigningIn(); }));
    EXPECT_FALSE(page->cancelSignInButton().isVisibleTo(page.get()));
    EXPECT_TRUE(page->signInButton().isEnabled());
    // The error from before is still there: cancelling is the user's own act and is not reported
    // as a failure. The code exchange was not reached either.
    EXPECT_EQ(calendar->lastError(), u"earlier"_s);
    EXPECT_FALSE(calendar->isSignedIn());
    EXPECT_TRUE(server.requests("/token").isEmpty());
}

TEST_F(MeetingsPageSignInTest, AClientSecretIsSavedInTheKeyringSentWithTheExchangeAndRemoved)
{
    ClientSecretField& secret = page->clientSecretField();
    EXPECT_FALSE(secret.isSaved());
    EXPECT_FALSE(secret.saveButton().isEnabled()) << "nothing typed";
    secret.field().setFocus();
    // Typed with a space at both ends; the keyring must hold it without them.
    QTest::keyClicks(&secret.field(), u" GOCSPX-typed "_s);
    settle();
    EXPECT_EQ(secret.field().echoMode(), QLineEdit::Password);
    click(secret.saveButton());
    // Saving runs as a task, so the test waits for the saved state and for the field to be idle
    // before it looks at the row.
    ASSERT_TRUE(spinUntil([&] { return secret.isSaved() && !secret.isBusy(); }));
    EXPECT_TRUE(secret.field().text().isEmpty());
    EXPECT_FALSE(secret.field().isVisibleTo(page.get()));
    EXPECT_TRUE(secret.removeButton().isVisibleTo(page.get()));
    EXPECT_EQ(runTask(GoogleSessionStore::clientSecret()), u"GOCSPX-typed"_s);
    // Pending settings are written out first. Otherwise a secret that had slipped into them could
    // still be in memory, and the search through the files would miss it.
    defaults.flush();
    EXPECT_EQ(filesHolding("GOCSPX-typed"), QStringList());

    // A second page knows nothing of what was typed into the first, so it can learn of the secret
    // just by looking it up.
    MeetingsPage again(*calendar, MeetingCenter::shared(), CalendarAccess::standard());
    EXPECT_TRUE(spinUntil([&] { return again.clientSecretField().isSaved(); })) << "read back from the keyring";

    server.answer("/token", LoopbackHttpServer::Answer::json(R"({"access_token":"a","refresh_token":"r"})"));
    click(page->signInButton());
    ASSERT_TRUE(spinUntil([&] { return calendar->isSignedIn(); }));
    ASSERT_EQ(server.requests("/token").size(), 1);
    // The "&" on both sides pins the whole value, so a longer or untrimmed secret would not match.
    EXPECT_TRUE(server.requests("/token")[0].body.contains("&client_secret=GOCSPX-typed&"));

    click(secret.removeButton());
    ASSERT_TRUE(spinUntil([&] { return !secret.isSaved() && !secret.isBusy(); }));
    EXPECT_TRUE(secret.field().isVisibleTo(page.get()));
    EXPECT_EQ(runTask(GoogleSessionStore::clientSecret()), std::nullopt);
}

} // namespace
} // namespace tarnwick::test
