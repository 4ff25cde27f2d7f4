#pragma once

#include "media/compare/PlayerPort.h"

#include <QList>

namespace tarnwick::test {

// A player that does what it is told at once and records its seeks.
class FakePlayerPort : public PlayerPort {
public:
    void seek(double seconds) override
    {
        at = seconds;
        seeks.append(seconds);
    }
    void play() override { running = true; }
    void pause() override { running = false; }
    double position() const override { return at; }
    bool isRunning() const override { return running; }
    void setMuted(bool value) override { muted = value; }

    double at = 0;
    bool running = false;
    bool muted = false;
    QList<double> seeks;
};

} // namespace tarnwick::test
