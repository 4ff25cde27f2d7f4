/*
 * Runs real programs through ProcessRunner and checks a child's whole life: its arguments,
 * environment and streams, its limits, how it is stopped and what is reported when it ends or
 * cannot start. run() blocks its caller; while it waits it feeds the input, collects output or
 * hands it to callbacks, and asks shouldStop whether to end the child. It then returns a Result,
 * or throws LaunchError if nothing was started. Many cases call it from a thread of their own, and
 * several repeat with and without resource limits. The last tests cover turning output bytes into
 * text, whole or in chunks.
 */
#include "platform/process/ProcessRunner.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/TempFolder.h"
#include "support/TerminalRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>
#include <vector>

namespace tarnwick::test {
namespace {

using namespace ProcessRunner;

const QString kShell = QStringLiteral("/bin/sh");
// U+FFFD, which stands in the text where bytes were not valid UTF-8.
const QString kReplacement = QString(QChar::ReplacementCharacter);

// Runs the shell line `script`; "$@" holds `arguments`.
Result shell(const QString& script, const QStringList& arguments = {}, const Options& options = {})
{
    // With -c the first word after the script becomes $0, so "sh" fills that place and `arguments`
    // start at $1.
    return run(kShell, QStringList{"-c", script, "sh"} + arguments, options);
}

// Runs `work` on a thread of its own, as the background callers do: no event
// loop and not the main thread.
template <typename Work>
void onOwnThread(Work work)
{
    std::thread worker(work);
    // Joined before returning, so `work` may capture the caller's locals by reference and they can
    // be read afterwards without a lock.
    worker.join();
}

QByteArray someBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed seed gives the same bytes for the same size, so a test can build its expected data
    // again instead of keeping it.
    QRandomGenerator generator(7);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

int openDescriptorCount()
{
    // System brings in entries that lead to no ordinary file, such as pipes. The descriptor that
    // reads the listing may be counted as well, so only the difference between two counts means
    // anything.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

using ProcessRunnerTest = TempFolderTest;

TEST_F(ProcessRunnerTest, PassesArgumentsFolderAndInputAndReturnsStatusAndBothOutputs)
{
    // pwd -P prints the path with links resolved, so the expected one is resolved too.
    const QString folder = QDir(temp.folder("work dir")).canonicalPath();
    // printf repeats its format for each argument, which shows where one ends. $HOME and * have to
    // arrive as written, and the empty argument must not vanish.
    const Result result = shell(QStringLiteral("printf '[%s]' \"$@\"; echo; pwd -P; read line; "
                                               "echo \"got $line\"; echo oops >&2; exit 3"),
                                {"two words", "$HOME", "*", "--x", ""},
                                {.directory = folder, .input = QByteArray("hello\n")});
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.outputText(),
              "[two words][$HOME][*][--x][]\n" + folder + "\ngot hello\n");
    EXPECT_EQ(result.stderr, "oops\n");
}

TEST_F(ProcessRunnerTest, EnvironmentReplacesTheWholeOneOrIsInherited)
{
    QProcessEnvironment own;
    own.insert("GREETING", "two words");
    own.insert("EMPTY", "");
    const Result replaced = run("/usr/bin/env", {}, {.environment = own});
    QStringList lines = replaced.outputText().split('\n', Qt::SkipEmptyParts);
    // env promises no order, so the lines are sorted before they are compared.
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"EMPTY=", "GREETING=two words"}));

    qputenv("TARNWICK_PROBE", "inherited");
    const Result inherited = run("/usr/bin/env", {});
    // Removed at once, since the variable was set for this whole test program.
    qunsetenv("TARNWICK_PROBE");
    EXPECT_TRUE(inherited.outputText().contains("TARNWICK_PROBE=inherited\n"));
}

TEST_F(ProcessRunnerTest, WithoutInputTheChildReadsTheNullDevice)
{
    // cat copies until its input ends. On an inherited terminal or pipe it could wait forever; the
    // null device ends at once.
    const Result result = run("/usr/bin/cat", {});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.stdout.isEmpty());
}

