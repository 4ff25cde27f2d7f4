#pragma once

#include "platform/Error.h"

#include <QList>
#include <QString>

#include <map>
#include <vector>

// The values the frame-exact shot detector hands between its passes: the
// shots of a video and the per-frame measures its analysis records, from
// which cuts are chosen again for any sensitivity without reading the file.
namespace tarnwick::ShotDetect {

// One shot, `start` to `end` seconds from the start of the video.
struct Shot {
    double start = 0;
    double end = 0;
    friend bool operator==(const Shot&, const Shot&) = default;
};

// What one analysis pass measured. Every array holds one entry per
// analysed frame, indexed by the frame's place in decoding order.
struct Analysis {
    double duration = 0;  // the file's; the last frame's time when it has none
    double fps = 25;      // the track's average rate; 25 when unreadable
    std::vector<double> times;  // each frame's presentation time, seconds
    std::vector<float> change;  // against the frame before, 0…1; 0 for frame 0
    std::vector<float> settle;  // how far the picture after stays from the one before (colour)
    std::vector<float> back;    // how far the frame is from those two and three before (colour)
    std::vector<double> printTimes;     // frames that got a periodic content print
    std::vector<float> printDistance;   // entry k: from printTimes[k] to printTimes[k + 1]
    std::map<int, float> cutDistance;   // candidate c: content distance of frames c − 2 and c + 1

    friend bool operator==(const Analysis&, const Analysis&) = default;
};

// Why the detector or the shot export failed; the message is the sentence
// shown to the user.
class ShotError : public Error {
public:
    enum class Kind { unreadable, failed, cancelled };

    // "Cannot read the video in <name>."
    static ShotError unreadable(const QString& name);
    // "<name>: <reason>", not looked up: the reasons are the detector's own
    // few words or a program's message.
    static ShotError failed(const QString& name, const QString& reason);
    // "Stopped."
    static ShotError cancelled();

    Kind kind() const { return kind_; }

private:
    ShotError(Kind kind, const QString& message) : Error(message), kind_(kind) {}
    Kind kind_;
};

} // namespace tarnwick::ShotDetect
