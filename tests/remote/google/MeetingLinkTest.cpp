/*
 * Checks how a meeting link is found in event text and how it becomes the address that is opened.
 * Text first has its redirect wrappers replaced by their targets, then the earliest address of a
 * known service is taken. An event's fields are tried in a fixed order, and the chosen link turns
 * into an application's own scheme only where that application is present. Most tests are tables
 * whose first column names the case in a failure. The last fixture asks a desktop set up in a
 * temporary home which schemes have an application.
 */
#include "remote/google/MeetingLink.h"

#include "platform/desktop/SchemeApps.h"

#include "support/RunTask.h"
#include "support/ScopedEnvironment.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// Compares in the fully encoded form, so differences in percent encoding show up instead of being
// hidden by QUrl's readable form. No link gives nullopt.
std::optional<QString> detectedText(const QString& text)
{
    const std::optional<MeetingLink> link = MeetingLink::detect(text);
    return link ? std::optional(link->url.toString(QUrl::FullyEncoded)) : std::nullopt;
}

// The position in the text decides, not the order of the service table. Surrounding characters
// such as ")." or "**" or "!" are not part of the address. Hosts match whole or as a subdomain
// behind a dot: us02web.zoom.us counts as Zoom, evilzoom.us does not.
TEST(MeetingLink, TheEarliestLinkOfAKnownServiceIsFoundInAnyEventText)
{
    using S = MeetingService;
    // Where a redirect is unwrapped, its target is decoded once. In the Safe Links case %253a
    // becomes %3a, which the encoded URL then shows as %3A. A target that can't be decoded leaves
    // the wrapper in place, and the wrapper's host belongs to no service, so nothing is found.
    const struct {
        const char* name;
        QString text;
        std::optional<MeetingService> service;
        std::optional<QString> url;
    } cases[] = {
        {"Zoom before Meet by position although Meet comes first in the table",
         u"Dial in at https://us02web.zoom.us/j/123456789?pwd=abc or https://meet.google.com/abc-defg-hij"_s, S::zoom,
         u"https://us02web.zoom.us/j/123456789?pwd=abc"_s},
        {"Teams in brackets at the end of a sentence",
         u"Join here (https://teams.microsoft.com/l/meetup-join/19%3ameeting_N2Q@thread.v2/0?context=%7b%7d)."_s,
         S::teams, u"https://teams.microsoft.com/l/meetup-join/19%3Ameeting_N2Q@thread.v2/0?context=%7B%7D"_s},
        {"bold Markdown", u"**https://meet.google.com/abc-defg-hij**"_s, S::meet,
         u"https://meet.google.com/abc-defg-hij"_s},
        {"Google redirect to Zoom, its own parameters dropped",
         u"<https://www.google.com/url?q=https%3A%2F%2Fzoom.us%2Fj%2F987654321%3Fpwd%3Dx&sa=D&source=calendar&usg=AOv>"_s,
         S::zoom, u"https://zoom.us/j/987654321?pwd=x"_s},
        {"Safe Links to Teams",
         u"https://eur01.safelinks.protection.outlook.com/?url=https%3A%2F%2Fteams.microsoft.com%2Fl%2Fmeetup-join%2F19%253a"
         "m%2F0&data=05%7C01&reserved=0"_s,
         S::teams, u"https://teams.microsoft.com/l/meetup-join/19%3Am/0"_s},
        {"upper-case scheme and host", u"HTTPS://MEET.GOOGLE.COM/abc-defg-hij"_s, S::meet,
         u"https://meet.google.com/abc-defg-hij"_s},
        {"a stray percent sign is encoded", u"https://zoom.us/j/111?pwd=a%zz"_s, S::zoom,
         u"https://zoom.us/j/111?pwd=a%25zz"_s},
        {"Webex under a site's own host", u"https://acme.webex.com/acme/j.php?MTID=m1"_s, S::webex,
         u"https://acme.webex.com/acme/j.php?MTID=m1"_s},
        {"Jitsi room", u"Room: https://meet.jit.si/TeamSync!"_s, S::jitsi, u"https://meet.jit.si/TeamSync"_s},
        {"Discord invite on its short host", u"discord: https://discord.gg/abc123"_s, S::discord,
         u"https://discord.gg/abc123"_s},
        {"RingCentral", u"https://v.ringcentral.com/join/123"_s, S::ringcentral, u"https://v.ringcentral.com/join/123"_s},
        {"a meeting path on another host", u"https://example.com/j/123456789"_s, std::nullopt, std::nullopt},
        {"the service's host inside another host", u"https://meet.google.com.example.net/abc-defg-hij"_s, std::nullopt,
         std::nullopt},
        {"a host that only ends like the service's", u"https://evilzoom.us/j/1"_s, std::nullopt, std::nullopt},
        {"a user name before the host", u"https://zoom.us@example.net/j/1"_s, std::nullopt, std::nullopt},
        {"the Zoom application's scheme is not an address to follow", u"zoommtg://zoom.us/join?confno=1"_s,
         std::nullopt, std::nullopt},
        {"a redirect whose target does not decode stays wrapped",
         u"https://www.google.com/url?q=https%3A%2F%2Fzoom.us%2Fj%2F1%ZZ&sa=D"_s, std::nullopt, std::nullopt},
        {"no link at all", u"Lunch at noon."_s, std::nullopt, std::nullopt},
    };
    for (const auto& each : cases) {
        const std::optional<MeetingLink> link = MeetingLink::detect(each.text);
        // A link can exist without a service, and then this line would see nullopt just as it does
        // with no link. The comparison of the address below tells the two apart.
        EXPECT_EQ(link ? link->service : std::nullopt, each.service) << each.name;
        EXPECT_EQ(detectedText(each.text), each.url) << each.name << ": " << detectedText(each.text).value_or(u"none"_s).toStdString();
    }
}

