/*
 * Keeps one PulseAudio daemon for the whole test program and lends it to a case through each
 * PrivateSoundServer object. startedServer makes the daemon on first need, and a Google Test
 * listener does so ahead of a run of several cases and drops it at the program's end. A hold's
 * constructor points PULSE_SERVER at the daemon and unloads the modules the case must do without.
 * Its destructor silences the case's sound, empties the pipe and loads those modules again. Sound
 * goes in by sox writing to the source's pipe, or by a thread playing to the default output
 * through libpulse.
 */
#include "support/PrivateSoundServer.h"

#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <pulse/simple.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace tarnwick::test {
namespace {

// The pipe source's arguments for the pipe at `fifo`.
QStringList speech(const QString& fifo)
{
    // Used by both the start-up script and the reload in ~PrivateSoundServer, so a source that was
    // taken away returns with the same name, pipe and format.
    return {"module-pipe-source", "source_name=speech", "file=" + fifo, "format=float32le", "rate=48000",
            "channels=1"};
}

const QStringList kSpeakers = {"module-null-sink", "sink_name=speakers", "rate=48000", "channels=2",
                               "format=float32le"};

// The one server of the program, with its folder, pipe and output.
class Server {
public:
    // Ends with either address_ or problem_ filled. Nothing is thrown, so callers must look at
    // problem() before they use the address.
    Server()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()) {
            problem_ = QStringLiteral("pulseaudio is not installed (sudo apt install pulseaudio)");
            return;
        }
        const QString runtime = temp_.folder(QStringLiteral("runtime"));
        // Modules are loaded in order, and each default is named only after the module that
        // creates it.
        const QString script = temp_.file(QStringLiteral("server.pa"),
                                          QStringLiteral("load-module module-native-protocol-unix\n"
                                                         "load-module %1\n"
                                                         "set-default-source speech\n"
                                                         "load-module %2\n"
                                                         "set-default-sink speakers\n")
                                              .arg(speech(fifo()).join(u' '), kSpeakers.join(u' '))
                                              .toUtf8());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Its own runtime and home folders keep the daemon apart from a desktop's PulseAudio and
        // the user's settings, and decide where its socket appears.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime);
        environment.insert(QStringLiteral("HOME"), temp_.folder(QStringLiteral("home")));
        server_.setProcessEnvironment(environment);
        // The log goes to stderr, so merging the channels lets readAll put it into problem_ when
        // the start fails.
        server_.setProcessChannelMode(QProcess::MergedChannels);
        // -n with -F runs this script in place of the system's. Without --daemonize=no the daemon
        // would leave this QProcess, and terminate could not reach it. The idle and exit options
        // keep it up between cases, when no client is connected.
        server_.start(QStringLiteral("pulseaudio"), {"-n", "-F", script, "--daemonize=no", "--exit-idle-time=-1",
                                                     "--disallow-exit", "--log-target=stderr"});
        const QString socket = runtime + QStringLiteral("/native");
        // At most 100 waits of 50 ms, 5 seconds in all; the loop ends as soon as the socket
        // exists.
        for (int wait = 0; wait < 100 && !QFileInfo::exists(socket); ++wait)
            QThread::msleep(50);
        if (!QFileInfo::exists(socket) || !QFileInfo::exists(fifo())) {
            problem_ = QStringLiteral("pulseaudio did not start: ") + QString::fromUtf8(server_.readAll());
            return;
        }
        address_ = ("unix:" + socket).toUtf8();
    }

    ~Server()
    {
        // The daemon gets 3 seconds to end by itself before it is killed. The last wait collects
        // the killed process and returns at once if it has already ended.
        server_.terminate();
        if (!server_.waitForFinished(3000))
            server_.kill();
        server_.waitForFinished();
    }

    const QString& problem() const { return problem_; }
    QString fifo() const { return temp_ / QStringLiteral("speech.fifo"); }
    const QByteArray& address() const { return address_; }

    // Runs pactl on the server; false when it failed.
    bool control(const QStringList& arguments) const
    {
        QProcess pactl;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // pactl is pointed at this daemon explicitly, so the call does not depend on what
        // PULSE_SERVER holds in the test process.
        environment.insert(QStringLiteral("PULSE_SERVER"), QString::fromUtf8(address_));
        pactl.setProcessEnvironment(environment);
        pactl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        pactl.start(QStringLiteral("pactl"), arguments);
        return pactl.waitForFinished(30000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
    }

    // Drops what is left in the pipe, which the source would read next.
    void emptyPipe() const
    {
        // O_NONBLOCK lets the open succeed with no writer at the other end, and makes a read of an
        // empty pipe return instead of waiting, which ends the loop below.
        const int pipe = ::open(QFile::encodeName(fifo()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (pipe < 0)
            return;
        char buffer[65536];
        while (::read(pipe, buffer, sizeof buffer) > 0) {
        }
        ::close(pipe);
    }

private:
    TempFolder temp_;
    QProcess server_;
    QString problem_;
    QByteArray address_;
};

// Handed out by reference so that startedServer can fill the pointer and OnTestProgramEnd can
// clear it.
std::unique_ptr<Server>& programServer()
{
    static std::unique_ptr<Server> server;
    return server;
}

Server& startedServer()
{
    std::unique_ptr<Server>& server = programServer();
    if (!server)
        server = std::make_unique<Server>();
    return *server;
}

// Qt Multimedia's sound backend connects once, to the server it first
// meets, and many views reach it (a player's default output, a device
// list). A run of several cases therefore starts the server before its
// first case, so whichever case reaches the backend first meets this
// server, and the cases that record still have their sources; a run of one
// case starts it only when that case asks. It ends with the run, after its
// last case, while the application object still stands.
class ServerLife : public testing::EmptyTestEventListener {
public:
    void OnTestIterationStart(const testing::UnitTest& run, int) override
    {
        if (run.test_to_run_count() < 2)
            return;
        // A repeated run comes here once per iteration and gets the same server again. A failed
        // start is not reported here: the variable stays as it was, and a case that makes a hold
        // finds the problem there.
        const Server& server = startedServer();
        if (server.problem().isEmpty())
            qputenv("PULSE_SERVER", server.address());
    }
    void OnTestProgramEnd(const testing::UnitTest&) override { programServer().reset(); }
};

// Initialising this constant registers the listener before main runs. Google Test owns an appended
// listener and deletes it.
[[maybe_unused]] const bool serverLife = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ServerLife);
    return true;
}();

} // namespace

