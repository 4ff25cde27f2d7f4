#include "remote/google/GoogleSignInPresenter.h"

#include "support/EventLoop.h"
#include "support/GoogleSignInBrowser.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunTask.h"

#include <QGuiApplication>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using GoogleAuth::Failure;
using Kind = GoogleAuth::Failure::Kind;

// Google's authorization page on 127.0.0.1, and its address naming the
// redirect URI, as the sign-in builds it.
class SignInPresenter : public testing::Test {
protected:
    SignInPresenter() { google.answer("/o/oauth2/v2/auth", LoopbackHttpServer::Answer::json("{}")); }

    LoopbackHttpServer google;
    // Kept as a member so that it outlives the tasks started with it, which hold it only by
    // reference.
    const GoogleSignInPresenter::AuthorizationFor kPageFor = [this](const QUrl& redirect) {
        QUrl page = Http::appendingPath(google.base(), u"o/oauth2/v2/auth"_s);
        // The redirect URI is percent-encoded as a whole, so its colons and slashes stay part of
        // one query value.
        page.setQuery(u"state=the-state&redirect_uri="_s
                      + QString::fromLatin1(QUrl::toPercentEncoding(redirect.toString())));
        return page;
    };
};

// How a presentation ended: the callback, or the failure's kind and text.
struct Ending {
    std::optional<QUrl> callback;
    std::optional<Kind> kind;
    QString message;
    // Counts how often the coroutine ran to its end. It should stop at 1; a caller resumed twice
    // would push it further.
    int endings = 0;
};

// `page` must outlive the task.
QCoro::Task<> presentInto(GoogleSignInPresenter& presenter, const GoogleSignInPresenter::AuthorizationFor& page,
                          Ending& ending)
{
    // Turns a failure into fields, so that a test may leave the task running and look at the
    // result later.
    try {
        ending.callback = co_await presenter.present(page);
    } catch (const Failure& failure) {
        ending.kind = failure.kind();
        ending.message = failure.message();
    }
    ++ending.endings;
}

// The table gives what the first resume() passes in and what must come out: an address wins over
// an error given with it, and neither of the two counts as a missing code. The two later calls
// bring another error and another address, and neither may change the result.
TEST_F(SignInPresenter, ResumeOnceTakesTheFirstEndAndAnAddressOverAnError)
{
    const Failure cancelled = Failure::of(Kind::cancelled);
    const QUrl url(u"http://127.0.0.1:1/?code=c"_s);
    const struct {
        std::optional<QUrl> callback;
        std::optional<Failure> error;
        std::optional<Kind> thrown;
    } cases[] = {
        {url, std::nullopt, std::nullopt},
        {url, cancelled, std::nullopt},
        {std::nullopt, cancelled, Kind::cancelled},
        {std::nullopt, std::nullopt, Kind::noCode},
    };
    for (const auto& each : cases) {
        ResumeOnce once;
        once.resume(each.callback, each.error);
        once.resume(std::nullopt, Failure::server(u"late"_s));
        once.resume(QUrl(u"http://127.0.0.1:1/?code=late"_s), std::nullopt);
        std::optional<Kind> thrown;
        QUrl got;
        try {
            // The result is asked for only after all resumes, so the first end has to be kept
            // until someone waits for it.
            got = runTask(once.result());
        } catch (const Failure& failure) {
            thrown = failure.kind();
        }
        EXPECT_EQ(thrown, each.thrown);
        EXPECT_EQ(got, each.thrown ? QUrl() : url);
    }
}

TEST_F(SignInPresenter, TheBrowsersCallbackIsReturnedWithItsQuery)
{
    GoogleSignInBrowser browser;
    GoogleSignInPresenter presenter(browser.launcher());
    EXPECT_TRUE(QGuiApplication::topLevelWindows().isEmpty()) << "no window needs to be open";
    const QUrl callback = runTask(presenter.present(kPageFor));
    ASSERT_EQ(browser.opened.size(), 1);
    const QUrl redirect(QUrlQuery(browser.opened[0]).queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded));
    EXPECT_EQ(redirect.host(), u"127.0.0.1"_s);
    EXPECT_EQ(redirect.path(), QString());
    // The redirect URI has an empty path, but an HTTP request always names at least a slash, so
    // the callback has one more character before its query.
    EXPECT_EQ(callback.toString(QUrl::RemoveQuery), redirect.toString() + u"/"_s);
    EXPECT_EQ(QUrlQuery(callback).queryItemValue(u"code"_s, QUrl::FullyDecoded), u"4/0-the-code"_s);
    EXPECT_EQ(QUrlQuery(callback).queryItemValue(u"state"_s), u"the-state"_s);
    EXPECT_EQ(browser.pageStatuses, QList<int>{200}) << "the page was loaded first";
    // The presentation can return before the browser has read its answer, so the closing page has
    // to be waited for.
    ASSERT_TRUE(spinUntil([&] { return browser.answers == 1; }));
    EXPECT_EQ(browser.lastStatus, 200);
    EXPECT_TRUE(browser.lastPage.contains("You can close this tab")) << browser.lastPage.constData();
    EXPECT_FALSE(presenter.isWaiting());
}

