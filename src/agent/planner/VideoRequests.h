#pragma once

#include <QString>

#include <optional>

namespace tarnwick {
class IcuRegex;
}

// Requests about videos read from a command's words: the web link to
// download from, whether a download is asked for and in what quality, how
// many best parts of what length, and whether a video is to be split into
// shots. The language model mixes these up with opening, copying or
// describing and never writes their parameters. All but the link reader
// take the lower-cased command. Pure; any thread.
namespace tarnwick::Agent {

// Words asking for a video's best, most interesting or viral parts.
const IcuRegex& bestPartsPattern();

// The first web link of the command (any letter case): one that begins
// with a scheme, "www." or the host of YouTube, Vimeo, TikTok or Instagram,
// up to white space, quotes or angle brackets; punctuation and closing
// brackets trimmed from its ends, and "https://" put in front when it has
// no scheme.
std::optional<QString> webLink(const QString& command);

// The command with that link, as written, replaced by one blank; the
// command itself without a link.
QString blankingWebLink(const QString& command);

// A video (or its sound) is to be fetched; `hasLink` says whether the
// command carried a link. A download link to share through a named service
// is no download.
bool asksToDownloadVideo(const QString& command, bool hasLink);

// "audio" when only the sound is wanted (asked first), else "p1080",
// "p720" or "best".
QString downloadQuality(const QString& command);

struct BestPartsRequest {
    int count = 0;       // 1 to 20; 0 when not said
    double seconds = 0;  // each clip's length; 0 when not said

    friend bool operator==(const BestPartsRequest&, const BestPartsRequest&) = default;
};
BestPartsRequest bestPartsRequest(const QString& command);

// Cutting a video into shots, or into pieces when a video is named; best
// parts win over splitting.
bool asksToSplitVideo(const QString& command);

} // namespace tarnwick::Agent
