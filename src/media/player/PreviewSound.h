#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tarnwick {

// The pre-mixed sound of a preview item: interleaved 32-bit float samples
// at `rate` frames a second, `channels` to a frame, in a file of a private
// temporary folder, so a long recording's sound never sits in memory. The
// folder goes with the sound. Made before the samples are written to
// `path`; any thread.
class PreviewSound {
public:
    PreviewSound(int rate, int channels);

    // False when the temporary folder could not be made.
    bool isValid() const { return folder_.isValid(); }
    QString path() const;
    int rate() const { return rate_; }
    int channels() const { return channels_; }
    int frameBytes() const { return channels_ * int(sizeof(float)); }

private:
    QTemporaryDir folder_;
    int rate_;
    int channels_;
};

} // namespace tarnwick
