/*
 * Folds the output of one yt-dlp run into a single progress value for the job, scaling each file's
 * own percentage into its share of the whole.
 */
#include "media/download/DownloadOutput.h"

#include "media/download/YtDlpCommand.h"
#include "platform/text/Localization.h"
#include "platform/text/Trimming.h"

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {
namespace {

constexpr qsizetype kKeptLines = 6;
// The picture's stage ends here, the sound's at 0.95; the rest is the
// finishing steps'.
constexpr double kPictureShare = 0.85;
constexpr double kDownloadShare = 0.95;

} // namespace

OutputReader::OutputReader(Quality quality)
    : streams_(quality == Quality::audio ? 1 : 2), video_(localized(u"Video: "_s)), sound_(localized(u"Sound: "_s))
{
}

std::optional<Progress> OutputReader::take(QStringView line)
{
    const QStringView trimmed = trimmedOfBlanks(line);
    if (trimmed.isEmpty())
        return std::nullopt;
    // The counter starts at -1, so the first announced file makes it 0 (picture) and the second 1
    // (sound). Counting comes before the progress step, which relies on it.
    if (trimmed.startsWith(u"[download] Destination: "))
        ++destination_;
    std::optional<Progress> progress = progressFromLine(trimmed);
    if (progress) {
        // A second file at 0.5 gives 0.85 + 0.5 × 0.10 = 0.90; the picture at 0.5 gives 0.425.
        if (streams_ == 1)
            progress->fraction *= kDownloadShare;
        else if (destination_ <= 0)
            *progress = {progress->fraction * kPictureShare, video_ + progress->detail};
        else
            *progress = {kPictureShare + progress->fraction * (kDownloadShare - kPictureShare),
                         sound_ + progress->detail};
    }
    if (trimmed.contains(u"JavaScript runtime"))
        sawJavaScriptRuntime_ = true;
    // Dropping the oldest before appending caps the list at six.
    if (lastLines_.size() == kKeptLines)
        lastLines_.removeFirst();
    lastLines_.append(trimmed.toString());
    return progress;
}

} // namespace tarnwick::VideoDownload
