/*
 * Gets real permission and cross-volume errors for tests run as root. One function forks a child
 * that gives up root before it runs the step, another hands an entry to that user, and the third
 * finds a folder on a different device.
 */
#include "support/RealRefusals.h"

#include "support/ChildRun.h"

#include <QFile>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace tarnwick::test {
namespace {

constexpr int kCannotDropPrivileges = 2;

} // namespace

std::optional<QByteArray> runAsNobody(const std::function<QByteArray()>& step)
{
    const ForkedEnd end = runForked(
        [] {
            // Groups go first and the user last: once the user ID is no longer root's, the process
            // may not change its groups.
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0
                || ::setresuid(kNobody, kNobody, kNobody) != 0)
                return kCannotDropPrivileges;
            return 0;
        },
        step);
    if (end.status < 0)
        throw std::runtime_error("the unprivileged child did not end normally");
    if (end.status == kCannotDropPrivileges)
        return std::nullopt;
    return end.answer;
}

void giveToNobody(const QString& path)
{
    if (::lchown(QFile::encodeName(path).constData(), kNobody, kNobody) != 0)
        throw std::runtime_error("cannot give " + path.toStdString() + " to nobody");
}

std::unique_ptr<QTemporaryDir> folderOnAnotherVolume(const QString& path)
{
    struct stat here, there;
    // Differing device numbers show that the two paths lie on separate volumes, where a rename
    // from one to the other fails.
    if (::stat(QFile::encodeName(path).constData(), &here) != 0 || ::stat("/dev/shm", &there) != 0
        || here.st_dev == there.st_dev || ::access("/dev/shm", W_OK) != 0)
        return nullptr;
    auto folder = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/tarnwick-test-XXXXXX"));
    return folder->isValid() ? std::move(folder) : nullptr;
}

} // namespace tarnwick::test
