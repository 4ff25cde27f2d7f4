#pragma once

// One video player as the lockstep pair drives it; the desktop's player
// stands behind it in the program, a scripted one in tests. Main thread.
namespace tarnwick {

class PlayerPort {
public:
    virtual ~PlayerPort() = default;

    // Lands exactly on the time, in seconds.
    virtual void seek(double seconds) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // The position in seconds; not a finite number while unknown.
    virtual double position() const = 0;
    // Whether it is moving (it stops by itself at its end).
    virtual bool isRunning() const = 0;
    virtual void setMuted(bool muted) = 0;
};

} // namespace tarnwick
