/*
 * Checks the sentence shown for a failed yt-dlp run and the browsers offered for signing in.
 * failureMessage weighs the output lines, two flags and the chosen browser against an ordered set
 * of rules, while isLoginRequired and isKeyringFailure judge by the lines alone. The browser tests
 * look for desktop entries in data folders that the fixture points into a temporary folder, so the
 * browsers of the machine running them play no part.
 */
#include "media/download/DownloadFailure.h"
#include "media/download/SignInBrowser.h"

#include "platform/store/AppFolders.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {
namespace {

TEST(DownloadFailureTest, EachRunGetsTheSentenceOfTheFirstRuleThatFitsAndTheSignInWishWhenNoBrowserWasGiven)
{
    const QString ageGate = u"ERROR: [youtube] abc: Sign in to confirm your age. This video may be inappropriate for "
                            u"some users."_s;
    const QString noCookies = u"ERROR: could not find chrome cookies database in \"/home/u/.config/google-chrome\""_s;
    const QString noFormat = u"ERROR: [vimeo] 1: Requested format is not available. Use --list-formats"_s;
    // The ffmpeg flag says that the program is there: the missing format turns into the install
    // hint only when it is false, and otherwise the error line stands. The JavaScript flag adds
    // the deno hint to an error line and has no effect without one. When no rule fits, the error
    // line is shown, else the last line, and for no output at all a fixed sentence.
    const struct {
        QStringList lines;
        bool ffmpeg;
        bool javaScript;
        std::optional<QString> browser;
        QString sentence;
        bool loginRequired;
    } cases[] = {
        {{u"[youtube] abc: Downloading webpage"_s, noCookies}, true, false, u"chrome"_s,
         u"Couldn’t read the sign-in from Chrome: the desktop keyring (Secret Service) didn’t give access to its saved "
         u"sign-ins. Unlock the keyring and try again."_s,
         false},
        // Without a browser the cookie store's failure is no sign-in wish: the line itself.
        {{noCookies}, true, false, std::nullopt, noCookies, false},
        {{ageGate}, true, false, std::nullopt, u"The site asks to sign in to show this video."_s, true},
        {{ageGate}, true, false, u"brave"_s,
         u"The site still asks to sign in — check that you’re signed in to it in Brave."_s, true},
        // Only the error line is searched for a sign-in.
        {{u"WARNING: log in for better formats"_s, u"ERROR: disk full"_s}, true, false, std::nullopt,
         u"ERROR: disk full"_s, false},
        {{u"ERROR: [vimeo] 1: HTTP Error 401: Unauthorized"_s}, true, false, std::nullopt,
         u"The site asks to sign in to show this video."_s, true},
        {{noFormat}, false, false, std::nullopt,
         u"This site has no MP4 stream that can be saved without ffmpeg. In Terminal: sudo apt install ffmpeg"_s, false},
        {{noFormat}, true, false, std::nullopt, noFormat, false},
        {{u"WARNING: No supported JavaScript runtime could be found"_s, u"ERROR: [youtube] abc: n challenge failed"_s},
         true, true, std::nullopt,
         u"ERROR: [youtube] abc: n challenge failed — for YouTube yt-dlp needs deno. Put the deno program from deno.com "
         u"into “"_s + AppFolders::toolsPath() + u"”."_s,
         false},
        // The flag without an error line: later rules decide.
        {{u"WARNING: No supported JavaScript runtime could be found"_s, u"Killed"_s}, true, true, std::nullopt,
         u"Killed"_s, false},
        {{u"ERROR: [generic] x: Unable to extract title"_s}, true, false, std::nullopt,
         u"ERROR: [generic] x: Unable to extract title — the site may have changed; update yt-dlp."_s, false},
        {{u"ERROR: [generic] Unsupported URL: https://example.com"_s}, true, false, std::nullopt,
         u"yt-dlp doesn't know this site or kind of link."_s, false},
        {{ageGate}, true, false, u"safari"_s,
         u"The site still asks to sign in — check that you’re signed in to it in safari."_s, true},
        {{}, true, false, std::nullopt, u"yt-dlp failed"_s, false},
        {{u"error: lower case is no error line"_s, u"cleaning up"_s}, true, false, std::nullopt, u"cleaning up"_s,
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureMessage(c.lines, c.ffmpeg, c.javaScript, c.browser), c.sentence) << c.sentence.toStdString();
        // No browser is passed here, so the age gate counts as a sign-in wish with or without one;
        // only the sentence differs. A cookie store that cannot be read is not such a wish.
        EXPECT_EQ(isLoginRequired(c.lines), c.loginRequired) << c.sentence.toStdString();
    }
}

TEST(DownloadFailureTest, OnlyTheLastEightLinesTellACookieStoreFailure)
{
    // The warning and seven more lines make eight, so it is just within reach; the ninth line
    // pushes it out.
    QStringList lines{u"WARNING: failed to decrypt with the keyring"_s};
    for (int line = 0; line < 7; ++line)
        lines << u"[download] working"_s;
    EXPECT_TRUE(isKeyringFailure(lines));
    lines << u"[download] working"_s;
    EXPECT_FALSE(isKeyringFailure(lines));
}

class SignInBrowserTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        // Both variables are set, because the search covers the user's own data folder as well as
        // the shared ones.
        environment.set("XDG_DATA_HOME", QFile::encodeName(temp.folder(u"home"_s)));
        // The relative entry sits between two real folders on purpose: Brave's entry lies in opt,
        // behind it, and must still be found.
        environment.set("XDG_DATA_DIRS", QFile::encodeName(temp.folder(u"usr"_s) + u":relative:"_s
                                                           + temp.folder(u"opt"_s)));
    }

    static QStringList ids(const QList<SignInBrowser>& browsers)
    {
        QStringList found;
        for (const SignInBrowser& browser : browsers)
            found << browser.id;
        return found;
    }

    test::ScopedEnvironment environment;
};

