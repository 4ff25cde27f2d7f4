#include "media/download/DownloadOutput.h"

#include "platform/text/Localization.h"


#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {
namespace {

const QString kTag = u"[download]"_s;

// What an ERROR line says when the site hides the video behind a sign-in.
constexpr std::array kSignInWords{
    u"login required", u"log in", u"sign in", u"cookies", u"private video", u"this video is private",
    u"logged-in", u"account credentials", u"registered users", u"http error 401",
};

// The share a detail starts with ("42.0% of …"), as a fraction.
std::optional<double> percentOf(QStringView detail)
{
    const qsizetype sign = detail.indexOf(u'%');
    if (sign <= 0)
        return std::nullopt;
    bool number = false;
    const double percent = detail.first(sign).toDouble(&number);
    if (!number || !std::isfinite(percent))
        return std::nullopt;
    return percent / 100.0;
}

} // namespace

OutputReader::OutputReader(Quality quality, bool hasFfmpeg)
    : quality_(quality), hasFfmpeg_(hasFfmpeg), video_(localized(u"Video: "_s)), sound_(localized(u"Sound: "_s))
{
}

std::optional<Progress> OutputReader::take(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Kept for a failure; its storage is reused line after line.
    lastLine_.resize(0);
    lastLine_.append(trimmed);
    if (trimmed.startsWith(u"ERROR"))
        lastError_ = lastLine_;
    if (!trimmed.startsWith(kTag))
        return std::nullopt;
    QString detail = trimmed.sliced(kTag.size()).toString().simplified();
    if (detail.startsWith(u"Destination: ")) {
        ++destinations_;
        return std::nullopt;
    }
    const std::optional<double> part = percentOf(detail);
    if (!part)
        return std::nullopt;
    const double done = std::clamp(*part, 0.0, 1.0);
    if (quality_ == Quality::audio)
        return Progress{done * 0.95, std::move(detail)};
    if (destinations_ < 2)
        return Progress{done * 0.85, video_ + detail};
    return Progress{0.85 + done * 0.10, sound_ + detail};
}

QString OutputReader::failure() const
{
    if (!lastError_.isEmpty()) {
        const QString lower = lastError_.toLower();
        if (!hasFfmpeg_ && lower.contains(u"requested format is not available"))
            return localized(u"This site has no MP4 stream that can be saved without ffmpeg. In Terminal: sudo apt "
                             u"install ffmpeg"_s);
        for (const QStringView word : kSignInWords)
            if (lower.contains(word))
                return localized(u"The site asks to sign in to show this video."_s);
        if (lower.contains(u"unsupported url"))
            return localized(u"yt-dlp doesn't know this site or kind of link."_s);
        if (lower.contains(u"unable to extract") || lower.contains(u"http error 403"))
            return lastError_ + localized(u" — the site may have changed; update yt-dlp."_s);
        return lastError_;
    }
    if (!lastLine_.isEmpty())
        return lastLine_;
    return localized(u"yt-dlp failed"_s);
}

QString notInstalledMessage()
{
    return localized(u"yt-dlp is not installed. In Terminal: sudo apt install yt-dlp ffmpeg"_s);
}

} // namespace tarnwick::VideoDownload