TEST_F(ProcessRunnerTest, DiscardedOrFiledOutputIsNotCollected)
{
    const QString script = QStringLiteral("printf out; printf err >&2");

    // Output settings concern standard output alone: standard error is still collected here and in
    // the filed case below.
    const Result discarded = shell(script, {}, {.output = Output::discard()});
    EXPECT_TRUE(discarded.stdout.isEmpty());
    EXPECT_EQ(discarded.stderr, "err");

    QFile file(temp / "out.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The child writes through the descriptor, not through QFile's buffer. The descriptor stays
    // the test's to close.
    const Result filed = shell(script, {}, {.output = Output::file(file.handle())});
    file.close();
    EXPECT_TRUE(filed.stdout.isEmpty());
    EXPECT_EQ(filed.stderr, "err");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "out");
}

TEST_F(ProcessRunnerTest, MegabytesOnAllThreeStreamsAtOnceNeverDeadlock)
{
    // tee copies its input to both outputs as it reads: every pipe is full
    // while the others still wait.
    const QByteArray input = someBytes(6 * 1024 * 1024);
    QByteArray streamed;
    std::thread::id streamingThread;
    Result result;
    std::thread::id workerThread;
    onOwnThread([&] {
        workerThread = std::this_thread::get_id();
        result = run("/usr/bin/tee", {"/dev/stderr"},
                     {.input = input, .onStderr = [&](const QByteArray& chunk) {
                          streamed += chunk;
                          // The callback runs on the thread that called run(), as checked below,
                          // so `streamed` needs no lock.
                          streamingThread = std::this_thread::get_id();
                      }});
    });
    EXPECT_EQ(result.status, 0);
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print megabytes when it fails.
    EXPECT_TRUE(result.stdout == input);
    EXPECT_TRUE(result.stderr == input);
    EXPECT_TRUE(streamed == result.stderr);
    EXPECT_EQ(streamingThread, workerThread);
}

