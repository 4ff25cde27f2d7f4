#include "support/RealRefusals.h"

#include <QFile>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace tarnwick::test {
namespace {

constexpr int kCannotDropPrivileges = 2;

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

} // namespace

std::optional<QByteArray> runAsNobody(const std::function<QByteArray()>& step)
{
    int channel[2];
    if (::pipe(channel) != 0)
        throw std::runtime_error("cannot make a pipe");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("cannot fork");
    if (child == 0) {
        ::close(channel[0]);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0
            || ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(kCannotDropPrivileges);
        writeAll(channel[1], step());
        ::_exit(0);
    }
    ::close(channel[1]);
    const QByteArray answer = readAll(channel[0]);
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        throw std::runtime_error("the unprivileged child did not end normally");
    if (WEXITSTATUS(status) == kCannotDropPrivileges)
        return std::nullopt;
    return answer;
}

void giveToNobody(const QString& path)
{
    if (::lchown(QFile::encodeName(path).constData(), kNobody, kNobody) != 0)
        throw std::runtime_error("cannot give " + path.toStdString() + " to nobody");
}

std::unique_ptr<QTemporaryDir> folderOnAnotherVolume(const QString& path)
{
    struct stat here, there;
    if (::stat(QFile::encodeName(path).constData(), &here) != 0 || ::stat("/dev/shm", &there) != 0
        || here.st_dev == there.st_dev || ::access("/dev/shm", W_OK) != 0)
        return nullptr;
    auto folder = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/tarnwick-test-XXXXXX"));
    return folder->isValid() ? std::move(folder) : nullptr;
}

} // namespace tarnwick::test
