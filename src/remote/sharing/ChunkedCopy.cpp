/*
 * Copies one file in pieces, asking about cancellation before each piece and reporting the
 * fraction done. A source without a positive size goes whole through copyItem; otherwise a loop
 * lets the kernel move the bytes and turns to a read and write buffer when the kernel refuses.
 * Scope guards hold both descriptors, so a throw out of the loop, from a cancellation or a system
 * error, closes them and removes the unfinished destination.
 */
#include "remote/sharing/ChunkedCopy.h"

#include "platform/PosixError.h"
#include "platform/files/CopyFile.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "remote/sharing/ShareError.h"

#include <QByteArray>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace tarnwick::ShareService {
namespace {

constexpr qint64 kSmallChunk = 65'536;
constexpr qint64 kLargeChunk = 1'048'576;
constexpr qint64 kSmallFile = 13'107'200;
constexpr qint64 kMediumFile = 209'715'200;
constexpr double kReportStep = 0.005;

[[noreturn]] void fail(int code) { throw PosixError(code, errorReason(code)); }

void writeAll(int file, const char* bytes, qint64 count)
{
    // A write may take fewer bytes than asked, so pointer and count move on by what it took; an
    // interrupted one is repeated.
    while (count > 0) {
        const ssize_t written = ::write(file, bytes, size_t(count));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        bytes += written;
        count -= written;
    }
}

} // namespace

qint64 chunkSize(qint64 size)
{
    if (size < kSmallFile)
        return kSmallChunk;
    // The three ranges meet without a jump: 13,107,200 / 200 is 65,536 and 209,715,200 / 200 would
    // be 1,048,576. A file of 104,857,600 bytes gets chunks of 524,288.
    if (size < kMediumFile)
        return size / 200;
    return kLargeChunk;
}

void copy(const QUrl& source, const QUrl& destination, const std::function<bool()>& isCancelled,
          const std::function<void(double)>& progress)
{
    const QByteArray from = nativePath(source);
    const QByteArray to = nativePath(destination);
    const std::optional<EntryStatus> status = targetStatus(from);
    if (!status || status->size <= 0) {
        const CopyResult copied =
            copyItem(from, to, false, [](const CopyStatus& step) {
                return step.stage == CopyStage::error ? CopyAnswer::quit : CopyAnswer::proceed;
            });
        if (copied.error != 0) {
            // Removed only when this call made it, so something already at the destination stays.
            if (copied.createdTop)
                removeTree(to);
            fail(copied.error);
        }
        progress(1.0);
        return;
    }
    const qint64 size = status->size;
    const int input = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (input < 0)
        fail(errno);
    const auto closeInput = qScopeGuard([input] { ::close(input); });
    // With O_EXCL a taken name fails here, before the guard below exists, so a file that was there
    // is not unlinked.
    const int output = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (output < 0)
        fail(errno);
    // What this copy wrote goes again when it does not finish.
    auto closeOutput = qScopeGuard([output, &to] {
        ::close(output);
        ::unlink(to.constData());
    });

    const qint64 chunk = chunkSize(size);
    QByteArray buffer;
    qint64 copied = 0;
    double reported = 0;
    // The kernel copies between the files without passing the bytes through
    // here (and clones where the volume can); where it cannot, the chunk
    // goes through a buffer.
    bool inKernel = true;
    for (;;) {
        if (isCancelled())
            throw ShareError::cancelled();
        ssize_t count = -1;
        if (inKernel) {
            // Null offsets use and advance the files' own positions, so a later turn to read and
            // write goes on where the kernel stopped.
            count = ::copy_file_range(input, nullptr, output, nullptr, size_t(chunk), 0);
            if (count < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                inKernel = false;
                buffer.resize(chunk);
            }
        }
        if (!inKernel) {
            count = ::read(input, buffer.data(), size_t(buffer.size()));
            if (count > 0)
                writeAll(output, buffer.constData(), count);
        }
        if (count < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (count == 0)
            break;
        copied += count;
        // The cap holds the fraction at 1 when the source grows during the copy.
        const double fraction = std::min(double(copied) / double(size), 1.0);
        // A steady chunk of half a percent must count as one, rounding
        // or not.
        if (fraction >= 1.0 || fraction - reported >= kReportStep - 1e-9) {
            progress(fraction);
            reported = fraction;
        }
    }
    if (reported < 1.0)
        progress(1.0);
    // Dismissed first, or the guard would close the descriptor a second time. Closing by hand
    // matters because a write error can surface only there.
    closeOutput.dismiss();
    if (::close(output) != 0) {
        const int code = errno;
        ::unlink(to.constData());
        fail(code);
    }
}

} // namespace tarnwick::ShareService
