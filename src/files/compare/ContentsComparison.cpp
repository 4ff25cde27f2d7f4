/*
 * Reads two files in lockstep and turns the result into one outcome: same, different, cancelled or
 * failed. compareContents opens both through openFile, then loops over fill, which delivers full
 * blocks until the file ends, so equal positions in the two buffers are equal offsets in the
 * files. Errors travel as errno numbers until failure() words them with the file's name. The
 * caller's bytesDone is a running total that grows only by blocks found equal.
 */
#include "files/compare/ContentsComparison.h"

#include "files/compare/ProblemText.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace tarnwick {
namespace {

constexpr qsizetype kBlock = 4 * 1024 * 1024;

ContentsComparison::Failed failure(const QUrl& url, int error)
{
    return {namedProblem(url, error)};
}

// 0, or the error number that kept the file from opening as a regular file.
int openFile(QFile& file, const QUrl& url)
{
    // Cleared first so that a failure that sets no errno is reported as EIO below, not as a stale
    // number from an earlier call.
    errno = 0;
    switch (openRegularFile(file, nativePath(url))) {
    case ContentOpen::opened:
        // Read once from start to end: no read-ahead wasted, no cache kept.
        ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_SEQUENTIAL);
        ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_NOREUSE);
        return 0;
    case ContentOpen::notRegular:
        return EINVAL;
    case ContentOpen::failed:
        return errno != 0 ? errno : EIO;
    }
    return EIO;
}

// Fills `buffer` up to kBlock bytes or the file's end: the length, or -1
// with errno set.
qsizetype fill(int descriptor, char* buffer)
{
    // A single read may return fewer bytes than asked, so this loops; a result below kBlock
    // therefore means the end of the file was reached.
    qsizetype filled = 0;
    while (filled < kBlock) {
        const ssize_t got = ::read(descriptor, buffer + filled, size_t(kBlock - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        filled += got;
    }
    return filled;
}

} // namespace

ContentsComparison compareContents(const QUrl& left, const QUrl& right, const std::function<bool()>& isCancelled,
                                   qint64& bytesDone,
                                   const std::function<void(qint64, qint64, const QString&)>& progress,
                                   qint64 totalBytes, const QString& relativePath)
{
    QFile leftFile;
    QFile rightFile;
    const int leftError = openFile(leftFile, left);
    const int rightError = openFile(rightFile, right);
    if (leftError != 0)
        return {failure(left, leftError)};
    if (rightError != 0)
        return {failure(right, rightError)};
    if (isCancelled && isCancelled())
        return {ContentsComparison::Cancelled{}};

    const std::unique_ptr<char[]> leftBlock(new char[size_t(kBlock)]);
    const std::unique_ptr<char[]> rightBlock(new char[size_t(kBlock)]);
    for (;;) {
        const qsizetype leftLength = fill(leftFile.handle(), leftBlock.get());
        // Saved at once, because filling the right block can overwrite errno before the left error
        // is reported.
        const int leftReadError = leftLength < 0 ? errno : 0;
        const qsizetype rightLength = fill(rightFile.handle(), rightBlock.get());
        const int rightReadError = rightLength < 0 ? errno : 0;
        if (leftLength < 0)
            return {failure(left, leftReadError)};
        if (rightLength < 0)
            return {failure(right, rightReadError)};
        // Since fill comes up short only at the end of a file, unequal lengths mean that one file
        // ended earlier.
        if (leftLength != rightLength)
            return {ContentsComparison::Different{}};
        // Both files ended without a difference, which also covers two empty files. Files of
        // exactly 4 MiB get here in the second round, when both fills return 0.
        if (leftLength == 0)
            return {ContentsComparison::Same{}};
        if (std::memcmp(leftBlock.get(), rightBlock.get(), size_t(leftLength)) != 0)
            return {ContentsComparison::Different{}};
        bytesDone += leftLength;
        if (progress)
            progress(bytesDone, totalBytes, relativePath);
        if (isCancelled && isCancelled())
            return {ContentsComparison::Cancelled{}};
    }
}

} // namespace tarnwick
