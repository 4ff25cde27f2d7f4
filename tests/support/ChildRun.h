#pragma once

#include <QByteArray>

#include <chrono>
#include <functional>
#include <optional>

// A step run in a child process of its own, for what must not reach the test
// program: a call that may hang, a limit on the process's descriptors or
// memory, the high-water mark of its resident memory.
namespace tarnwick::test {

// How a forked child ended: its exit status (-1 when it did not end by
// itself, killed or crashed) and what its step wrote back.
struct ForkedEnd {
    int status = -1;
    QByteArray answer;
};

// Forks; the child runs `prepare`, and when that answers 0, `step`, writes
// what the step returned back to this process and exits 0; otherwise it
// exits with `prepare`'s answer. Waits for the child. Qt's global pool, the
// work pool and the program's own exit-drained pools let their threads go
// first: the child would inherit the records of threads it does not have,
// Qt hands work to a pool's waiting threads, and a pool's end waits for
// its threads.
ForkedEnd runForked(const std::function<int()>& prepare, const std::function<QByteArray()>& step);

struct ChildLimits {
    // The child is killed when it has not ended by then.
    std::chrono::seconds time{60};
    // Address space the child may take beyond what it holds when it starts,
    // so a step that reads for ever fails instead of filling the machine.
    // Not applied under AddressSanitizer, which reserves terabytes at start.
    std::optional<quint64> moreAddressSpace{};
    // The soft limit of the descriptors the child may hold open.
    std::optional<quint64> openFiles{};
    // Descriptors the child may open beyond those it holds when it starts,
    // counted in the child: a count taken here is off by whatever this
    // process's other threads hold open for a moment.
    std::optional<quint64> spareOpenFiles{};
};

// Runs `step` in a child process and answers what it returned; none when
// the child did not end by itself in time, or crashed. The child is a fork of
// this process: it sees everything as it was but none of the threads, so
// `step` works on the calling thread, on threads it starts itself, on Qt's
// global pool or on the work pool (both emptied before the fork); other
// pools of this process are of no use in it.
// How many descriptors this process holds open now, the one that counts
// them included.
int openDescriptors();

std::optional<QByteArray> runInChild(const std::function<QByteArray()>& step, const ChildLimits& limits = {});

} // namespace tarnwick::test
