/*
 * Walks two files in step, one chunk of each at a time, and gathers a Report of sizes, differing
 * bytes and sample windows. Both files stay at the same offset, held in base, whether a chunk is
 * read or a shared hole is skipped; every reported offset is base plus an index into the chunk.
 * sampleOf copies a window out of the chunk buffers before the next read overwrites them.
 * Report::summary words the finished numbers, and asciiColumn makes raw bytes printable.
 */
#include "files/compare/FileDiff.h"

#include "core/files/FileFormatting.h"
#include "core/jobs/CancelFlag.h"
#include "files/compare/ReadableFile.h"
#include "platform/text/Localization.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::FileDiff {
namespace {

constexpr qint64 kChunk = 1024 * 1024;

// What of one pair of chunks a sample shows, from `begin` to `end`.
Sample sampleOf(const char* left, const char* right, qint64 base, qint64 begin, qint64 end)
{
    Sample sample;
    sample.offset = base + begin;
    sample.left = QByteArray(left + begin, end - begin);
    sample.right = QByteArray(right + begin, end - begin);
    sample.differing.reserve(end - begin);
    for (qint64 i = begin; i < end; ++i)
        sample.differing.append(left[i] != right[i]);
    return sample;
}

} // namespace

Report compare(const QUrl& left, const QUrl& right, int maxSamples, const CancelFlag& cancel)
{
    ReadableFile leftFile(left);
    ReadableFile rightFile(right);
    Report report;
    report.leftSize = leftFile.size();
    report.rightSize = rightFile.size();
    // A stop this early still returns both sizes, with no byte compared.
    if (cancel.isCancelled())
        return report;

    const std::unique_ptr<char[]> leftChunk(new char[kChunk]);
    const std::unique_ptr<char[]> rightChunk(new char[kChunk]);
    qint64 base = 0;
    qint64 nextSampleStart = -1;
    for (;;) {
        // Where both files have a hole both read as zeros: its whole chunks
        // are equal without a byte read (a sparse disk image is mostly holes).
        const qint64 hole = std::min(leftFile.dataFrom(base), rightFile.dataFrom(base)) - base;
        // Only whole chunks are skipped, by rounding down: a shared hole of 2.5 MiB moves base on
        // by 2 MiB and the rest is read as zeros. Both files must seek to the new base together,
        // or later bytes would be compared at different offsets.
        if (const qint64 skipped = hole / kChunk * kChunk; skipped > 0) {
            base += skipped;
            leftFile.seek(base);
            rightFile.seek(base);
        }
        const qint64 leftLength = leftFile.read(leftChunk.get(), kChunk);
        const qint64 rightLength = rightFile.read(rightChunk.get(), kChunk);
        if (leftLength == 0 || rightLength == 0)
            break;
        const qint64 n = std::min(leftLength, rightLength);
        const char* const l = leftChunk.get();
        const char* const r = rightChunk.get();
        // Equal chunks, the common case, cost one memcmp.
        if (std::memcmp(l, r, size_t(n)) != 0) {
            for (qint64 i = 0; i < n; ++i) {
                if (l[i] == r[i])
                    continue;
                const qint64 offset = base + i;
                if (!report.firstDifference)
                    report.firstDifference = offset;
                ++report.differingBytes;
                if (report.samples.size() < maxSamples && offset >= nextSampleStart) {
                    // Raising k to at least 4 keeps the window's start from going below the chunk.
                    // A difference at index 100 shows bytes 96 to 111; one at index 2 gives k = 4
                    // and shows bytes 0 to 15. The minimum with n cuts the window where the
                    // compared bytes end.
                    const qint64 k = std::max<qint64>(i, 4);
                    const qint64 end = std::min(n, k + 12);
                    report.samples.append(sampleOf(l, r, base, k - 4, end));
                    nextSampleStart = base + end;
                }
            }
        }
        base += n;
        // After reads of unequal length the two files no longer stand at the same offset, so
        // another round would pair the wrong bytes.
        if (leftLength != rightLength || cancel.isCancelled())
            break;
    }
    return report;
}

QString Report::summary() const
{
    // Both tests are needed: a file that is the beginning of a longer one has no differing byte,
    // yet is not identical to it.
    if (differingBytes == 0 && leftSize == rightSize)
        return localized(u"Files are identical."_s);
    QStringList parts;
    if (firstDifference) {
        // Eight hexadecimal digits are the minimum width; offsets from 4 GiB on print with more.
        parts.append(localized(u"First difference at offset %1 (%2)"_s)
                         .arg(QString::asprintf("%08llX", static_cast<unsigned long long>(*firstDifference)))
                         .arg(*firstDifference));
    }
    if (differingBytes > 0)
        parts.append(localized(u"%1 differ in the shared part"_s).arg(countPhrase(differingBytes, u"byte"_s)));
    if (leftSize != rightSize)
        parts.append(localized(u"sizes differ: %1 vs %2"_s).arg(formatBytes(leftSize), formatBytes(rightSize)));
    return parts.join(u" · "_s);
}

QString asciiColumn(QByteArrayView bytes)
{
    // Created uninitialized because the loop writes every position; character i stands for byte i,
    // so the text lines up with a column of byte values.
    QString column(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        column[i] = byte >= 0x20 && byte <= 0x7e ? QChar(byte) : QChar(u'·');
    }
    return column;
}

} // namespace tarnwick::FileDiff