// The taken flags are set only when pactl succeeded, so the destructor loads again just what this
// hold removed. After a failed unload the next one is not tried.
PrivateSoundServer::PrivateSoundServer(Output output, Input input)
{
    Server& server = startedServer();
    problem_ = server.problem();
    if (!problem_.isEmpty())
        return;
    qputenv("PULSE_SERVER", server.address());
    if (output == Output::none) {
        outputTaken_ = server.control({"unload-module", "module-null-sink"});
        if (!outputTaken_)
            problem_ = QStringLiteral("the sound server's output could not be taken away");
    }
    if (input == Input::none && problem_.isEmpty()) {
        inputTaken_ = server.control({"unload-module", "module-pipe-source"});
        if (!inputTaken_)
            problem_ = QStringLiteral("the sound server's source could not be taken away");
    }
}

PrivateSoundServer::~PrivateSoundServer()
{
    // The order matters: the player is joined because destroying a joinable std::thread ends the
    // program, and sox is killed before the pipe is emptied, since it could otherwise fill it
    // again.
    if (player_.joinable())
        player_.join();
    writer_.kill();
    writer_.waitForFinished();
    Server& server = startedServer();
    if (!server.problem().isEmpty())
        return;
    server.emptyPipe();
    if (outputTaken_) {
        // Loading the sink does not by itself make it the default again, hence the second command.
        // A destructor can return no result, so a failure is reported as a failed expectation of
        // the running case.
        const bool back = server.control(QStringList{"load-module"} + kSpeakers)
                          && server.control({"set-default-sink", "speakers"});
        EXPECT_TRUE(back) << "the sound server's output did not come back";
    }
    if (inputTaken_) {
        const bool back = server.control(QStringList{"load-module"} + speech(server.fifo()))
                          && server.control({"set-default-source", "speech"});
        EXPECT_TRUE(back) << "the sound server's source did not come back";
    }
}

QString PrivateSoundServer::fifo() const { return startedServer().fifo(); }

// Returns while sox is still writing. There is one writer_, so a call made before the earlier sox
// has ended starts nothing. The raw format has to match the one given in speech(), as a pipe
// carries no header.
void PrivateSoundServer::play(const QString& wav)
{
    writer_.start(QStringLiteral("sox"), {wav, "-t", "raw", "-e", "floating-point", "-b", "32", "-r", "48000", "-c",
                                          "1", fifo()});
}

bool PrivateSoundServer::playThroughOutput(const QString& wav)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"), {wav, "-t", "raw", "-e", "floating-point", "-b", "32", "-r", "48000", "-c", "2",
                                      "-"});
    if (!sox.waitForFinished(30000) || sox.exitCode() != 0)
        return false;
    // Assigning to a joinable std::thread would end the program, so a second call first waits for
    // the earlier sound to finish.
    if (player_.joinable())
        player_.join();
    // The thread owns its samples and touches no member. True therefore means that sox converted
    // the file and the thread began, not that the sound was heard.
    player_ = std::thread([samples = sox.readAllStandardOutput()] {
        // 48000 frames of 2 channels at 4 bytes make 384000 bytes a second. The null server name
        // in the next call makes libpulse follow PULSE_SERVER. The drain holds the thread until
        // the last sample is played, which is what waitPlayed relies on.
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

void PrivateSoundServer::waitPlayed()
{
    if (player_.joinable())
        player_.join();
}

} // namespace tarnwick::test
