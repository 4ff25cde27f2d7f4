/*
 * Computes a file's digest by streaming its content through a hasher. The file is opened and
 * checked through its descriptor, then each round fills the buffer, hashes it, reports progress
 * and asks whether to stop. Refusals, read failures and a stop leave as a PosixError with
 * translated text, so a digest is returned only after reading to the end.
 */
#include "files/checksum/ChecksumDigest.h"

#include "files/checksum/ChecksumHasher.h"
#include "platform/PosixError.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick::Checksum {
namespace {

constexpr std::size_t kChunk = 4 * 1024 * 1024;

// Taking the code by value keeps errno as it was before the translation calls, which might change
// it.
[[noreturn]] void unreadable(int code)
{
    throw PosixError(code, localized(u"It couldn't be read: %1."_s).arg(errorReason(code)));
}

// ECANCELED lets a caller tell a stop from a real failure.
[[noreturn]] void stopped() { throw PosixError(ECANCELED, localized(u"Stopped."_s)); }

} // namespace

QString digest(const QUrl& file, Algorithm algorithm, const std::function<void(double)>& progress,
               const std::function<bool()>& isCancelled)
{
    const QByteArray path = nativePath(file);
    // A nonzero code ends the call like a read error, before the file is opened.
    if (const int fault = FileSystemFaults::errorFor(FileSystemFaults::Call::read, path))
        unreadable(fault);
    // Not blocking on open: a FIFO with no writer would otherwise wait for
    // one; what is opened is then refused unless it is a regular file.
    const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        unreadable(errno);
    // Asks the open descriptor rather than the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        unreadable(errno);
    if (S_ISDIR(status.st_mode))
        throw PosixError(EISDIR, localized(u"It's a folder, not a file."_s));
    if (!S_ISREG(status.st_mode))
        throw PosixError(EINVAL, localized(u"It isn't an ordinary file."_s));
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    // Used for progress only; the loop runs to the real end of the file. If the file grows, the
    // share is capped at 1.
    const qint64 size = status.st_size;
    if (isCancelled())
        stopped();
    Hasher hasher(algorithm);
    std::vector<unsigned char> buffer(kChunk);
    qint64 done = 0;
    for (;;) {
        // A whole chunk per round where the file has it, so progress and
        // the stop question come once per 4 MiB.
        std::size_t filled = 0;
        // One read may return less than asked, so this repeats until the chunk is full or the file
        // ends. A 10 MiB file takes rounds of 4, 4 and 2 MiB and reports 0.4, 0.8 and 1.
        while (filled < kChunk) {
            const ssize_t got = ::read(fd.get(), buffer.data() + filled, kChunk - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                unreadable(errno);
            if (got == 0)
                break;
            filled += std::size_t(got);
        }
        // Reached for an empty file, or when the size is an exact multiple of the chunk: 8 MiB
        // ends in a third, empty round.
        if (filled == 0)
            break;
        hasher.update(buffer.data(), filled);
        done += qint64(filled);
        if (size > 0)
            progress(std::min(1.0, double(done) / double(size)));
        if (isCancelled())
            stopped();
        if (filled < kChunk)
            break;
    }
    // For an empty file this is the only report.
    progress(1.0);
    return QString::fromLatin1(hasher.finish().toHex());
}

} // namespace tarnwick::Checksum
