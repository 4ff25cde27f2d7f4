#pragma once

#include "media/convert/FfmpegExportSession.h"

#include <QString>

#include <chrono>

namespace tarnwick::MediaConvert {

// The two deadlines of one ffmpeg run: no progress for the stall time, or
// past the base time and the source's seconds at their weight. The first
// one passed is kept, so the run stops for one reason and says that one.
// Used on the thread that runs the program.
class FfmpegWatch {
public:
    enum class Passed { none, stall, total };

    FfmpegWatch(const FfmpegExportSession::Deadlines& deadlines, double sourceSeconds);

    // Progress was seen now.
    void moved();
    // Looks at the clock; the deadline passed, once one has.
    Passed check();
    Passed passed() const { return passed_; }
    // The user's sentence for the deadline passed.
    QString sentence() const;

private:
    using Clock = std::chrono::steady_clock;

    std::chrono::milliseconds stall_;
    Clock::time_point started_;
    Clock::time_point latest_;
    Clock::time_point moved_;
    Passed passed_ = Passed::none;
};

} // namespace tarnwick::MediaConvert