TEST_F(SignInPresenter, ABrowserThatCannotStartFailsOnceAndALateCallbackIsIgnored)
{
    GoogleSignInBrowser browser;
    browser.starts = false; // and yet it reaches the redirect
    GoogleSignInPresenter presenter(browser.launcher());
    Ending ending;
    // The failed start ends the presentation although the browser still calls the redirect
    // afterwards. That late call must meet a closed listener, and the pause below gives a second
    // ending time to show itself.
    runTask(presentInto(presenter, kPageFor, ending));
    EXPECT_EQ(ending.kind, Kind::server);
    EXPECT_EQ(ending.message, u"Couldn't open the Google sign-in window."_s);
    ASSERT_TRUE(spinUntil([&] { return browser.answers == 1; }));
    EXPECT_NE(browser.lastStatus, 200) << "the listener closed";
    runEventLoop(std::chrono::milliseconds(50));
    EXPECT_EQ(ending.endings, 1);
}

TEST_F(SignInPresenter, CancelAndTheWaitsEndEndTheSignInAsCancelled)
{
    GoogleSignInBrowser browser;
    browser.signsIn = false;
    GoogleSignInPresenter presenter(browser.launcher());
    Ending cancelled;
    // The task runs up to its wait as soon as it is called, so the presenter is waiting before the
    // event loop turns.
    auto running = presentInto(presenter, kPageFor, cancelled);
    EXPECT_TRUE(presenter.isWaiting());
    presenter.cancel();
    ASSERT_TRUE(spinUntil([&] { return cancelled.endings == 1; }));
    EXPECT_EQ(cancelled.kind, Kind::cancelled);
    EXPECT_EQ(cancelled.message, u"Sign-in was cancelled."_s);
    EXPECT_FALSE(presenter.isWaiting());

    // A limit of 20 milliseconds with a browser that never answers. Running out of time is
    // reported with the same kind as a cancellation by the user.
    GoogleSignInPresenter impatient(browser.launcher(), std::chrono::milliseconds(20));
    Ending waited;
    runTask(presentInto(impatient, kPageFor, waited));
    EXPECT_EQ(waited.kind, Kind::cancelled);
}

TEST_F(SignInPresenter, ANewSignInReplacesTheWaitingOneAndEachCallerEndsOnce)
{
    GoogleSignInBrowser browser;
    browser.signsIn = false;
    GoogleSignInPresenter presenter(browser.launcher());
    Ending first;
    Ending second;
    auto firstRun = presentInto(presenter, kPageFor, first);
    // Starting the second presentation cancels the first, which ends in the event loop, while the
    // second goes on waiting.
    auto secondRun = presentInto(presenter, kPageFor, second);
    ASSERT_TRUE(spinUntil([&] { return first.endings == 1; }));
    EXPECT_EQ(first.kind, Kind::cancelled);
    EXPECT_EQ(second.endings, 0);

    // The first listener is gone; the second one answers the browser.
    browser.visitRedirect(browser.opened[0]);
    ASSERT_TRUE(spinUntil([&] { return browser.answers == 1; }));
    EXPECT_NE(browser.lastStatus, 200);
    // Only the address of the second page still has a listener. Its callback must reach the second
    // caller and leave the first one's count at 1.
    browser.visitRedirect(browser.opened[1]);
    ASSERT_TRUE(spinUntil([&] { return second.endings == 1; }));
    EXPECT_TRUE(second.callback.has_value());
    runEventLoop(std::chrono::milliseconds(50));
    EXPECT_EQ(first.endings, 1);
    EXPECT_EQ(second.endings, 1);
}

} // namespace
} // namespace tarnwick::test
