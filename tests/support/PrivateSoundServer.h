#pragma once

#include <QProcess>
#include <QString>

#include <thread>

namespace tarnwick::test {

// The test program's own PulseAudio server, whose default source is a pipe
// (`speech.fifo`, 48 kHz mono float) the test writes speech into and whose
// default output is a null sink ("speakers", 48 kHz stereo float) whose
// monitor hears what the test plays into it. The process's sound clients
// are pointed at it before they connect.
//
// One server serves the whole program, started before the first case of a
// run of several (else by the first case that asks) and ended after the
// last: Qt Multimedia's sound backend connects once per process, to the
// server it first meets, and keeps that connection, whichever case reaches
// it first. Each
// object is one case's hold on it: with `Output::none` the output is taken
// away for its life (a desktop with nothing to play on); when it goes, what
// it played and wrote into the pipe ends, the pipe is emptied and the
// output is back, so no case hears another's sound.
class PrivateSoundServer {
public:
    enum class Output { none, speakers };
    // With `none` the source is taken away for the hold's life too: a
    // desktop without a microphone.
    enum class Input { none, speech };

    explicit PrivateSoundServer(Output output = Output::none, Input input = Input::speech);
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // Why the server cannot be used; empty when it runs.
    const QString& problem() const { return problem_; }
    QString fifo() const;

    // Writes the WAV into the source's pipe as 48 kHz mono floats, from sox.
    void play(const QString& wav);
    // Plays the WAV (converted by sox to 48 kHz stereo floats) into the
    // default output through libpulse, at its own pace, on a thread of its
    // own; false when sox cannot read it.
    bool playThroughOutput(const QString& wav);
    // Waits until what playThroughOutput started has been played.
    void waitPlayed();

private:
    std::thread player_;
    QProcess writer_;
    QString problem_;
    bool outputTaken_ = false;
    bool inputTaken_ = false;
};

} // namespace tarnwick::test
