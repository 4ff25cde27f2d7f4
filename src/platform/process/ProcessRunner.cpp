#include "platform/process/ProcessRunner.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace tarnwick::ProcessRunner {
namespace {

using Clock = std::chrono::steady_clock;

// How often the stop test is asked, and how soon the end of a child is
// noticed while something it left behind still holds its pipes.
constexpr auto kTick = std::chrono::milliseconds(100);
constexpr size_t kChunkSize = 64 * 1024;


struct Pipe {
    FileDescriptor read;
    FileDescriptor write;
};

[[noreturn]] void throwLaunchError(int code, const QString& program,
                                   const std::optional<QString>& directory)
{
    const QString name = QFileInfo(program).fileName().isEmpty() ? program
                                                                  : QFileInfo(program).fileName();
    if (directory) {
        const std::optional<EntryStatus> folder = targetStatus(nativePath(*directory));
        if (!folder || !folder->isFolder())
            throw LaunchError(code, localized("“%1” could not be started: the folder “%2” doesn’t exist.")
                                        .arg(name, displayText(nativePath(*directory))));
    }
    throw LaunchError(code, localized("“%1” could not be started: %2.").arg(name, errorReason(code)));
}

// Writing to a child that has stopped reading must fail with EPIPE instead of
// ending this process. SIGPIPE is held back on this thread while the input is
// written, and the one our own write raised is taken away before the
// thread's mask is restored.
class SigpipeHold {
public:
    SigpipeHold()
    {
        sigemptyset(&pipeSignal_);
        sigaddset(&pipeSignal_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        pendingBefore_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_);
    }
    SigpipeHold(const SigpipeHold&) = delete;
    SigpipeHold& operator=(const SigpipeHold&) = delete;
    ~SigpipeHold()
    {
        if (brokenPipe_ && !pendingBefore_) {
            const timespec now{};
            while (sigtimedwait(&pipeSignal_, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

    void noteBrokenPipe() { brokenPipe_ = true; }

private:
    sigset_t pipeSignal_;
    sigset_t previous_;
    bool pendingBefore_ = false;
    bool brokenPipe_ = false;
};

Pipe makePipe(const QString& program, const std::optional<QString>& directory)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throwLaunchError(errno, program, directory);
    return {FileDescriptor(fds[0]), FileDescriptor(fds[1])};
}

void setNonBlocking(const FileDescriptor& fd)
{
    if (fd.isOpen())
        ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK);
}

// The file actions and attributes of one launch, released with it.
class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        // The child starts clean whatever this thread or Qt did to signals:
        // nothing blocked, and a broken pipe ends it as programs expect.
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // A session of its own leaves the child without our controlling
        // terminal, so nothing it runs can wait for an answer typed there.
        posix_spawnattr_setflags(&attributes,
                                 POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// A NULL-terminated vector of C strings over byte arrays it keeps alive.
class CStrings {
public:
    void append(QByteArray text)
    {
        storage_.push_back(std::move(text));
    }
    char** data()
    {
        pointers_.clear();
        for (QByteArray& text : storage_)
            pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
        return pointers_.data();
    }

private:
    std::vector<QByteArray> storage_;
    std::vector<char*> pointers_;
};

// The exit of the child, once it has happened: its wait status, or none
// while it runs. A child reaped behind our back (SIGCHLD ignored by someone)
// leaves no status to tell; that counts as a failure.
std::optional<int> reap(pid_t pid, bool block)
{
    for (;;) {
        int status = 0;
        const pid_t reaped = ::waitpid(pid, &status, block ? 0 : WNOHANG);
        if (reaped == pid)
            return status;
        if (reaped == 0)
            return std::nullopt;
        if (errno != EINTR)
            return -1;
    }
}

qint32 statusOf(int waitStatus)
{
    if (waitStatus == -1)
        return -1;
    if (WIFSIGNALED(waitStatus))
        return WTERMSIG(waitStatus);
    return WEXITSTATUS(waitStatus);
}

// posix_spawn cannot give a child resource limits, so a limited child is
// started with vfork, as posix_spawn itself starts one, and takes them on
// between the fork and the exec. Until the exec it shares our memory: it
// only makes system calls, with every signal blocked until their handlers
// are back at their defaults. The answer is 0 or the error number of the
// failed launch, as posix_spawn answers.
int spawnLimited(pid_t& pid, const char* path, char** argv, char** environment,
                 const std::array<int, 3>& standard, const char* directory,
                 const ResourceLimits& limits)
{
    const rlim_t bytes = rlim_t(limits.addressSpace.value_or(0));
    const rlimit addressSpace{bytes, bytes};
    // SIGXCPU at the limit, SIGKILL a second later for a child that ignores it.
    const rlim_t seconds = rlim_t(limits.processorSeconds.value_or(0));
    const rlimit processorTime{seconds, seconds + 1};
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    volatile int failure = 0;
    pid = ::vfork();
    if (pid == 0) {
        struct sigaction action {};
        for (int signal = 1; signal < NSIG; ++signal) {
            if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_DFL
                || (action.sa_handler == SIG_IGN && signal != SIGPIPE))
                continue;
            action = {};
            action.sa_handler = SIG_DFL;
            ::sigaction(signal, &action, nullptr);
        }
        bool ready = true;
        for (int target = 0; target < 3 && ready; ++target) {
            const int source = standard[size_t(target)];
            ready = (source == target ? ::fcntl(source, F_SETFD, 0) : ::dup2(source, target)) >= 0;
        }
        // A session of its own, as every child gets: no controlling terminal
        // to ask a passphrase on.
        ready = ready && ::setsid() >= 0 && (!directory || ::chdir(directory) == 0)
            && (!limits.addressSpace || ::setrlimit(RLIMIT_AS, &addressSpace) == 0)
            && (!limits.processorSeconds || ::setrlimit(RLIMIT_CPU, &processorTime) == 0);
        if (ready) {
            ::closefrom(STDERR_FILENO + 1);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execve(path, argv, environment);
        }
        failure = errno;
        ::_exit(127);
    }
    const int launch = pid < 0 ? errno : failure;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (pid > 0 && launch != 0)
        reap(pid, true);
    return launch;
}

// Serves a launched child until it has exited: feeds its input, drains both
// outputs, asks the stop test, and reaps it.
class Supervisor {
public:
    Supervisor(pid_t pid, const Options& options, FileDescriptor input, FileDescriptor output,
               FileDescriptor error)
        : pid_(pid), options_(options), input_(std::move(input)), output_(std::move(output)),
          error_(std::move(error)), buffer_(kChunkSize)
    {
        if (input_.isOpen()) {
            hold_.emplace();
            pendingInput_ = *options_.input;
            if (pendingInput_.isEmpty())
                input_.close();
        }
        setNonBlocking(input_);
        setNonBlocking(output_);
        setNonBlocking(error_);
    }
    Supervisor(const Supervisor&) = delete;
    Supervisor& operator=(const Supervisor&) = delete;

    // A caller's callback that throws must not leave the child running.
    ~Supervisor()
    {
        if (!reaped_) {
            ::kill(target(), SIGKILL);
            reap(pid_, true);
        }
    }

    Result wait()
    {
        std::optional<int> waitStatus;
        auto nextCheck = Clock::now();
        bool stopSent = false;
        bool killSent = false;
        Clock::time_point killAt;
        auto exitLook = std::chrono::microseconds(500);
        for (;;) {
            const bool asking = options_.shouldStop && !stopSent;
            if (asking && Clock::now() >= nextCheck) {
                if (options_.shouldStop()) {
                    ::kill(target(), SIGTERM);
                    stopSent = true;
                    killAt = Clock::now() + options_.stopGrace;
                }
                nextCheck = Clock::now() + kTick;
            }
            // A program that ignores the polite request is not allowed to
            // keep a caller that gave up waiting.
            if (stopSent && !killSent && Clock::now() >= killAt) {
                ::kill(target(), SIGKILL);
                killSent = true;
            }
            waitStatus = reap(pid_, false);
            if (waitStatus)
                break;

            std::vector<pollfd> watched;
            if (input_.isOpen())
                watched.push_back({input_.get(), POLLOUT, 0});
            if (output_.isOpen())
                watched.push_back({output_.get(), POLLIN, 0});
            if (error_.isOpen())
                watched.push_back({error_.get(), POLLIN, 0});
            if (watched.empty()) {
                if (!options_.shouldStop || killSent) {
                    waitStatus = reap(pid_, true);
                    break;
                }
                // A child that closed its outputs is most often ending: look
                // again soon, then less often, so its end is not a tick late.
                const auto until = stopSent ? std::min(killAt, Clock::now() + kTick) : nextCheck;
                std::this_thread::sleep_until(std::min(until, Clock::now() + exitLook));
                exitLook = std::min(exitLook * 2, std::chrono::duration_cast<std::chrono::microseconds>(kTick));
                continue;
            }
            const auto untilCheck = asking ? std::chrono::ceil<std::chrono::milliseconds>(
                                                 std::clamp(nextCheck - Clock::now(),
                                                            Clock::duration::zero(),
                                                            Clock::duration(kTick)))
                                           : kTick;
            if (::poll(watched.data(), watched.size(), int(untilCheck.count())) <= 0)
                continue;
            qsizetype untilNow = 0;
            for (const pollfd& entry : watched) {
                if (entry.revents == 0)
                    continue;
                if (entry.fd == input_.get())
                    writeInput();
                else if (entry.fd == output_.get())
                    readInto(output_, result_.stdout, false, untilNow);
                else if (entry.fd == error_.get())
                    readInto(error_, result_.stderr, true, untilNow);
            }
        }

        reaped_ = true;
        if (options_.stopGroup && stopSent && !killSent)
            endGroup(killAt);
        // Everything the child wrote before it ended is in the pipes now, at
        // most one pipe's capacity each; what comes later is from processes
        // it left behind and is not waited for.
        input_.close();
        drain(output_, result_.stdout, false);
        drain(error_, result_.stderr, true);
        result_.status = statusOf(*waitStatus);
        return std::move(result_);
    }

private:
    // Whom the stop signals reach: the child, or its whole group.
    pid_t target() const { return options_.stopGroup ? -pid_ : pid_; }

    // What the stopped child left in its group gets until `killAt` to end,
    // then the kill. The group's id is not given to another process while
    // a member of it lives, so the signal reaches nobody else.
    void endGroup(Clock::time_point killAt)
    {
        bool killed = false;
        while (::kill(-pid_, 0) == 0) {
            // A killed member is gone within moments; one that stays is a
            // zombie its new parent has not reaped yet, not waited for.
            if (killed && Clock::now() >= killAt + kTick * 10)
                return;
            if (!killed && Clock::now() >= killAt) {
                ::kill(-pid_, SIGKILL);
                killed = true;
            }
            std::this_thread::sleep_for(killed ? kTick / 10 : kTick);
        }
    }

    void writeInput()
    {
        const ssize_t written = ::write(input_.get(), pendingInput_.constData(),
                                        size_t(pendingInput_.size()));
        if (written >= 0) {
            pendingInput_ = pendingInput_.sliced(written);
            if (pendingInput_.isEmpty())
                input_.close();
        } else if (errno != EAGAIN && errno != EINTR) {
            // The child stopped reading (EPIPE) or the pipe failed: the rest
            // of the input is not wanted.
            if (errno == EPIPE)
                hold_->noteBrokenPipe();
            input_.close();
        }
    }

    // One read, its bytes added to `taken`. False when nothing more is there
    // right now or the stream has ended (then it is closed).
    bool readInto(FileDescriptor& fd, QByteArray& into, bool isError, qsizetype& taken)
    {
        const ssize_t count = ::read(fd.get(), buffer_.data(), buffer_.size());
        if (count > 0) {
            taken += count;
            const QByteArrayView chunk(buffer_.data(), count);
            if (!isError && options_.onStdout) {
                // Streamed output is the caller's to keep: a program that
                // talks for hours does not fill this process's memory.
                options_.onStdout(chunk.toByteArray());
                return true;
            }
            into.append(chunk);
            if (isError && options_.onStderr)
                options_.onStderr(chunk.toByteArray());
            if (!isError && options_.outputLimit && into.size() >= *options_.outputLimit) {
                // Closing our end ends a child that goes on writing (SIGPIPE).
                into.truncate(*options_.outputLimit);
                fd.close();
                return false;
            }
            return true;
        }
        const int reason = count == 0 ? 0 : errno;
        if (reason == EINTR)
            return true;
        if (reason != EAGAIN)
            fd.close();
        return false;
    }

    void drain(FileDescriptor& fd, QByteArray& into, bool isError)
    {
        if (!fd.isOpen())
            return;
        const qsizetype capacity = std::max(::fcntl(fd.get(), F_GETPIPE_SZ), int(kChunkSize));
        qsizetype taken = 0;
        while (fd.isOpen() && taken < capacity && readInto(fd, into, isError, taken)) {
        }
        fd.close();
    }

    pid_t pid_;
    const Options& options_;
    FileDescriptor input_;
    FileDescriptor output_;
    FileDescriptor error_;
    QByteArrayView pendingInput_;
    std::optional<SigpipeHold> hold_;
    std::vector<char> buffer_;
    Result result_;
    bool reaped_ = false;
};

// The length of the part of `bytes` that ends on a whole UTF-8 character,
// looking only at the last three bytes; malformed bytes count as whole and
// are repaired when decoded.
qsizetype completeLength(QByteArrayView bytes)
{
    const qsizetype length = bytes.size();
    const auto at = [&](qsizetype index) { return static_cast<unsigned char>(bytes[index]); };
    const auto isLead = [](unsigned char byte) { return byte >= 0xC0; };
    const auto isContinuation = [](unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; };
    if (length >= 1 && isLead(at(length - 1)))
        return length - 1;
    if (length >= 2 && isContinuation(at(length - 1)) && at(length - 2) >= 0xE0)
        return length - 2;
    if (length >= 3 && isContinuation(at(length - 1)) && isContinuation(at(length - 2))
        && at(length - 3) >= 0xF0)
        return length - 3;
    return length;
}

} // namespace

QString Result::errorText() const
{
    return QString::fromUtf8(stderr).trimmed();
}

QString Result::outputText() const
{
    return QString::fromUtf8(stdout);
}

Result run(const QString& program, const QStringList& arguments, const Options& options)
{
    if (!QDir::isAbsolutePath(program))
        throwLaunchError(ENOENT, program, options.directory);

    const Output::Kind outputKind = options.output.kind();
    FileDescriptor nullDevice;
    if (!options.input || outputKind == Output::Kind::discard) {
        nullDevice = FileDescriptor(::open("/dev/null", O_RDWR | O_CLOEXEC));
        if (!nullDevice.isOpen())
            throwLaunchError(errno, program, options.directory);
    }
    Pipe input;
    if (options.input)
        input = makePipe(program, options.directory);
    Pipe output;
    if (outputKind == Output::Kind::collect)
        output = makePipe(program, options.directory);
    Pipe error;
    if (!options.mergeErrors)
        error = makePipe(program, options.directory);

    const int childInput = options.input ? input.read.get() : nullDevice.get();
    const int childOutput = outputKind == Output::Kind::collect ? output.write.get()
                            : outputKind == Output::Kind::discard ? nullDevice.get()
                                                                  : options.output.descriptor();
    const int childError = options.mergeErrors ? childOutput : error.write.get();

    SpawnSetup setup;
    posix_spawn_file_actions_adddup2(&setup.actions, childInput, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, childOutput, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, childError, STDERR_FILENO);
    const QByteArray directory = options.directory ? nativePath(*options.directory)
                                                   : QByteArray();
    if (options.directory)
        posix_spawn_file_actions_addchdir_np(&setup.actions, directory.constData());
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);

