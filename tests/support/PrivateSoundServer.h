#pragma once

#include "support/TempFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <QFileInfo>

namespace tarnwick::test {

// A PulseAudio server of the test's own, whose default source is a pipe
// (`speech.fifo`, 48 kHz mono float) the test writes speech into. The
// process's sound clients are pointed at it before they connect.
class PrivateSoundServer {
public:
    PrivateSoundServer()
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
                                                         "set-default-source speech\n")
                                              .arg(fifo())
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

private:
    TempFolder temp_;
    QProcess server_;
    QProcess writer_;
    QString problem_;
};

} // namespace tarnwick::test
