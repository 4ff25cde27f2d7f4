#include "media/documents/PackageMembers.h"

#include "platform/files/NativeFile.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>

namespace tarnwick::PackageMembers {
namespace {

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;

constexpr qsizetype kChunk = 64 * 1024;

} // namespace

bool read(const QByteArray& path, const std::function<bool(const QByteArray& name)>& wanted,
          const std::function<bool(const QByteArray& name, const QByteArray& bytes)>& take, const Limits& limits)
{
    QFile file;
    if (openRegularFile(file, path) != ContentOpen::opened)
        return false;
    const Reader reader(archive_read_new(), archive_read_free);
    if (!reader)
        return false;
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_fd(reader.get(), file.handle(), kChunk) != ARCHIVE_OK)
        return false;
    qint64 total = 0;
    archive_entry* header = nullptr;
    for (int seen = 0; seen < limits.members; ++seen) {
        const int next = archive_read_next_header(reader.get(), &header);
        if (next == ARCHIVE_EOF)
            return true;
        // The first header decides whether this is a zip archive at all.
        if (next < ARCHIVE_WARN)
            return seen > 0;
        const QByteArray name = archive_entry_pathname(header);
        // A link or folder entry is no member: a link's target is a path
        // on the packer's computer, never content of the package.
        if (archive_entry_filetype(header) != AE_IFREG || !wanted(name))
            continue;
        // Whatever the member claims of its size, no more than its limit and
        // what is left of the package's (and one byte to tell) is unpacked.
        const qint64 allowed = std::min(limits.memberBytes, limits.totalBytes - total);
        QByteArray bytes;
        la_ssize_t got = 0;
        do {
            const qsizetype filled = bytes.size();
            bytes.resize(std::min<qint64>(filled + kChunk, allowed + 1));
            got = archive_read_data(reader.get(), bytes.data() + filled, size_t(bytes.size() - filled));
            bytes.resize(filled + std::max<la_ssize_t>(got, 0));
        } while (got > 0 && bytes.size() <= allowed);
        total += bytes.size();
        if (got < 0)
            return true;
        if (bytes.size() > allowed) {
            if (total > limits.totalBytes)
                return true;
            if (!limits.cutLongMembers || allowed < limits.memberBytes)
                continue;
            bytes.truncate(allowed);
        }
        if (!take(name, bytes))
            return true;
    }
    return true;
}

} // namespace tarnwick::PackageMembers
