/*
 * Lists the members of a ZIP archive without unpacking anything. findDirectory searches the file's
 * tail for the end record and yields the count, size and offset of the central directory;
 * zipMemberNames checks these against the file size, reads the directory in one piece and walks
 * its entries. Any mismatch gives nothing rather than a partial list.
 */
#include "core/fileops/ZipMembers.h"

#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"

#include <QFile>

#include <algorithm>

namespace tarnwick::Archive {
namespace {

constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kEnd64LocatorSignature = 0x07064b50;
constexpr quint32 kEnd64Signature = 0x06064b50;
constexpr quint32 kEntrySignature = 0x02014b50;
constexpr qsizetype kEndSize = 22;
constexpr qsizetype kEnd64LocatorSize = 20;
constexpr qsizetype kEnd64Size = 56;
constexpr qsizetype kEntrySize = 46;
constexpr qsizetype kLongestComment = 0xFFFF;

// ZIP numbers are little-endian: bytes 0x34 0x12 give 0x1234. The uchar casts stop a negative char
// from spreading its sign bits.
quint16 le16(const char* at) { return quint16(uchar(at[0]) | uchar(at[1]) << 8); }
quint32 le32(const char* at) { return le16(at) | quint32(le16(at + 2)) << 16; }
quint64 le64(const char* at) { return le32(at) | quint64(le32(at + 4)) << 32; }

struct Directory {
    quint64 count = 0;
    quint64 size = 0;
    quint64 offset = 0;
};

// The end record stands last, before a comment of at most 64 KiB, so it is
// looked for backwards from the end of the file.
std::optional<Directory> findDirectory(QFile& file)
{
    // At most 65557 bytes (22 + 65535) are read; a shorter file is read from its start.
    const qint64 tailStart = std::max<qint64>(0, file.size() - (kEndSize + kLongestComment));
    if (!file.seek(tailStart))
        return std::nullopt;
    const QByteArray tail = file.readAll();
    // Starts at the last position where a whole record fits; a tail under 22 bytes skips the loop.
    for (qsizetype at = tail.size() - kEndSize; at >= 0; --at) {
        const char* record = tail.constData() + at;
        if (le32(record) != kEndSignature)
            continue;
        Directory directory{le16(record + 10), le32(record + 12), le32(record + 16)};
        // A field with all bits set means that the real value stands in the ZIP64 record.
        if (directory.count != 0xFFFF && directory.size != 0xFFFFFFFF && directory.offset != 0xFFFFFFFF)
            return directory;
        // ZIP64: a locator right before the end record points at the large one.
        if (at < kEnd64LocatorSize || le32(record - kEnd64LocatorSize) != kEnd64LocatorSignature)
            return std::nullopt;
        // The locator holds the large record's file offset at byte 8.
        if (!file.seek(qint64(le64(record - kEnd64LocatorSize + 8))))
            return std::nullopt;
        const QByteArray large = file.read(kEnd64Size);
        if (large.size() != kEnd64Size || le32(large.constData()) != kEnd64Signature)
            return std::nullopt;
        return Directory{le64(large.constData() + 32), le64(large.constData() + 40),
                         le64(large.constData() + 48)};
    }
    return std::nullopt;
}

} // namespace

std::optional<QList<QByteArray>> zipMemberNames(const QString& path)
{
    QFile file;
    if (!openForReading(file, nativePath(path)))
        return std::nullopt;
    const std::optional<Directory> directory = findDirectory(file);
    // Comparing with the space left avoids overflow in offset + size: in a file of 100 bytes with
    // offset 90, a size above 10 is refused. The offset is tested first so that the subtraction
    // cannot wrap.
    if (!directory || directory->offset > quint64(file.size())
        || directory->size > quint64(file.size()) - directory->offset || !file.seek(qint64(directory->offset)))
        return std::nullopt;
    const QByteArray entries = file.read(qint64(directory->size));
    if (entries.size() != qsizetype(directory->size))
        return std::nullopt;

    QList<QByteArray> names;
    qsizetype at = 0;
    // Each round moves on by at least 46 bytes, so an exaggerated count ends at the size check
    // below.
    for (quint64 index = 0; index < directory->count; ++index) {
        const char* entry = entries.constData() + at;
        // The length is tested first, so the signature is never read past the buffer.
        if (entries.size() - at < kEntrySize || le32(entry) != kEntrySignature)
            return std::nullopt;
        const qsizetype nameLength = le16(entry + 28);
        // Name, extra field and comment follow the fixed part: a 5-byte name with neither of the
        // others puts the next entry 51 bytes on.
        const qsizetype next = at + kEntrySize + nameLength + le16(entry + 30) + le16(entry + 32);
        if (next > entries.size())
            return std::nullopt;
        names.append(entries.mid(at + kEntrySize, nameLength));
        at = next;
    }
    return names;
}

} // namespace tarnwick::Archive
