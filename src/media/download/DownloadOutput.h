#pragma once

#include "media/download/VideoDownload.h"

#include <QString>
#include <QStringView>

#include <optional>

// Reading what yt-dlp writes while it downloads: the progress its
// "[download]" lines tell and, when it fails, the sentence for the user.
// Pure text work; one reader per download, on one thread at a time.
namespace tarnwick::VideoDownload {

// How far a download is: 0 … 1, and a text about it (may be empty).
struct Progress {
    double fraction = 0;
    QString detail;

    friend bool operator==(const Progress&, const Progress&) = default;
};

class OutputReader {
public:
    OutputReader(Quality quality, bool hasFfmpeg);

    // Takes one line of output (standard output or error, without its line
    // break). A "[download]" line with a percentage gives the progress it
    // tells: the detail is the rest of the line (tag removed, double spaces
    // made single, trimmed); for sound alone the fraction runs 0 … 0.95, for
    // a video the first stream takes 0 … 0.85 ("Video: " before the detail)
    // until a second "[download] Destination: " line, later streams 0.85 …
    // 0.95 ("Sound: "). Any other line gives none.
    std::optional<Progress> take(QStringView line);

    // The sentence for a run that ended badly, from its last "ERROR" line:
    // a missing format without ffmpeg, a site that wants a sign-in, a link
    // yt-dlp does not know, a site that changed, else the line itself; else
    // the last line; else "yt-dlp failed".
    QString failure() const;

private:
    Quality quality_;
    bool hasFfmpeg_;
    int destinations_ = 0;
    QString video_;  // the prefixes of the two streams' details
    QString sound_;
    QString lastError_;
    QString lastLine_;
};

// The message of a download that cannot start because yt-dlp is missing.
QString notInstalledMessage();

} // namespace tarnwick::VideoDownload
