#pragma once

#include "platform/Error.h"
#include "platform/RawValues.h"

#include <QString>

#include <array>
#include <optional>

// The vocabulary of video downloads: the sites the downloader knows and
// the host of a web link. Pure text work; any thread.
namespace tarnwick::VideoDownload {

class Site : public RawValueMembers<Site> {
public:
    enum Value { youtube, facebook, instagram, tiktok, x, vimeo, dailymotion };

    static constexpr std::array<Value, 7> allCases{youtube, facebook, instagram, tiktok, x, vimeo, dailymotion};

    constexpr Site(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The site's name as shown: "YouTube", "Facebook" and "TikTok" as they
    // are, the others through the localisation helper.
    QString title() const;

    // The site of a link: the first site, in case order, one of whose
    // domains the link's host equals or ends with after a ".". None for a
    // link without a host and for any other host.
    static std::optional<Site> detect(const QString& link);

private:
    Value value_;
};

// How much of a video a download keeps, by the raw names a plan step's
// format holds: the best there is, at most 1080 or 720 lines, or the sound.
class Quality : public RawValueMembers<Quality> {
public:
    enum Value { best, p1080, p720, audio };

    static constexpr std::array<Value, 4> allCases{best, p1080, p720, audio};

    constexpr Quality(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "Best available", "Up to 1080p", "Up to 720p", "Audio only (m4a)",
    // localised.
    QString title() const;
    // The most lines of picture asked for; none for the best and for sound.
    std::optional<int> heightLimit() const;

private:
    Value value_;
};

// How far a download is: 0 … 1 of the whole job, and a text about it (a
// stage such as "Starting…", or yt-dlp's own detail; may be empty).
struct Progress {
    double fraction = 0;
    QString detail;

    friend bool operator==(const Progress&, const Progress&) = default;
};

// A step of a download that failed; the message is the user's sentence.
class DownloadError : public Error {
public:
    using Error::Error;
};

// The lower-cased host of a link trimmed of white space, when it parses as
// an http or https address with a host; none otherwise (a bare domain, a
// link of another scheme).
std::optional<QString> host(const QString& link);

// The title of the button that installs an outside program: "Install "
// and its name ("Install ffmpeg"), localised. The command it shows is the
// distribution's package manager's, so the program itself is always the
// first step.
QString installButtonTitle(const QString& name);

} // namespace tarnwick::VideoDownload

namespace tarnwick {

template <>
struct RawValueTable<VideoDownload::Site> {
    using Site = VideoDownload::Site;
    static constexpr std::array<RawValue<Site>, 7> entries{{
        {Site::youtube, "youtube"},
        {Site::facebook, "facebook"},
        {Site::instagram, "instagram"},
        {Site::tiktok, "tiktok"},
        {Site::x, "x"},
        {Site::vimeo, "vimeo"},
        {Site::dailymotion, "dailymotion"},
    }};
};

template <>
struct RawValueTable<VideoDownload::Quality> {
    using Quality = VideoDownload::Quality;
    static constexpr std::array<RawValue<Quality>, 4> entries{{
        {Quality::best, "best"},
        {Quality::p1080, "p1080"},
        {Quality::p720, "p720"},
        {Quality::audio, "audio"},
    }};
};

} // namespace tarnwick
