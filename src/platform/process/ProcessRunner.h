#pragma once

#include "platform/PosixError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

// The one way the system runs an outside program to completion.
//
// Contract:
// - `run` blocks its caller from launch to return and needs no event loop, so
//   it is made from background threads (never the main thread).
// - The program is an absolute path; the arguments reach it as they are, no
//   shell is involved. A relative program path is refused rather than looked
//   up in whatever folder the child starts in.
// - Standard output, standard error and standard input are served together,
//   so a child that fills one pipe while another still waits never
//   deadlocks, whatever the amounts.
// - The child starts with no signal blocked, SIGPIPE at its default (so a
//   broken pipe ends it as programs expect), and no descriptor of ours
//   beyond its three standard ones.
// - The child starts a session of its own, so it has no controlling
//   terminal: a program that would ask the user on /dev/tty (a passphrase,
//   a question) fails instead of waiting, also when this program was
//   started from a terminal.
// - Runs on several threads at once do not disturb each other.
// - The run ends when the child has exited and everything it wrote has been
//   read. A background process the child left behind holding the pipes does
//   not keep the run waiting.
// - The only failure thrown is `LaunchError`, when the child cannot be
//   started (program missing or not executable, working folder missing);
//   nothing is then left running or open. A non-zero status is not a
//   failure: callers judge `Result::status` themselves.
namespace tarnwick::ProcessRunner {

// What became of a run.
struct Result {
    // The exit code, or for a child ended by a signal the signal's number.
    qint32 status = 0;
    // Everything written to standard output when it was collected; empty
    // when it was discarded or sent to a file. (glibc defines `stdout` and
    // `stderr` as themselves, so they are safe as member names.)
    QByteArray stdout{};
    // Everything written to standard error, also when it was streamed.
    QByteArray stderr{};

    // `stderr` as text (invalid UTF-8 as U+FFFD), trimmed of white space and
    // line breaks at both ends: the words for a failure message.
    QString errorText() const;
    // `stdout` as text the same way, not trimmed: for parsing.
    QString outputText() const;
};

// Where the child's standard output goes.
class Output {
public:
    enum class Kind { collect, discard, file };

    // A pipe drained into `Result::stdout`.
    static Output collect() { return Output(Kind::collect, -1); }
    // The null device.
    static Output discard() { return Output(Kind::discard, -1); }
    // An open, writable descriptor the caller owns and keeps open through
    // the run; the child writes straight into it.
    static Output file(int descriptor) { return Output(Kind::file, descriptor); }

    Kind kind() const { return kind_; }
    int descriptor() const { return descriptor_; }

private:
    Output(Kind kind, int descriptor) : kind_(kind), descriptor_(descriptor) {}

    Kind kind_;
    int descriptor_;
};

// Limits a child takes on before it runs its program (setrlimit between
// the fork and the exec), so a program that runs away ends instead of
// taking the machine.
struct ResourceLimits {
    // Address space in bytes (RLIMIT_AS): allocations beyond it fail.
    std::optional<quint64> addressSpace{};
    // Processor time in seconds (RLIMIT_CPU): the child gets SIGXCPU when it
    // has used them, and SIGKILL a second later.
    std::optional<quint64> processorSeconds{};
};

// The optional parts of a run.
struct Options {
    // The child's working folder; the caller's when absent.
    std::optional<QString> directory{};
    // The child's whole environment; the caller's when absent. Callers that
    // add variables start from QProcessEnvironment::systemEnvironment().
    std::optional<QProcessEnvironment> environment{};
    // Fed to standard input, which is then closed; without it standard input
    // is the null device. A child that stops reading early is not disturbed.
    std::optional<QByteArray> input{};
    Output output = Output::collect();
    // Collected standard output keeps at most this many bytes: once they
    // have come, the pipe is closed, so a child that goes on writing ends
    // (SIGPIPE) instead of filling this process's memory.
    std::optional<qsizetype> outputLimit{};
    // Handed each chunk of standard output as it arrives, in order, on the
    // running thread, instead of collecting it: `Result::stdout` stays empty
    // and `outputLimit` does not apply.
    std::function<void(const QByteArray& chunk)> onStdout{};
    // Handed each chunk of standard error as it arrives, in order, on the
    // running thread (progress parsing). The chunks add up to `Result::stderr`.
    std::function<void(const QByteArray& chunk)> onStderr{};
    // Asked about ten times a second while the child runs, the first time
    // right after launch; a true answer sends the child SIGTERM once (and
    // SIGKILL `stopGrace` later if it is still running), and the run still
    // waits for it and returns normally.
    std::function<bool()> shouldStop{};
    // How long a child asked to stop has before it is killed.
    std::chrono::milliseconds stopGrace = std::chrono::seconds(3);
    // The child's resource limits; without them it has the caller's.
    std::optional<ResourceLimits> limits{};
    // Standard error goes into standard output's pipe or file, so both
    // arrive interleaved in the order the child writes them;
    // `Result::stderr` then stays empty and `onStderr` is never called.
    bool mergeErrors = false;
    // The stop signals go to the child's whole process group (it leads one,
    // that of its own session), so the programs a shell started end with
    // it; a group that outlives the child is still killed when the grace
    // is up, and the run waits for that.
    bool stopGroup = false;
};

// The child could not be started; `code()` is the error number.
class LaunchError : public PosixError {
public:
    using PosixError::PosixError;
};

// Runs `program` with `arguments` until it has exited. See the contract above.
Result run(const QString& program, const QStringList& arguments, const Options& options = {});

// Turns the chunks of one output stream into text without ever splitting a
// UTF-8 character: a possibly incomplete sequence at the end of a chunk (at
// most 3 bytes) waits for the next one. Malformed bytes are passed on and
// come out as U+FFFD. One object serves one stream; both calls may come from
// any thread.
class TextChunks {
public:
    // The text that can be decoded now, possibly empty.
    QString feed(QByteArrayView chunk);
    // The text of whatever is still carried (an incomplete sequence becomes
    // U+FFFD); called once after the last chunk.
    QString flush();

private:
    std::mutex lock_;
    QByteArray carry_;
};

} // namespace tarnwick::ProcessRunner
