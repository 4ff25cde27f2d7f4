#pragma once

#include "support/TempFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <QFileInfo>

#include <pulse/simple.h>

#include <thread>

namespace tarnwick::test {

// A PulseAudio server of the test's own, whose default source is a pipe
// (`speech.fifo`, 48 kHz mono float) the test writes speech into; with
// `Output::speakers` its default output is a null sink ("speakers", 48 kHz
// stereo float) whose monitor hears what the test plays into it. The
// process's sound clients are pointed at it before they connect.
class PrivateSoundServer {
public:
    enum class Output { none, speakers };

    explicit PrivateSoundServer(Output output = Output::none)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()) {
            problem_ = QStringLiteral("pulseaudio is not installed (sudo apt install pulseaudio)");
            return;
        }
        const QString runtime = temp_.folder(QStringLiteral("runtime"));
        const QString script = temp_.file(QStringLiteral("server.pa"),
                                          QStringLiteral("load-module module-native-protocol-unix\n"
                                                         "load-module module-pipe-source source_name=speech file=%1 "
                                                         "format=float32le rate=48000 channels=1\n"
                                                         "set-default-source speech\n%2")
                                              .arg(fifo(), output == Output::speakers
                                                               ? QStringLiteral("load-module module-null-sink "
                                                                                "sink_name=speakers rate=48000 "
                                                                                "channels=2 format=float32le\n"
                                                                                "set-default-sink speakers\n")
                                                               : QString())
                                              .toUtf8());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime);
        environment.insert(QStringLiteral("HOME"), temp_.folder(QStringLiteral("home")));
        server_.setProcessEnvironment(environment);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(QStringLiteral("pulseaudio"), {"-n", "-F", script, "--daemonize=no", "--exit-idle-time=-1",
                                                     "--disallow-exit", "--log-target=stderr"});
        const QString socket = runtime + QStringLiteral("/native");
        for (int wait = 0; wait < 100 && !QFileInfo::exists(socket); ++wait)
            QThread::msleep(50);
        if (!QFileInfo::exists(socket) || !QFileInfo::exists(fifo())) {
            problem_ = QStringLiteral("pulseaudio did not start: ") + QString::fromUtf8(server_.readAll());
            return;
        }
        qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    }

    ~PrivateSoundServer()
    {
        if (player_.joinable())
            player_.join();
        writer_.kill();
        writer_.waitForFinished();
        server_.terminate();
        if (!server_.waitForFinished(3000))
            server_.kill();
        server_.waitForFinished();
    }

    // Why the server cannot be used; empty when it runs.
    const QString& problem() const { return problem_; }
    QString fifo() const { return temp_ / QStringLiteral("speech.fifo"); }

    // Writes the WAV into the source's pipe as 48 kHz mono floats, from sox.
    void play(const QString& wav)
    {
        writer_.start(QStringLiteral("sox"), {wav, "-t", "raw", "-e", "floating-point", "-b", "32", "-r", "48000",
                                              "-c", "1", fifo()});
    }

    // Plays the WAV (converted by sox to 48 kHz stereo floats) into the
    // default output through libpulse, at its own pace, on a thread of its
    // own; false when sox cannot read it.
    bool playThroughOutput(const QString& wav)
    {
        QProcess sox;
        sox.start(QStringLiteral("sox"), {wav, "-t", "raw", "-e", "floating-point", "-b", "32", "-r", "48000", "-c",
                                          "2", "-"});
        if (!sox.waitForFinished(30000) || sox.exitCode() != 0)
            return false;
        if (player_.joinable())
            player_.join();
        player_ = std::thread([samples = sox.readAllStandardOutput()] {
            const pa_sample_spec format{PA_SAMPLE_FLOAT32LE, 48000, 2};
            pa_simple* stream = pa_simple_new(nullptr, "test", PA_STREAM_PLAYBACK, nullptr, "tone", &format, nullptr,
                                              nullptr, nullptr);
            if (!stream)
                return;
            (void)pa_simple_write(stream, samples.constData(), size_t(samples.size()), nullptr);
            (void)pa_simple_drain(stream, nullptr);
            pa_simple_free(stream);
        });
        return true;
    }

    // Waits until what playThroughOutput started has been played.
    void waitPlayed()
    {
        if (player_.joinable())
            player_.join();
    }

private:
    std::thread player_;
    TempFolder temp_;
    QProcess server_;
    QProcess writer_;
    QString problem_;
};

} // namespace tarnwick::test