// Each replacement shortens the text, which would shift the positions of wrappers behind it. Going
// from the last to the first leaves the positions still to be used correct, as the text with two
// wrappers shows.
TEST(MeetingLink, RedirectWrappersAreReplacedFromTheLastSoEarlierPositionsHold)
{
    // The target is found wherever q stands among the parameters: first in one wrapper, third in
    // the other. It is put in as decoded text, so %C3%A9 becomes é and is not encoded again.
    EXPECT_EQ(MeetingLink::unwrapRedirects(
                  u"a https://www.google.com/url?q=https%3A%2F%2Fx.example%2F1&sa=D b "
                  "https://www.google.com/url?sa=D&source=x&q=https%3A%2F%2Fy.example%2F%C3%A9&usg=Z c"_s),
              u"a https://x.example/1 b https://y.example/é c"_s);
    // A failed decoding leaves the whole wrapper as it was, its other parameters included, rather
    // than a half-decoded address.
    EXPECT_EQ(MeetingLink::unwrapRedirects(u"https://www.google.com/url?q=%FF%FE&sa=D"_s),
              u"https://www.google.com/url?q=%FF%FE&sa=D"_s)
        << "bytes that are no UTF-8 do not decode";
    EXPECT_EQ(MeetingLink::unwrapRedirects(u"https://example.com/url?q=https%3A%2F%2Fx.example"_s),
              u"https://example.com/url?q=https%3A%2F%2Fx.example"_s)
        << "only Google's own redirect";
}

