#include "support/ChildRun.h"

#include "platform/threads/ExitDrainedPool.h"
#include "platform/threads/WorkPool.h"
#include "support/PeakMemory.h"

#include <QDir>
#include <QThreadPool>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace tarnwick::test {
namespace {

[[maybe_unused]] void limitAddressSpace(quint64 more)
{
    const rlim_t limit = rlim_t(processStatusBytes("VmSize")) + more;
    const rlimit bound{limit, limit};
    ::setrlimit(RLIMIT_AS, &bound);
}

} // namespace

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

ForkedEnd runForked(const std::function<int()>& prepare, const std::function<QByteArray()>& step)
{
    int channel[2];
    if (::pipe(channel) != 0)
        throw std::runtime_error("cannot make a pipe");
    // The child has only this thread: a lock another thread held at the
    // fork (an allocator's, a sort's collator) would stay held in it for
    // good, and a pool's idle threads would be waited for at its end. So
    // the pools (the listings', the disk questions', every other one of the
    // program's own) are idle and without threads first.
    QThreadPool::globalInstance()->waitForDone();
    workPool().waitForDone();
    idleExitDrainedPools();
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("cannot fork");
    if (child == 0) {
        ::close(channel[0]);
        if (const int refused = prepare())
            ::_exit(refused);
        const QByteArray answer = step();
        for (qsizetype written = 0; written < answer.size();) {
            const ssize_t result =
                ::write(channel[1], answer.constData() + written, size_t(answer.size() - written));
            if (result <= 0)
                break;
            written += result;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    ForkedEnd end;
    char buffer[4096];
    for (ssize_t result; (result = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        end.answer.append(buffer, result);
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status))
        end.status = WEXITSTATUS(status);
    return end;
}

std::optional<QByteArray> runInChild(const std::function<QByteArray()>& step, const ChildLimits& limits)
{
    const ForkedEnd end = runForked(
        [&limits] {
            ::alarm(unsigned(limits.time.count()));
#if !defined(__SANITIZE_ADDRESS__)
            if (limits.moreAddressSpace)
                limitAddressSpace(*limits.moreAddressSpace);
#endif
            if (limits.openFiles || limits.spareOpenFiles) {
                rlimit descriptors{};
                ::getrlimit(RLIMIT_NOFILE, &descriptors);
                descriptors.rlim_cur = rlim_t(limits.openFiles ? *limits.openFiles
                                                               : openDescriptors() + *limits.spareOpenFiles);
                ::setrlimit(RLIMIT_NOFILE, &descriptors);
            }
            return 0;
        },
        step);
    if (end.status != 0)
        return std::nullopt;
    return end.answer;
}

} // namespace tarnwick::test
