/*
 * Walks the archive's entries in order until a pathname equals the wanted name byte for byte in
 * UTF-8, then unpacks that entry into memory chunk by chunk. A failure before the first unpacked
 * byte gives no value, while a later one ends the loop and keeps what was read. File and reader
 * live for one call, so calls share no state.
 */
#include "files/sheets/WorkbookMember.h"

#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>

namespace tarnwick::SpreadsheetConvert {
namespace {

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;

constexpr qsizetype kChunk = 256 * 1024;

} // namespace

std::optional<QByteArray> member(const QString& name, const QUrl& archive, qint64 limit)
{
    QFile file;
    if (openRegularFile(file, nativePath(archive)) != ContentOpen::opened)
        return std::nullopt;
    // Declared after `file`, so the reader is freed before the descriptor it reads through is
    // closed.
    const Reader reader(archive_read_new(), archive_read_free);
    if (!reader)
        return std::nullopt;
    // The central directory names the members, so a package whose local
    // headers defer their sizes reads as well as any.
    archive_read_support_format_zip_seekable(reader.get());
    if (archive_read_open_fd(reader.get(), file.handle(), kChunk) != ARCHIVE_OK)
        return std::nullopt;
    const QByteArray wanted = name.toUtf8();
    archive_entry* header = nullptr;
    while (true) {
        const int next = archive_read_next_header(reader.get(), &header);
        // A header that came with a mere warning is still compared; anything worse ends the
        // search.
        if (next == ARCHIVE_EOF || next < ARCHIVE_WARN)
            return std::nullopt;
        const char* path = archive_entry_pathname_utf8(header);
        if (!path)
            path = archive_entry_pathname(header);
        if (path && wanted == path)
            break;
    }
    // Whatever the member claims of its size, no more than the limit is
    // unpacked.
    QByteArray bytes;
    if (archive_entry_size_is_set(header))
        bytes.reserve(qsizetype(std::clamp<qint64>(archive_entry_size(header), 0, limit)));
    while (bytes.size() < limit) {
        const qsizetype filled = bytes.size();
        // Room at least doubles, capped at the limit: with no size given, 256 KiB, 512 KiB, then 1
        // MiB.
        if (bytes.capacity() < filled + kChunk)
            bytes.reserve(std::min<qint64>(std::max<qint64>(2 * bytes.capacity(), filled + kChunk), limit));
        bytes.resize(std::min<qint64>(filled + kChunk, limit));
        const la_ssize_t got = archive_read_data(reader.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        // Cuts off the part not filled; an error's negative count adds nothing.
        bytes.resize(filled + std::max<la_ssize_t>(got, 0));
        if (got <= 0)
            break;
    }
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace tarnwick::SpreadsheetConvert
