/*
 * Passes captured sound blocks from the monitor's reading thread to a serial queue, where the
 * receiver is called. The shared stop flag is checked on the queue just before each delivery, so
 * blocks still waiting at a stop are discarded.
 */
#include "platform/media/DesktopSound.h"

#include "platform/Error.h"
#include "platform/media/HostClock.h"
#include "platform/text/Localization.h"

namespace tarnwick {

DesktopSound::DesktopSound(std::unique_ptr<MonitorCapture> monitor) : monitor_(std::move(monitor)) {}

DesktopSound::~DesktopSound() { stop(); }

// The receiver and the cleared flag are set before the monitor starts, because its callback runs
// on another thread and may come at once.
void DesktopSound::start(Sound onSound)
{
    onSound_ = std::move(onSound);
    *stopped_ = false;
    const std::optional<MonitorCapture::Refusal> refusal =
        monitor_->start([this, stopped = stopped_](const float* samples, qsizetype frames, double heardAt) {
            // The copy is made on the reading thread; the queue only hands it on.
            std::optional<MediaSample> sample =
                MediaSample::sound(samples, int(frames), MonitorCapture::kSampleRate, MonitorCapture::kChannels,
                                   HostClock::nanosFromSeconds(heardAt));
            // A block that cannot be made into a sample is skipped, and the recording goes on.
            if (!sample)
                return;
            queue_.post([this, stopped, sample = std::move(*sample)] {
                if (!*stopped)
                    onSound_(sample);
            });
        });
    if (!refusal)
        return;
    // The refusal's own text is kept for `failed`; the other two kinds replace it with a fixed
    // sentence.
    QString reason = refusal->reason;
    switch (refusal->kind) {
    case MonitorCapture::Refusal::Kind::noServer: reason = localized(QStringLiteral("no sound server answers")); break;
    case MonitorCapture::Refusal::Kind::noOutput:
        reason = localized(QStringLiteral("the sound server has no output to listen to"));
        break;
    case MonitorCapture::Refusal::Kind::failed: break;
    }
    throw Error(localized(QStringLiteral("The desktop's sound couldn't be recorded: %1")).arg(reason));
}

// The destructor calls this too, so it also runs after an earlier stop or without any start. The
// flag is set before the empty job runs, so that jobs ahead of it find it set.
void DesktopSound::stop()
{
    monitor_->stop();
    *stopped_ = true;
    // What was queued before the stop is dropped there, not handed on.
    queue_.run([] {});
}

} // namespace tarnwick