TEST_F(ProcessRunnerTest, StreamedOutputArrivesWholeInOrderAndIsNotCollected)
{
    const QByteArray input = someBytes(3 * 1024 * 1024);
    QByteArray streamedOut;
    QByteArray streamedError;
    Result result;
    onOwnThread([&] {
        result = run("/usr/bin/tee", {"/dev/stderr"},
                     {.input = input,
                      .onStdout = [&](const QByteArray& chunk) { streamedOut += chunk; },
                      .onStderr = [&](const QByteArray& chunk) { streamedError += chunk; }});
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(streamedOut == input);
    EXPECT_TRUE(streamedError == input);
    // The two streams differ: standard output that goes to a callback is not collected, while
    // standard error is both streamed and collected.
    EXPECT_TRUE(result.stdout.isEmpty());
    EXPECT_TRUE(result.stderr == input);
}

TEST_F(ProcessRunnerTest, MegabytesWrittenToErrorFirstThenOutputComplete)
{
    Result result;
    onOwnThread([&] {
        // Standard error fills up before standard output gets its first byte. A reader that
        // emptied standard output first would wait for a child that is itself stuck.
        result = shell(QStringLiteral("head -c 3000000 /dev/zero >&2; head -c 5000000 /dev/zero; "
                                      "head -c 3000000 /dev/zero >&2"));
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.stdout.size(), 5000000);
    EXPECT_EQ(result.stderr.size(), 6000000);
}

TEST_F(ProcessRunnerTest, OutputBeyondItsLimitIsCutAndAChildThatWritesOnEnds)
{
    // yes(1) never stops by itself: only the closed pipe ends it.
    Result result;
    // Each "abc" line has 4 bytes with its newline, so the limit cuts after exactly 25000 lines.
    onOwnThread([&] { result = run("/usr/bin/yes", {"abc"}, {.outputLimit = 100'000}); });
    // This needs SIGPIPE to have its default action in the child; if it were ignored, yes would
    // get a write error and exit with a status of its own.
    EXPECT_EQ(result.status, SIGPIPE);
    EXPECT_EQ(result.stdout.size(), 100'000);
    EXPECT_TRUE(result.stdout.startsWith("abc\nabc\n"));

    // Output within the limit is whole, and the child ends by itself.
    onOwnThread([&] { result = shell(QStringLiteral("printf 12345"), {}, {.outputLimit = 5}); });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.stdout, QByteArray("12345"));
}

TEST_F(ProcessRunnerTest, ChildThatStopsReadingItsInputEndsTheRunNormally)
{
    // Default SIGPIPE handling: a broken pipe the runner ran into would end
    // this test program.
    const auto previous = ::signal(SIGPIPE, SIG_DFL);
    // Twenty megabytes do not fit into a pipe, so input is still waiting to be written when the
    // child stops reading.
    const QByteArray input = someBytes(20'000'000);
    // The first script exits without reading. The second closes its input and lives on for 0.3
    // seconds, so after the broken pipe the run still has to wait for the child to get its 7.
    for (const QString& script : {QStringLiteral("exit 7"),
                                  QStringLiteral("exec 0<&-; sleep 0.3; exit 7")}) {
        Result result;
        onOwnThread([&] { result = shell(script, {}, {.input = input}); });
        EXPECT_EQ(result.status, 7) << script.toStdString();
    }
    ::signal(SIGPIPE, previous);
}

TEST_F(ProcessRunnerTest, StopTestEndsTheChildWithSigtermAndIsNotAskedAgain)
{
    for (const int stopOnCall : {1, 3}) {
        int calls = 0;
        Result result;
        onOwnThread([&] {
            // True is returned on one call only. A further question after the stop would push
            // `calls` past stopOnCall and fail the count below, and one stop has to be enough to
            // end the child.
            result = run("/usr/bin/sleep", {"60"}, {.shouldStop = [&] { return ++calls == stopOnCall; }});
        });
        EXPECT_EQ(result.status, SIGTERM) << stopOnCall;
        EXPECT_EQ(calls, stopOnCall);
    }
}

TEST_F(ProcessRunnerTest, AStoppedChildThatIgnoresSigtermIsKilled)
{
    // The child says when it ignores SIGTERM; only then is it asked to stop.
    const QString ready = temp / "ready";
    Result result;
    onOwnThread([&] {
        // The script makes the file named by $1 only after the trap is set, so its existence shows
        // that SIGTERM no longer ends the shell.
        result = shell(QStringLiteral("trap '' TERM; : > \"$1\"; while :; do sleep 0.1; done"), {ready},
                       {.shouldStop = [&] { return QFile::exists(ready); }});
    });
    EXPECT_EQ(result.status, SIGKILL);
}

// Whether a process still lives; a zombie waiting for its parent counts as
// ended.
bool alive(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // No stat file means the process is gone altogether.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The name stands in parentheses and may itself hold blanks or a ')', so the last one is
    // sought. In "123 (sh) S" it is at index 7 and the state letter two further on, at 9.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.size() > close + 2 && line[close + 2] != 'Z';
}

TEST_F(ProcessRunnerTest, MergedErrorsArriveInOutputInTheOrderWritten)
{
    // The order can only hold if both streams go into one pipe; with two, nothing tells which line
    // came first. Children with and without limits are both tried.
    for (const std::optional<ResourceLimits>& limits : {std::optional<ResourceLimits>(),
                                                         std::optional(ResourceLimits{.processorSeconds = 9})}) {
        const Result result = shell(QStringLiteral("echo one; echo two >&2; echo three"), {},
                                    {.limits = limits, .mergeErrors = true});
        EXPECT_EQ(result.stdout, "one\ntwo\nthree\n");
        EXPECT_TRUE(result.stderr.isEmpty());
    }
}

TEST_F(ProcessRunnerTest, AGroupStopEndsWhatTheShellStartedAndOnlyAPlainStopLeavesIt)
{
    for (const bool group : {true, false}) {
        const QString pidFile = temp / QStringLiteral("pid-%1").arg(group);
        Result result;
        onOwnThread([&] {
            // The shell writes the pid of its background sleep, then waits. The stop looks at the
            // file's size, not its existence, because the redirection creates the file before echo
            // fills it.
            result = shell(QStringLiteral("sleep 100 & echo $! > \"$1\"; wait"), {pidFile},
                           {.shouldStop = [&] { return QFileInfo(pidFile).size() > 0; }, .stopGroup = group});
        });
        QFile file(pidFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const pid_t child = file.readAll().trimmed().toInt();
        ASSERT_GT(child, 0);
        EXPECT_EQ(result.status, SIGTERM);
        // Stopping the group reaches the sleep as well. A plain stop ends the shell alone and the
        // sleep runs on, so the round finishes by killing it.
        EXPECT_EQ(alive(child), !group) << group;
        ::kill(child, SIGKILL);
    }
}

TEST_F(ProcessRunnerTest, AGroupMemberThatIgnoresTheStopIsKilledAfterTheGrace)
{
    const QString pidFile = temp / "pid";
    Result result;
    const auto started = std::chrono::steady_clock::now();
    onOwnThread([&] {
        // The inner shell ignores SIGTERM and then becomes sleep through exec, which keeps both
        // its pid and the ignored signal. The outer shell does end at the stop, so the runner has
        // to look after the group beyond its own child.
        result = shell(QStringLiteral("sh -c 'trap \"\" TERM; echo $$ > \"$1\"; exec sleep 100' sh \"$1\" & wait"),
                       {pidFile}, {.shouldStop = [&] { return QFileInfo(pidFile).size() > 0; }, .stopGroup = true});
    });
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t child = file.readAll().trimmed().toInt();
    // No stopGrace is given, so the default applies, and SIGKILL comes no sooner than three
    // seconds after the stop.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_FALSE(alive(child));
}

TEST_F(ProcessRunnerTest, AShortGraceKillsAChildThatIgnoresTheStopBeforeItGoesOn)
{
    // The child answers the stop by carrying on two seconds more; a grace of
    // a fifth of a second leaves it no time to.
    const QString marks = temp / "marks";
    Result result;
    onOwnThread([&] {
        // SIGTERM interrupts `wait`, the trap writes "asked", and the shell goes on to its second
        // sleep. It would write "survived" after that, but the 200 ms grace ends long before those
        // two seconds.
        result = shell(QStringLiteral("trap 'echo asked >> \"$1\"' TERM; echo started >> \"$1\"; "
                                      "sleep 2 & wait; sleep 2; echo survived >> \"$1\""),
                       {marks},
                       {.shouldStop = [&] { return QFileInfo(marks).size() > 0; },
                        .stopGrace = std::chrono::milliseconds(200),
                        .stopGroup = true});
    });
    QFile file(marks);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // "asked" proves that SIGTERM came first and was handled; the missing "survived" proves that
    // SIGKILL did not wait for the sleep.
    EXPECT_EQ(file.readAll(), "started\nasked\n");
    EXPECT_EQ(result.status, SIGKILL);
}

TEST_F(ProcessRunnerTest, SignalEndedChildReportsTheSignalNumber)
{
    // $$ is the shell itself. Exit codes and signal numbers share the status field, so the number
    // alone does not tell an exit with 9 from a SIGKILL.
    EXPECT_EQ(shell(QStringLiteral("kill -KILL $$")).status, SIGKILL);
}

TEST_F(ProcessRunnerTest, ProcessLeftBehindHoldingThePipesDoesNotKeepTheRunWaiting)
{
    // The background sleep inherits the output pipes, so they would not reach their end for 300
    // seconds. The run has to finish once its own child has ended, and still return the pid that
    // was echoed.
    const Result result = shell(QStringLiteral("sleep 300 & echo $!"));
    const pid_t leftBehind = result.outputText().trimmed().toInt();
    ASSERT_GT(leftBehind, 0);
    ::kill(leftBehind, SIGKILL);
    EXPECT_EQ(result.status, 0);
}

// Limits or none, a child is started the same way.
const std::optional<ResourceLimits> kLimitsOrNone[] = {
    std::nullopt, ResourceLimits{.addressSpace = quint64(1) << 30, .processorSeconds = 7}};

TEST_F(ProcessRunnerTest, ChildStartsWithCleanSignalsAndOnlyItsStandardDescriptors)
{
    // Without O_CLOEXEC this descriptor passes to a child unless the runner sees to it.
    const int stray = ::open("/dev/null", O_RDONLY);  // inheritable on purpose
    ASSERT_GE(stray, 0);
    const auto previous = ::signal(SIGPIPE, SIG_IGN);
    for (const std::optional<ResourceLimits>& limits : kLimitsOrNone) {
        Result signals;
        Result descriptors;
        onOwnThread([&] {
            sigset_t terminate;
            sigemptyset(&terminate);
            sigaddset(&terminate, SIGTERM);
            // A blocked signal stays blocked across fork and exec. The mask belongs to this worker
            // thread, so it ends with the thread and the rest of the test program is not affected.
            pthread_sigmask(SIG_BLOCK, &terminate, nullptr);
            // grep reads the status file of its own process, so the two lines describe the child.
            signals = run("/usr/bin/grep", {"-E", "^Sig(Blk|Ign)", "/proc/self/status"}, {.limits = limits});
            descriptors = shell(QStringLiteral("[ -e /proc/$$/fd/$1 ] && echo leaked; exit 0"),
                                {QString::number(stray)}, {.limits = limits});
        });

        const QStringList lines = signals.outputText().split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2) << signals.outputText().toStdString();
        EXPECT_EQ(lines[0], "SigBlk:\t0000000000000000") << limits.has_value();
        ASSERT_TRUE(lines[1].startsWith("SigIgn:\t"));
        // "SigIgn:" and the tab make 8 characters; the rest is the mask in hexadecimal.
        const qulonglong ignored = lines[1].mid(8).toULongLong(nullptr, 16);
        // Signal n has bit n - 1, so SIGPIPE, number 13, is 0x1000. Other bits are left unchecked.
        EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0U) << limits.has_value();
        EXPECT_EQ(descriptors.outputText(), "") << limits.has_value();
    }
    ::signal(SIGPIPE, previous);
    ::close(stray);
}

// The limits are the child's before its program runs, and the child is
// otherwise started as any other: folder, input, output.
TEST_F(ProcessRunnerTest, ALimitedChildRunsUnderItsLimitsFromItsFirstInstruction)
{
    const QString folder = QDir(temp.folder("work")).canonicalPath();
    const Result limited = shell(QStringLiteral("ulimit -v; ulimit -t; pwd -P; read line; echo \"got $line\""), {},
                                 {.directory = folder, .input = QByteArray("hello\n"), .limits = kLimitsOrNone[1]});
    EXPECT_EQ(limited.status, 0);
    // ulimit -v counts in KiB: 1 << 30 bytes divided by 1024 is 1048576. The 7 is the processor
    // time in seconds.
    EXPECT_EQ(limited.outputText(), "1048576\n7\n" + folder + "\ngot hello\n");

    // A child that spins past its processor time is ended by the kernel.
    const Result spinning = shell(QStringLiteral("while :; do :; done"), {},
                                  {.limits = ResourceLimits{.processorSeconds = 1}});
    // The kernel sends SIGXCPU at the soft processor limit; SIGKILL, which belongs to the hard
    // limit, would give another status.
    EXPECT_EQ(spinning.status, SIGXCPU);
}

// Started from a terminal, this program has one; a child must not, or a
// tool that asks on /dev/tty waits for an answer nobody sees.
TEST_F(ProcessRunnerTest, AChildRunsInASessionOfItsOwnWithoutTheTerminal)
{
    using namespace std::chrono_literals;
    // The case runs twice. The first pass has no terminal of its own, so it starts a copy of
    // itself under one, takes over the copy's result and returns; the copy finds underTerminal()
    // true and does the real checks below.
    if (!underTerminal()) {
        const TerminalRun copy = runCaseUnderTerminal(60s);
        ASSERT_TRUE(copy.finished) << "the case under a terminal did not end:\n" << copy.output.toStdString();
        EXPECT_EQ(copy.status, 0) << copy.output.toStdString();
        return;
    }
    // Shows that there is a terminal to lose. Without one the child's failure to open /dev/tty
    // would prove nothing.
    const FileDescriptor terminal(::open("/dev/tty", O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(terminal.isOpen()) << "script gave this program no terminal";

    // A child with limits is started another way; it leaves the terminal too.
    for (const std::optional<ResourceLimits>& limits : kLimitsOrNone) {
        Result reached;
        Result session;
        onOwnThread([&] {
            // The redirection fails, and with it the script, when the session has no controlling
            // terminal.
            reached = shell(QStringLiteral(": </dev/tty"), {}, {.limits = limits});
            // Field 6 of /proc/<pid>/stat is the session; the shell's name has no blank.
            session = shell(QStringLiteral("read -r pid name state parent group session rest </proc/$$/stat; "
                                           "[ \"$session\" = $$ ] || echo \"in session $session\"; "
                                           "read -r line; echo \"read: $line\""),
                            {}, {.limits = limits});
        });
        EXPECT_NE(reached.status, 0) << "the child opened this program's terminal; limits: " << limits.has_value();
        EXPECT_EQ(session.outputText(), "read: \n")
            << "its standard input is not the null device, or it shares a session; limits: " << limits.has_value();
    }
}

TEST_F(ProcessRunnerTest, RunsOnSeveralThreadsKeepTheirOwnChildren)
{
    constexpr int kRuns = 8;
    std::array<Result, kRuns> results;
    std::vector<std::thread> workers;
    for (int index = 0; index < kRuns; ++index) {
        workers.emplace_back([&results, index] {
            // Each run differs in all it can mix up: run 3 sends 300003 bytes, writes "3" to
            // standard error and exits with 3. A crossed pipe, or a wait that took another run's
            // child, would show in the results.
            results[index] = shell(QStringLiteral("cat; printf %s \"$1\" >&2; exit $1"),
                                   {QString::number(index)},
                                   {.input = someBytes(300'000 + index)});
        });
    }
    // `results` is read only after the joins; until then each worker writes its own element and no
    // other.
    for (std::thread& worker : workers)
        worker.join();
    for (int index = 0; index < kRuns; ++index) {
        EXPECT_EQ(results[index].status, index);
        EXPECT_TRUE(results[index].stdout == someBytes(300'000 + index)) << index;
        EXPECT_EQ(results[index].stderr, QByteArray::number(index));
    }
}

TEST_F(ProcessRunnerTest, LaunchFailuresThrowAndLeaveNothingOpen)
{
    const QString script = temp.file("script.sh", "#!/bin/sh\necho hi\n");  // not executable
    const ByteFiles files(temp.path());
    files.makeFolder(kLatin1Folder);
    // The folder's path in the text form that run() takes, although its bytes are not valid UTF-8.
    const QString latin1Folder = localPath(files.at(kLatin1Folder));
    const struct {
        QString program;
        std::optional<QString> directory;
        int code;
        QString mentioned;
        // A missing program and a missing working folder both give ENOENT, so only the message can
        // tell them apart.
        bool folderMissing;
    } cases[] = {
        {temp / "nowhere-tool", std::nullopt, ENOENT, "nowhere-tool", false},
        {"sh", std::nullopt, ENOENT, "sh", false},  // relative paths are never looked up
        {script, std::nullopt, EACCES, "script.sh", false},
        {temp.path(), std::nullopt, EACCES, QFileInfo(temp.path()).fileName(), false},
        {kShell, temp / "no folder", ENOENT, temp / "no folder", true},
        // Folders whose names are not UTF-8: found by their bytes, shown as text.
        {temp / "nowhere-tool", latin1Folder, ENOENT, "nowhere-tool", false},
        {kShell, latin1Folder + "/gone", ENOENT, "/\uFFFDt\uFFFD/gone", true},
    };
    // Seven cases, each with and without limits, make 14 failed starts. All are given input, so a
    // pipe end left open by a failure would raise the count at the end.
    const int before = openDescriptorCount();
    for (const std::optional<ResourceLimits>& limits : kLimitsOrNone) {
        for (const auto& [program, directory, code, mentioned, folderMissing] : cases) {
            try {
                run(program, {"-c", "exit 0"}, {.directory = directory, .input = QByteArray("x"), .limits = limits});
                // Reached only if run() returns, which means that a child was started.
                ADD_FAILURE() << "started " << program.toStdString();
            } catch (const LaunchError& error) {
                EXPECT_EQ(error.code(), code) << program.toStdString();
                EXPECT_TRUE(error.message().contains(mentioned)) << error.message().toStdString();
                EXPECT_EQ(error.message().contains(QStringLiteral("doesn’t exist")), folderMissing)
                    << error.message().toStdString();
            }
        }
    }
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST(ProcessRunnerResultTest, TextsDecodeWithRepairAndOnlyTheErrorIsTrimmed)
{
    const Result result{.status = 1,
                        .stdout = QByteArray("a\xff\n"),
                        .stderr = QByteArray("  \nfatal: refused\n\n")};
    // Blanks and newlines go from both ends of the error, while the output below keeps its last
    // newline.
    EXPECT_EQ(result.errorText(), "fatal: refused");
    EXPECT_EQ(result.outputText(), "a" + kReplacement + "\n");
}

TEST(TextChunksTest, CharactersSplitAcrossChunksComeOutWhole)
{
    const struct {
        // texts[i] is what feeding chunks[i] has to return, and `flushed` is what is left at the
        // end. The first byte of "é", C3, gives nothing until A9 completes it. After "ab" a lone
        // C3 is held back and comes out of the flush as U+FFFD.
        QList<QByteArray> chunks;
        QStringList texts;
        QString flushed;
    } cases[] = {
        {{"\xC3", "\xA9"}, {"", QString::fromUtf8("é")}, ""},
        {{"\xE2\x82", "\xAC"}, {"", QString::fromUtf8("€")}, ""},
        {{"\xF0", "\x9F", "\x98", "\x80"}, {"", "", "", QString::fromUtf8("😀")}, ""},
        {{"ab\xC3"}, {"ab"}, kReplacement},
        {{"abc"}, {"abc"}, ""},
        // broken: passed on and repaired as if it had come in one piece
        {{"\xE2\x82", "A"}, {"", QString::fromUtf8("\xE2\x82" "A")}, ""},
    };
    for (const auto& [chunks, texts, flushed] : cases) {
        TextChunks stream;
        for (qsizetype i = 0; i < chunks.size(); ++i)
            EXPECT_EQ(stream.feed(chunks[i]), texts[i]) << i << ": " << chunks[i].toHex().data();
        EXPECT_EQ(stream.flush(), flushed);
        // The first flush gave up what was held, so a second has nothing left.
        EXPECT_EQ(stream.flush(), "");
    }
}

TEST(TextChunksTest, AnySplitOfValidTextGivesTheTextBack)
{
    // Holds characters of one to four bytes in UTF-8, such as G, ü, 世 and 😀, so cuts can fall at
    // each position inside one.
    const QString text = QString::fromUtf8("Grüße, 世界 😀 € — naïve ✓").repeated(50);
    const QByteArray bytes = text.toUtf8();
    // The seed is fixed, so a failing round can be repeated with the same cuts.
    QRandomGenerator generator(11);
    for (int round = 0; round < 20; ++round) {
        TextChunks stream;
        QString joined;
        for (qsizetype at = 0; at < bytes.size();) {
            // bounded(1, 6) excludes its upper end, giving 1 to 5 bytes. The minimum keeps the
            // last piece within the array, as sliced() requires.
            const qsizetype size = std::min<qsizetype>(generator.bounded(1, 6), bytes.size() - at);
            joined += stream.feed(QByteArrayView(bytes).sliced(at, size));
            at += size;
        }
        // Valid text leaves nothing incomplete at its end; a character that was still held would
        // come out here as a replacement and break the comparison.
        joined += stream.flush();
        EXPECT_EQ(joined, text) << round;
    }
}

} // namespace
} // namespace tarnwick::test
