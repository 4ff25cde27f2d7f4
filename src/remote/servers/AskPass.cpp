/*
 * Serves one password over a Unix socket to a script that the child is told to run through its
 * environment. The constructor builds the folder, script and listening socket, then hands the
 * socket to a detached thread; a failure on the way undoes the earlier steps. The thread and the
 * object share only a cancel flag and a semaphore, through which `stop` ends the serving before it
 * closes the socket and removes the folder.
 */
#include "remote/servers/AskPass.h"

#include "core/jobs/CancelFlag.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "remote/servers/RemoteError.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tarnwick {
namespace {

// The script holds no secret, only the name of the variable with the socket's path. It is written
// with `sizeof` minus one, leaving out the terminating zero.
constexpr char kScript[] = "#!/bin/sh\nexec /usr/bin/nc -d -U \"$VL_ASKPASS_SOCKET\"\n";
static_assert(sizeof(kScript) - 1 == 54);

RemoteError cannotPrepare()
{
    return RemoteError::failed(localized(QStringLiteral("Can’t prepare the password helper.")));
}

void removeFolder(const QByteArray& folder)
{
    // Only what the helper made there, so nothing else is ever deleted.
    ::unlink((folder + "/askpass").constData());
    ::unlink((folder + "/s").constData());
    ::rmdir(folder.constData());
}

void writeScript(const QByteArray& path)
{
    // O_EXCL refuses a file that is already there. The umask can take bits off the mode given
    // here, hence the `chmod` at the end.
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    const bool written = descriptor >= 0 && ::write(descriptor, kScript, sizeof(kScript) - 1)
                                                == ssize_t(sizeof(kScript) - 1);
    // Saved at once, since `close` may change `errno`.
    const int code = errno;
    if (descriptor >= 0)
        ::close(descriptor);
    if (!written)
        throw PosixError(code, errorReason(code));
    ::chmod(path.constData(), 0700);
}

void serve(int socket, std::shared_ptr<CancelFlag> stop, QByteArray reply, std::shared_ptr<std::binary_semaphore> done)
{
    while (!stop->isCancelled()) {
        // Waiting at most 200 ms at a time lets the loop notice the flag even when nobody
        // connects.
        pollfd waiting{socket, POLLIN, 0};
        if (::poll(&waiting, 1, 200) > 0 && (waiting.revents & POLLIN)) {
            const int connection = ::accept4(socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                // A client that went away must not end the program.
                [[maybe_unused]] const auto sent =
                    ::send(connection, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
                ::close(connection);
            }
        }
    }
    done->release();
}

} // namespace

AskPass::AskPass(const QString& password)
    : stop_(std::make_shared<CancelFlag>()), done_(std::make_shared<std::binary_semaphore>(0))
{
    QByteArray folderTemplate = nativePath(QDir::tempPath() + QStringLiteral("/vlap-XXXXXX"));
    // Replaces the X's in place, so the template holds the real path afterwards.
    if (!::mkdtemp(folderTemplate.data()))
        throw cannotPrepare();
    const QByteArray folder = folderTemplate;
    folder_ = pathText(folder);
    socketPath_ = folder_ + QStringLiteral("/s");
    script_ = folder_ + QStringLiteral("/askpass");
    try {
        writeScript(folder + "/askpass");
    } catch (...) {
        removeFolder(folder);
        throw;
    }
    const QByteArray socketBytes = folder + "/s";
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    if (socket < 0 || socketBytes.size() > 103) {
        if (socket >= 0)
            ::close(socket);
        removeFolder(folder);
        throw cannotPrepare();
    }
    address.sun_family = AF_UNIX;
    // The address was zero-filled, so the path ends in a zero although only its own bytes are
    // copied.
    std::memcpy(address.sun_path, socketBytes.constData(), size_t(socketBytes.size()));
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(socket, 4) != 0) {
        ::close(socket);
        removeFolder(folder);
        throw cannotPrepare();
    }
    // The folder already keeps others out; the socket says so too.
    ::chmod(socketBytes.constData(), 0600);
    listener_ = socket;
    // The socket is listening already, so a child that connects before the thread runs waits in
    // the queue. The thread gets copies and shared pointers, never `this`.
    std::thread(serve, socket, stop_, password.toUtf8() + '\n', done_).detach();
}

QMap<QString, QString> AskPass::environment() const
{
    return {{QStringLiteral("SSH_ASKPASS"), script_},
            {QStringLiteral("SSH_ASKPASS_REQUIRE"), QStringLiteral("force")},
            {QStringLiteral("VL_ASKPASS_SOCKET"), socketPath_},
            {QStringLiteral("DISPLAY"), QStringLiteral(":0")}};
}

void AskPass::stop()
{
    stop_->cancel();
    // Waits until the thread has left its loop: closing the socket earlier could leave it polling
    // a number that another file has taken. The semaphore is released once, so a second call would
    // wait forever.
    done_->acquire();
    ::close(listener_);
    removeFolder(nativePath(folder_));
}

} // namespace tarnwick
