/*
 * Measures an ffmpeg run against a stall limit, counted from the last moved() or the start, and a
 * total limit fixed at construction. The caller reports movement, asks check() while the program
 * runs, and reads the kept answer afterwards.
 */
#include "media/convert/FfmpegWatch.h"

#include "platform/text/Localization.h"

namespace tarnwick::MediaConvert {

// With a base of 10 minutes and a weight of 20, a 60-second source gets 600 + 1200 = 1800 seconds
// in all.
FfmpegWatch::FfmpegWatch(const FfmpegExportSession::Deadlines& deadlines, double sourceSeconds)
    : stall_(deadlines.stall), started_(Clock::now()),
      latest_(started_ + deadlines.base
              + std::chrono::duration_cast<Clock::duration>(
                  std::chrono::duration<double>(deadlines.perSecond * sourceSeconds))),
      moved_(started_)
{
}

void FfmpegWatch::moved()
{
    moved_ = Clock::now();
}

FfmpegWatch::Passed FfmpegWatch::check()
{
    if (passed_ != Passed::none)
        return passed_;
    const Clock::time_point now = Clock::now();
    if (now - moved_ >= stall_)
        passed_ = Passed::stall;
    else if (now >= latest_)
        passed_ = Passed::total;
    return passed_;
}

// Any answer but stall gets the total sentence, so ask passed() first.
QString FfmpegWatch::sentence() const
{
    using std::chrono::duration_cast;
    using std::chrono::seconds;
    if (passed_ == Passed::stall)
        return localizedNumbers(QStringLiteral("ffmpeg made no progress for %lld seconds and was stopped."),
                                {duration_cast<seconds>(stall_).count()});
    return localizedNumbers(QStringLiteral("ffmpeg took longer than %lld seconds and was stopped."),
                            {duration_cast<seconds>(latest_ - started_).count()});
}

} // namespace tarnwick::MediaConvert