// A video address settles the matter alone, even when it gives no link: the file address yields
// nothing although the notes hold a Meet link. The other three fields are searched in turn, and
// one that holds no known service passes on to the next.
TEST(MeetingLink, AnEventsLinkIsItsVideoAddressElseTheFirstFoundInItsAddressLocationAndNotes)
{
    using S = MeetingService;
    // The target and the visible text name different services on purpose. The anchor's target
    // comes before its text once the markup is turned into plain text, so the earliest link is the
    // Zoom one.
    const QString zoomAnchor =
        uR"(<p>Join <a href="https://zoom.us/j/111" target="_blank">https://meet.google.com/abc-defg-hij</a></p>)"_s;
    const struct {
        const char* name;
        std::optional<QUrl> video;
        std::optional<QUrl> url;
        std::optional<QString> location;
        std::optional<QString> notes;
        // Here nullopt means no link at all, while a MeetingLink with nullopt as its service is an
        // address that can be opened but belongs to no known service.
        std::optional<MeetingLink> link;
    } cases[] = {
        {"a video address of no known service is the link, without a service",
         QUrl(u"https://video.example.org/room/7"_s), std::nullopt, u"https://meet.google.com/abc-defg-hij"_s,
         std::nullopt, MeetingLink{std::nullopt, QUrl(u"https://video.example.org/room/7"_s)}},
        {"a video address shows its service", QUrl(u"https://meet.google.com/abc-defg-hij"_s), std::nullopt,
         std::nullopt, std::nullopt, MeetingLink{S::meet, QUrl(u"https://meet.google.com/abc-defg-hij"_s)}},
        {"a video address that is a file gives no link", QUrl(u"file:///home/ann/run.desktop"_s), std::nullopt,
         std::nullopt, u"https://meet.google.com/abc-defg-hij"_s, std::nullopt},
        {"a video address on a share gives no link", QUrl(u"smb://server/share"_s), std::nullopt, std::nullopt,
         std::nullopt, std::nullopt},
        {"the anchor's target wins over its visible text", std::nullopt, std::nullopt, std::nullopt, zoomAnchor,
         MeetingLink{S::zoom, QUrl(u"https://zoom.us/j/111"_s)}},
        {"the location before the notes", std::nullopt, std::nullopt, u"https://meet.google.com/abc-defg-hij"_s,
         zoomAnchor, MeetingLink{S::meet, QUrl(u"https://meet.google.com/abc-defg-hij"_s)}},
        {"the event's address before the location", std::nullopt, QUrl(u"https://teams.live.com/meet/9381"_s),
         u"https://meet.google.com/abc-defg-hij"_s, std::nullopt,
         MeetingLink{S::teams, QUrl(u"https://teams.live.com/meet/9381"_s)}},
        {"an empty location finds nothing", std::nullopt, std::nullopt, QString(), u"see https://whereby.com/ann"_s,
         MeetingLink{S::whereby, QUrl(u"https://whereby.com/ann"_s)}},
        {"nothing anywhere", std::nullopt, QUrl(u"https://example.com/event/1"_s), u"Room 4"_s, u"Agenda"_s,
         std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(MeetingLink::choose(each.video, each.url, each.location, each.notes), each.link) << each.name;
}

// For Zoom the digits after /j/ become confno, the host becomes plain zoom.us and the pwd items
// are kept in their order; uname is dropped. For Teams the scheme changes and the rest stays.
// Whatever does not fit keeps its web address.
TEST(MeetingLink, TheJoinAddressIsTheApplicationsOwnOnlyForTeamsAndZoomLinksItTakes)
{
    using S = MeetingService;
    // These stand in for the desktop's answer. The first two accept one scheme each, so a case
    // passes only if the link asks for the right scheme; Zoom given the Teams predicate stays on
    // the web.
    const auto teams = [](const QString& scheme) { return scheme == u"msteams"_s; };
    const auto zoom = [](const QString& scheme) { return scheme == u"zoommtg"_s; };
    const auto none = [](const QString&) { return false; };
    // Accepting each scheme shows that the Teams link over http and the other services keep their
    // address because of the link itself, not for want of an application.
    const auto all = [](const QString&) { return true; };
    const struct {
        const char* name;
        MeetingLink link;
        std::function<bool(const QString&)> hasApp;
        QString join;
    } cases[] = {
        {"Zoom meeting number with its passwords, other items dropped",
         {S::zoom, QUrl(u"https://us02web.zoom.us/j/123456789?pwd=XyZ.1&uname=Ann&pwd=two"_s)}, zoom,
         u"zoommtg://zoom.us/join?action=join&confno=123456789&pwd=XyZ.1&pwd=two"_s},
        {"Zoom personal room", {S::zoom, QUrl(u"https://zoom.us/my/ann"_s)}, zoom, u"https://zoom.us/my/ann"_s},
        {"Zoom number that is not all digits", {S::zoom, QUrl(u"https://zoom.us/j/12a4"_s)}, zoom,
         u"https://zoom.us/j/12a4"_s},
        {"Zoom without its application", {S::zoom, QUrl(u"https://zoom.us/j/123"_s)}, teams, u"https://zoom.us/j/123"_s},
        {"Teams https", {S::teams, QUrl(u"https://teams.microsoft.com/l/meetup-join/19%3am/0?context=%7b%7d"_s)}, teams,
         u"msteams://teams.microsoft.com/l/meetup-join/19%3Am/0?context=%7B%7D"_s},
        {"Teams http", {S::teams, QUrl(u"http://teams.microsoft.com/l/meetup-join/x"_s)}, all,
         u"http://teams.microsoft.com/l/meetup-join/x"_s},
        {"Teams without its application", {S::teams, QUrl(u"https://teams.microsoft.com/meet/1"_s)}, none,
         u"https://teams.microsoft.com/meet/1"_s},
        {"another service", {S::meet, QUrl(u"https://meet.google.com/abc-defg-hij"_s)}, all,
         u"https://meet.google.com/abc-defg-hij"_s},
        {"no service", {std::nullopt, QUrl(u"https://video.example.org/r/1"_s)}, all, u"https://video.example.org/r/1"_s},
    };
    for (const auto& each : cases)
        EXPECT_EQ(each.link.joinURL(each.hasApp).toString(QUrl::FullyEncoded), each.join)
            << each.name << ": " << each.link.joinURL(each.hasApp).toString(QUrl::FullyEncoded).toStdString();
}

// A desktop whose default for Zoom's scheme is a desktop entry of the
// temporary home, as the desktop's "open with" settings name it.
class MeetingLinkApps : public TempHomeTest {
protected:
    void SetUp() override
    {
        // The desktop's name can bring in a further mimeapps.list of its own. Without these
        // variables, the two files written below decide, whatever desktop the tests run on.
        environment.unset("XDG_CURRENT_DESKTOP");
        environment.unset("DESKTOP_SESSION");
        // Exec names a program that exists and does nothing, so the entry is usable as an
        // application. %u is where an address would be passed.
        home.folder().file(u".local/share/applications/fake-zoom.desktop"_s,
                           "[Desktop Entry]\nType=Application\nName=Zoom\nExec=/bin/true %u\n"
                           "MimeType=x-scheme-handler/zoommtg;\n");
        // The entry named for msteams is not written anywhere, which gives the case of a default
        // that points to a missing application.
        home.folder().file(u".config/mimeapps.list"_s, "[Default Applications]\nx-scheme-handler/zoommtg=fake-zoom.desktop\n"
                                                       "x-scheme-handler/msteams=missing-teams.desktop\n");
    }

    ScopedEnvironment environment;
};

TEST_F(MeetingLinkApps, TheDesktopIsAskedOncePerSchemeAndASchemeThatMakesNoAddressHasNoApplication)
{
    // Guards the rest of the test: if the variable did not point into the temporary home, the
    // lookups would read the settings of whoever runs it.
    ASSERT_EQ(qEnvironmentVariable("XDG_CONFIG_HOME"), home.path() + u"/.config"_s);
    SchemeApps apps;
    EXPECT_TRUE(runTask(apps.hasApp(u"zoommtg"_s)));
    EXPECT_FALSE(runTask(apps.hasApp(u"msteams"_s))) << "the named entry is in no data folder";
    // A scheme is made of letters, digits, plus, minus and dot. The space here and the slashes
    // below can't form an address, so they are turned down before the desktop is asked, and
    // known() has no answer stored for them.
    EXPECT_FALSE(runTask(apps.hasApp(u"not a scheme"_s)));
    EXPECT_FALSE(runTask(apps.hasApp(u"zoommtg/../x"_s)));
    EXPECT_EQ(apps.known(u"not a scheme"_s), std::nullopt) << "nothing was asked";

    // With the entry gone, a new lookup would say no. The yes below can therefore only come from
    // the first answer, and the Zoom link after it still relies on that answer.
    ASSERT_TRUE(QFile::remove(home.path() + u"/.local/share/applications/fake-zoom.desktop"_s));
    EXPECT_TRUE(runTask(apps.hasApp(u"zoommtg"_s))) << "the answer is kept";

    const MeetingLink zoom{MeetingService::zoom, QUrl(u"https://zoom.us/j/42?pwd=p"_s)};
    EXPECT_EQ(runTask(MeetingLink::joinURL(zoom, apps)), QUrl(u"zoommtg://zoom.us/join?action=join&confno=42&pwd=p"_s));
    const MeetingLink teams{MeetingService::teams, QUrl(u"https://teams.microsoft.com/meet/1"_s)};
    // No application takes msteams here, so the task gives back the link's own address unchanged.
    EXPECT_EQ(runTask(MeetingLink::joinURL(teams, apps)), teams.url);
}

} // namespace
} // namespace tarnwick::test
