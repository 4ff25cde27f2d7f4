/*
 * Explains a failed yt-dlp run by searching its output for known phrases. The error line,
 * lower-cased, decides most cases; cookie-store trouble is looked for in the last lines as a
 * whole, since it need not stand on an "ERROR" line. The order of the tests in failureMessage
 * matters, because one output can fit several of them.
 */
#include "media/download/DownloadFailure.h"

#include "media/download/InstallHints.h"
#include "media/download/SignInBrowser.h"
#include "platform/text/Localization.h"

#include <array>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {
namespace {

// Compared with lower-cased text, so a marker with a capital letter would never match.
constexpr std::array<QStringView, 10> kSignInMarkers{
    u"login required", u"log in", u"sign in", u"cookies", u"private video", u"this video is private",
    u"logged-in", u"account credentials", u"registered users", u"http error 401",
};

constexpr std::array<QStringView, 7> kCookieStoreMarkers{
    u"failed to decrypt", u"keyring", u"safe storage", u"cookies database",
    u"could not find", u"could not copy", u"secretstorage",
};

// The newest line that starts with "ERROR"; empty without one.
QString errorLine(const QStringList& lines)
{
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        if (line->startsWith(u"ERROR"))
            return *line;
    return {};
}

template <std::size_t N>
bool containsAny(const QString& lower, const std::array<QStringView, N>& markers)
{
    for (const QStringView marker : markers)
        if (lower.contains(marker))
            return true;
    return false;
}

} // namespace

bool isKeyringFailure(const QStringList& lines)
{
    // Of 20 lines this takes those from index 12 on; of 5, all, as the start is held at 0. The
    // line breaks in the joined text keep a marker from matching across two lines.
    return containsAny(lines.mid(std::max<qsizetype>(0, lines.size() - 8)).join(u'\n').toLower(),
                       kCookieStoreMarkers);
}

bool isLoginRequired(const QStringList& lines)
{
    // The two lists overlap: an error naming the "cookies database" also contains "cookies", so
    // the cookie-store test has to overrule the sign-in one.
    return containsAny(errorLine(lines).toLower(), kSignInMarkers) && !isKeyringFailure(lines);
}

QString failureMessage(const QStringList& lines, bool hasFFmpeg, bool sawJSRuntime,
                       const std::optional<QString>& browser)
{
    const QString error = errorLine(lines);
    const QString lower = error.toLower();
    const QString title = browser ? SignInBrowser::titleFor(*browser) : QString();
    if (browser && isKeyringFailure(lines))
        return localized(u"Couldn’t read the sign-in from %1: the desktop keyring (Secret Service) didn’t give access "
                         u"to its saved sign-ins. Unlock the keyring and try again."_s)
            .arg(title);
    // With ffmpeg present the same error goes on to the later rules.
    if (!hasFFmpeg && lower.contains(u"requested format is not available"))
        return localized(u"This site has no MP4 stream that can be saved without ffmpeg. In Terminal: "_s)
            + ffmpegInstallCommand();
    // Takes any error line once the runtime was seen, so the rules below apply only without that
    // sign or without an error line.
    if (sawJSRuntime && !error.isEmpty())
        return error + localized(u" — for YouTube yt-dlp needs deno. "_s) + denoHint() + u'.';
    if (isLoginRequired(lines))
        return browser ? localized(u"The site still asks to sign in — check that you’re signed in to it in %1."_s)
                             .arg(title)
                       : localized(u"The site asks to sign in to show this video."_s);
    if (lower.contains(u"unsupported url"))
        return localized(u"yt-dlp doesn't know this site or kind of link."_s);
    if (lower.contains(u"unable to extract") || lower.contains(u"http error 403"))
        return error + localized(u" — the site may have changed; update yt-dlp."_s);
    if (!error.isEmpty())
        return error;
    if (lines.isEmpty())
        return localized(u"yt-dlp failed"_s);
    // last() needs a line; the empty list has returned above.
    return lines.last();
}

} // namespace tarnwick::VideoDownload
