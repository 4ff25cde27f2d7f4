#include "actions/archives/LibarchiveListing.h"

#include "actions/archives/ArchiveError.h"
#include "actions/archives/Utf8Locale.h"
#include "core/files/FolderPaths.h"
#include "platform/PosixError.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QHash>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

namespace tarnwick::Archive {
namespace {

// Big reads: a compressed tar is read whole, a ZIP member by member.
constexpr size_t kBlockSize = 256 * 1024;

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;

ArchiveError failure(archive* reader)
{
    const char* message = archive_error_string(reader);
    return ArchiveError::toolFailed(message ? QString::fromUtf8(message)
                                            : localized(QStringLiteral("The archive could not be read.")));
}

// The moment of a recorded time, kept in UTC as the file system's dates
// are: forming a local date for every member would cost more than reading it.
QDateTime moment(time_t seconds, long nanoseconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds) * 1000 + nanoseconds / 1'000'000, Qt::UTC);
}

// A hard link records the member it links to, usually with no size of its
// own: it weighs what that member weighs.
void sizeHardLinks(QList<Entry>& entries, const QList<std::pair<qsizetype, QString>>& hardLinks)
{
    QHash<QString, qint64> sizes;
    sizes.reserve(entries.size());
    for (const Entry& entry : entries)
        sizes.insert(entry.path, entry.size);
    for (const auto& [index, target] : hardLinks) {
        Entry& link = entries[index];
        if (link.size == 0)
            link.size = sizes.value(target);
        sizes.insert(link.path, link.size);
    }
}

} // namespace

QList<Entry> libarchiveEntries(const QUrl& archive)
{
    // Opened without waiting, so a pipe or a device named like an archive
    // never holds the caller.
    const FileDescriptor file(
        ::open(nativePath(archive).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.isOpen()) {
        const int code = errno;
        throw PosixError(code, localized(QStringLiteral("“%1” couldn't be opened: %2."))
                                   .arg(displayName(archive), errorReason(code)));
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw ArchiveError::notReadable(displayName(archive));

    const Utf8Locale locale;
    const Reader reader(archive_read_new(), archive_read_free);
    if (!reader)
        throw ArchiveError::toolFailed(localized(QStringLiteral("The archive could not be read.")));
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_all(reader.get());
    if (archive_read_open_fd(reader.get(), file.get(), kBlockSize) != ARCHIVE_OK)
        throw failure(reader.get());

    QList<Entry> entries;
    QList<std::pair<qsizetype, QString>> hardLinks;
    archive_entry* header = nullptr;
    for (;;) {
        const int read = archive_read_next_header(reader.get(), &header);
        if (read == ARCHIVE_EOF)
            break;
        // A warning (a name its recorded character set could not convert)
        // leaves a member that can be listed; a retry reads on past damage.
        if (read == ARCHIVE_RETRY)
            continue;
        if (read < ARCHIVE_WARN)
            throw failure(reader.get());
        const char* recorded = archive_entry_pathname(header);
        if (!recorded)
            recorded = archive_entry_pathname_utf8(header);
        QByteArrayView name(recorded ? recorded : "");
        const mode_t type = archive_entry_filetype(header);
        Entry entry;
        entry.isDirectory = type == AE_IFDIR || name.endsWith('/');
        while (name.endsWith('/'))
            name.chop(1);
        if (!name.isEmpty()) {
            entry.path = pathText(name);
            if (const char* target = archive_entry_symlink(header)) {
                entry.isLink = true;
                entry.linkTarget = pathText(target);
            } else {
                entry.isLink = type == AE_IFLNK;
            }
            if (!entry.isDirectory && archive_entry_size_is_set(header))
                entry.size = archive_entry_size(header);
            if (archive_entry_mtime_is_set(header))
                entry.date = moment(archive_entry_mtime(header), archive_entry_mtime_nsec(header));
            if (const char* target = archive_entry_hardlink(header); target && !entry.isDirectory)
                hardLinks.append({entries.size(), pathText(QByteArrayView(target))});
            entries.append(std::move(entry));
        }
        if (archive_read_data_skip(reader.get()) < ARCHIVE_WARN)
            throw failure(reader.get());
    }
    if (!hardLinks.isEmpty())
        sizeHardLinks(entries, hardLinks);
    return entries;
}

} // namespace tarnwick::Archive
