#include "support/CrashReport.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace tarnwick::test {

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
namespace {

void printStack(int number)
{
    constexpr char heading[] = "\n*** crashed with signal ";
    // strsignal translates, and so may allocate: after heap corruption (a
    // malloc abort) that would wait forever on the allocator's lock.
    const char* name = sigdescr_np(number);
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, heading, sizeof heading - 1);
    written = write(STDERR_FILENO, name, strlen(name));
    written = write(STDERR_FILENO, ", stack:\n", 9);
    std::array<void*, 64> frames{};
    backtrace_symbols_fd(frames.data(), backtrace(frames.data(), int(frames.size())), STDERR_FILENO);
    // Dies of the same signal, so that the test runner reports it as before.
    signal(number, SIG_DFL);
    raise(number);
}

} // namespace

void reportCrashes()
{
    // The first backtrace loads its unwinder; a crashing process must not.
    std::array<void*, 1> warmUp{};
    backtrace(warmUp.data(), 1);
    // A stack overflow still has a stack to report from.
    static std::array<char, 64 * 1024> alternate{};
    stack_t stack{};
    stack.ss_sp = alternate.data();
    stack.ss_size = alternate.size();
    sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_handler = printStack;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (const int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(number, &action, nullptr);
}
#else
void reportCrashes() {}
#endif

} // namespace tarnwick::test
