/*
 * Checks how a link is matched to a video site and how the names and button texts shown for it
 * come out. The first two tests are tables of plain calls that share no state: one reads the host
 * of a link, the other the site, and a bare domain without a scheme yields neither. The last two
 * install a PseudoBundle, which puts ⟦ ⟧ around a text that goes through localisation, so the
 * brackets tell a looked-up text from a fixed one.
 */
#include "media/download/VideoDownload.h"

#include "platform/text/PseudoBundle.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {
namespace {

TEST(VideoDownloadTest, TheHostOfAWebLinkIsLowerCasedAndOtherLinksHaveNone)
{
    const struct {
        QString link;
        std::optional<QString> host;
    } cases[] = {
        {u"  HTTPS://WWW.YouTube.com/watch?v=1  \n"_s, u"www.youtube.com"_s},
        {u"http://vimeo.com/42"_s, u"vimeo.com"_s},
        // No scheme: a bare domain and path has no host.
        {u"youtube.com/watch?v=1"_s, std::nullopt},
        {u"ftp://youtube.com/clip.mp4"_s, std::nullopt},
        {u"file:///home/u/clip.mp4"_s, std::nullopt},
        {u"just some words"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host(c.link), c.host) << c.link.toStdString();
}

TEST(VideoDownloadTest, ASiteIsFoundByItsDomainOrASubdomainOfIt)
{
    // "box.com" ends in the letters of "x.com", so a bare comparison of endings would take it for
    // X. The match needs the whole domain or a dot before it, as in "m.facebook.com".
    const struct {
        QString link;
        std::optional<Site> site;
    } cases[] = {
        {u" HTTPS://WWW.YOUTUBE.COM/watch?v=1 "_s, Site::youtube},
        {u"https://youtu.be/abc"_s, Site::youtube},
        {u"https://m.facebook.com/watch/?v=2"_s, Site::facebook},
        {u"https://fb.watch/x1"_s, Site::facebook},
        {u"https://www.instagram.com/reel/1/"_s, Site::instagram},
        {u"https://www.tiktok.com/@a/video/1"_s, Site::tiktok},
        {u"https://twitter.com/a/status/1"_s, Site::x},
        {u"https://x.com/a/status/1"_s, Site::x},
        {u"https://player.vimeo.com/video/1"_s, Site::vimeo},
        {u"https://dai.ly/x8"_s, Site::dailymotion},
        // A name that merely ends in the same letters is another site.
        {u"https://notyoutube.com/watch"_s, std::nullopt},
        {u"https://box.com/clip"_s, std::nullopt},
        {u"https://example.org/video"_s, std::nullopt},
        {u"youtube.com/watch"_s, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Site::detect(c.link), c.site) << c.link.toStdString();
}

TEST(VideoDownloadTest, FourTitlesGoThroughTheLocalisationHelper)
{
    PseudoBundle bundle;
    bundle.install();
    const struct {
        Site site;
        QString title;
    } cases[] = {
        {Site::youtube, u"YouTube"_s},        {Site::facebook, u"Facebook"_s},
        {Site::tiktok, u"TikTok"_s},          {Site::instagram, u"⟦Instagram⟧"_s},
        {Site::x, u"⟦X (Twitter)⟧"_s},        {Site::vimeo, u"⟦Vimeo⟧"_s},
        {Site::dailymotion, u"⟦Dailymotion⟧"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.site.title(), c.title);
}

TEST(VideoDownloadTest, AnInstallButtonNamesItsProgram)
{
    // Asked before the bundle is installed, so the plain English text comes back. Afterwards the
    // brackets enclose the program's name too.
    EXPECT_EQ(installButtonTitle(u"rclone"_s), u"Install rclone"_s);
    PseudoBundle bundle;
    bundle.install();
    EXPECT_EQ(installButtonTitle(u"ffmpeg"_s), u"⟦Install ffmpeg⟧"_s);
}

} // namespace
} // namespace tarnwick::VideoDownload
