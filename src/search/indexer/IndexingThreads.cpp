#include "search/indexer/IndexingThreads.h"

#include "platform/threads/ExitDrainedPool.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace tarnwick::IndexingThreads {

QThreadPool& pool()
{
    static QThreadPool& indexing = exitDrainedPool(2, std::chrono::seconds(2));
    return indexing;
}

void lowerPriority()
{
    // On Linux a thread's niceness is its own, set through its thread id;
    // Qt's thread priorities change nothing under the normal policy.
    const auto thread = id_t(::syscall(SYS_gettid));
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0 && current < kNiceness)
        ::setpriority(PRIO_PROCESS, thread, kNiceness);
}

} // namespace tarnwick::IndexingThreads
