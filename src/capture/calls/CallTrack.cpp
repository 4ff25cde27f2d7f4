/*
 * Writes one side of a call into an AAC file while metering it. `take` sets the level without the
 * lock, then opens the writer if there is none and appends under the lock. `finish` holds the same
 * lock, so it waits for a write under way. A null writer can mean not yet opened or already
 * closed; `finished_` tells them apart.
 */
#include "capture/calls/CallTrack.h"

#include "capture/calls/CallLevels.h"
#include "media/audio/AacFileWriter.h"
#include "platform/Error.h"

#include <cmath>

namespace tarnwick {

namespace {

constexpr int kRate = 48000;

} // namespace

CallTrack::CallTrack(QByteArray path, int channels, int bitRate, Meter meter)
    : path_(std::move(path)), channels_(channels), bitRate_(bitRate), meter_(meter)
{
}

// Defined here because the header only declares AacFileWriter, and unique_ptr needs the whole type
// to destroy it.
CallTrack::~CallTrack() = default;

void CallTrack::take(const float* samples, qsizetype frames, double heardAt)
{
    const qsizetype count = frames * channels_;
    // Comes before the early return, so the meter still moves once the file is finished or broken.
    level_ = meter_ == Meter::peak
                 ? CallLevels::peakLevel(reinterpret_cast<const char*>(samples), count * qsizetype(sizeof(float)))
                 : CallLevels::microphoneLevel(CallLevels::meanPowerDecibels(samples, count));
    const std::lock_guard hold(lock_);
    if (finished_ || broken_ || frames <= 0)
        return;
    if (!writer_) {
        try {
            writer_ = std::make_unique<MediaConvert::AacFileWriter>(
                path_, MediaConvert::AacFileWriter::Format{kRate, channels_, bitRate_});
        } catch (const Error&) {
            return;  // tried again with the next buffer
        }
        // Set only once a writer exists, so buffers dropped before that do not count as the start.
        first_ = heardAt;
    }
    try {
        writer_->write(samples, frames);
    } catch (const Error&) {
        broken_ = true;
    }
}

std::optional<QByteArray> CallTrack::finish()
{
    const std::lock_guard hold(lock_);
    finished_ = true;
    // Moved out, so a second `finish` finds no writer and answers nullopt.
    const std::unique_ptr<MediaConvert::AacFileWriter> writer = std::move(writer_);
    if (!writer || broken_)
        return std::nullopt;
    try {
        writer->finish();
    } catch (const Error&) {
        return std::nullopt;
    }
    return path_;
}

std::optional<double> CallTrack::firstHeard() const
{
    const double first = first_.load();
    return std::isnan(first) ? std::nullopt : std::optional(first);
}

} // namespace tarnwick