TEST_F(SignInBrowserTest, TheInstalledBrowsersAreThoseWithADesktopEntryInADataFolderAskedAfreshEachTime)
{
    // Nothing has been written yet; a browser found here would have come from outside the
    // temporary folder.
    EXPECT_TRUE(SignInBrowser::installed().isEmpty());
    temp.file(u"usr/applications/firefox-esr.desktop"_s, "[Desktop Entry]\n");
    temp.file(u"opt/applications/brave-browser.desktop"_s, "[Desktop Entry]\n");
    temp.file(u"home/applications/google-chrome.desktop"_s, "[Desktop Entry]\n");
    temp.file(u"usr/applications/chromium.desktop"_s, "[Desktop Entry]\n");
    // A folder of the name is no entry.
    temp.folder(u"usr/applications/opera.desktop"_s);
    // The order is neither that of creation nor that of the folders: Firefox was written first and
    // comes last. The firefox-esr entry counts as plain firefox.
    EXPECT_EQ(ids(SignInBrowser::installed()), (QStringList{u"chrome"_s, u"chromium"_s, u"brave"_s, u"firefox"_s}));

    // Removing one entry between two calls shows that the first result was not kept.
    ASSERT_TRUE(QFile::remove(temp / u"opt/applications/brave-browser.desktop"_s));
    EXPECT_EQ(ids(SignInBrowser::installed()), (QStringList{u"chrome"_s, u"chromium"_s, u"firefox"_s}));
}

// An id without a title is returned unchanged, which is how the failure sentence above comes to
// say "in safari" in lower case.
TEST(SignInBrowserTitleTest, AKnownIdHasItsTitleAndAnUnknownOneIsItself)
{
    EXPECT_EQ(SignInBrowser::titleFor(u"edge"_s), u"Edge"_s);
    EXPECT_EQ(SignInBrowser::titleFor(u"chromium"_s), u"Chromium"_s);
    EXPECT_EQ(SignInBrowser::titleFor(u"Edge"_s), u"Edge"_s);
    EXPECT_EQ(SignInBrowser::titleFor(u"safari"_s), u"safari"_s);
}

} // namespace
} // namespace tarnwick::VideoDownload
