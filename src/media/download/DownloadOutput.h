#pragma once

#include "media/download/VideoDownload.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// What one download keeps of yt-dlp's output lines: the progress of the
// whole job they tell, the last six lines for a failure's sentence and
// whether one spoke of a JavaScript runtime. One per download, on one
// thread at a time.
namespace tarnwick::VideoDownload {

class OutputReader {
public:
    explicit OutputReader(Quality quality);

    // Takes one line (without its line break; blanks and tabs around it
    // dropped, an empty one ignored). A "[download]" line with a
    // percentage gives the job's progress: for sound alone 0 … 0.95 with
    // yt-dlp's detail; for a video the first announced file ("[download]
    // Destination: ") 0 … 0.85 with "Video: " before the detail, every
    // later one 0.85 … 0.95 with "Sound: ". Any other line gives none.
    std::optional<Progress> take(QStringView line);

    // The last six lines taken, oldest first.
    const QStringList& lastLines() const { return lastLines_; }
    bool sawJavaScriptRuntime() const { return sawJavaScriptRuntime_; }

private:
    int streams_;
    int destination_ = -1;
    bool sawJavaScriptRuntime_ = false;
    QStringList lastLines_;
    QString video_;  // the prefixes of the two stages' details
    QString sound_;
};

} // namespace tarnwick::VideoDownload
