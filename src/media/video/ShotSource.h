#pragma once

#include <QByteArray>
#include <QList>

#include <memory>
#include <optional>

namespace tarnwick {

// Where the shots of a video come from for the readers that sample its
// frames (the visual analysis, the embedding of videos, contact sheets).
// The system's source is the coarse shot detector behind its one-entry
// cache (ShotDetector::shots); when it finds none a reader samples evenly,
// treating no answer and an empty list alike.
//
// Contract: `analysis` blocks its caller and may run on any thread, several
// at once; it never throws.
class ShotSource {
public:
    // One shot, from `start` to `end` seconds, in order.
    struct Shot {
        double start = 0;
        double end = 0;
        friend bool operator==(const Shot&, const Shot&) = default;
    };

    virtual ~ShotSource();

    // The shots of the video at native `path`; none when they cannot be
    // found.
    virtual std::optional<QList<Shot>> analysis(const QByteArray& path) const = 0;

    // The source the process uses.
    static std::shared_ptr<const ShotSource> system();

    // Times to sample `shots` at: the middle of every shot of at most
    // `spacing` seconds, else, with k = ⌊length ÷ spacing⌋, the k + 1 times
    // start + (j + 0.5) × length ÷ (k + 1); then, when 0 < count < their
    // number, `count` of them picked evenly over the whole list.
    static QList<double> sampleTimes(const QList<Shot>& shots, int count, double spacing);
};

} // namespace tarnwick
