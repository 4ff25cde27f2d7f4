#include "support/ChildRun.h"

#include <QFile>
#include <QList>
#include <QThreadPool>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace tarnwick::test {
namespace {

void writeAll(int fd, const QByteArray& data)
{
    for (qsizetype written = 0; written < data.size();) {
        const ssize_t result = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (result <= 0)
            return;
        written += result;
    }
}

QByteArray readAll(int fd)
{
    QByteArray data;
    char buffer[4096];
    for (ssize_t result; (result = ::read(fd, buffer, sizeof buffer)) > 0;)
        data.append(buffer, result);
    return data;
}

[[maybe_unused]] void limitAddressSpace(quint64 more)
{
    const rlim_t limit = rlim_t(processStatusBytes("VmSize")) + more;
    const rlimit bound{limit, limit};
    ::setrlimit(RLIMIT_AS, &bound);
}

} // namespace

std::optional<QByteArray> runInChild(const std::function<QByteArray()>& step, const ChildLimits& limits)
{
    int channel[2];
    if (::pipe(channel) != 0)
        throw std::runtime_error("cannot make a pipe");
    // The child would inherit the records of threads it does not have, and
    // Qt hands work to the global pool's waiting threads (smooth scaling of a
    // large picture does): the pool lets its threads go first, so the child
    // starts its own.
    QThreadPool::globalInstance()->waitForDone();
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("cannot fork");
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(unsigned(limits.time.count()));
#if !defined(__SANITIZE_ADDRESS__)
        if (limits.moreAddressSpace)
            limitAddressSpace(*limits.moreAddressSpace);
#endif
        if (limits.openFiles) {
            rlimit descriptors{};
            ::getrlimit(RLIMIT_NOFILE, &descriptors);
            descriptors.rlim_cur = rlim_t(*limits.openFiles);
            ::setrlimit(RLIMIT_NOFILE, &descriptors);
        }
        writeAll(channel[1], step());
        ::_exit(0);
    }
    ::close(channel[1]);
    const QByteArray answer = readAll(channel[0]);
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return answer;
}

qint64 processStatusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field) && line.indexOf(':') == qsizetype(qstrlen(field)))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

} // namespace tarnwick::test