    const QByteArray path = nativePath(program);
    CStrings argv;
    argv.append(path);
    for (const QString& argument : arguments)
        argv.append(nativePath(argument));
    CStrings environment;
    if (options.environment) {
        for (const QString& entry : options.environment->toStringList())
            environment.append(nativePath(entry));
    }

    pid_t pid = 0;
    char** const childEnvironment = options.environment ? environment.data() : environ;
    const int failed = options.limits
        ? spawnLimited(pid, path.constData(), argv.data(), childEnvironment,
                       {childInput, childOutput, childError},
                       options.directory ? directory.constData() : nullptr, *options.limits)
        : ::posix_spawn(&pid, path.constData(), &setup.actions, &setup.attributes, argv.data(),
                        childEnvironment);
    if (failed != 0)
        throwLaunchError(failed, program, options.directory);

    // The child holds its own copies of these now.
    input.read.close();
    output.write.close();
    error.write.close();
    nullDevice.close();

    return Supervisor(pid, options, std::move(input.write), std::move(output.read),
                      std::move(error.read))
        .wait();
}

QString TextChunks::feed(QByteArrayView chunk)
{
    std::lock_guard guard(lock_);
    carry_.append(chunk);
    const qsizetype complete = completeLength(carry_);
    const QString text = QString::fromUtf8(QByteArrayView(carry_).first(complete));
    carry_.remove(0, complete);
    return text;
}

QString TextChunks::flush()
{
    std::lock_guard guard(lock_);
    return QString::fromUtf8(std::exchange(carry_, QByteArray()));
}

} // namespace tarnwick::ProcessRunner
