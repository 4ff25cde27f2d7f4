#include "search/semantic/SemanticModelFiles.h"

#include "actions/archives/Extraction.h"
#include "actions/archives/LibarchiveListing.h"
#include "actions/archives/Utf8Locale.h"
#include "files/checksum/ChecksumDigest.h"
#include "platform/PosixError.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "search/semantic/SemanticModel.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::SemanticModel {
namespace {

constexpr size_t kBlockSize = 256 * 1024;

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;

QString lastComponent(const QByteArray& path)
{
    return displayText(path.mid(path.lastIndexOf('/') + 1));
}

// The member's path as the names of the folders on its way and its own,
// without "." and empty components; none for one that climbs with "..",
// which the listing's check has refused already.
std::optional<QList<QByteArray>> parts(const char* path)
{
    QList<QByteArray> names;
    for (const QByteArray& name : QByteArray(path).split('/')) {
        if (name == "..")
            return std::nullopt;
        if (!name.isEmpty() && name != ".")
            names.append(name);
    }
    return names;
}

// The folder `names[0, count)` below the open folder `root`, each folder made
// where it is missing and opened without following a link, so nothing is
// ever written through one; closed on failure.
FileDescriptor folderAt(int root, const QList<QByteArray>& names, qsizetype count)
{
    FileDescriptor current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    constexpr int kFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    for (qsizetype i = 0; i < count && current.isOpen(); ++i) {
        const char* name = names[i].constData();
        int next = ::openat(current.get(), name, kFolder);
        if (next < 0 && errno == ENOENT && (::mkdirat(current.get(), name, 0777) == 0 || errno == EEXIST))
            next = ::openat(current.get(), name, kFolder);
        current = FileDescriptor(next);
    }
    return current;
}

bool writeAll(int file, const char* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(file, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

// A new file `name` in `folder` holding the member's data; a file this call
// made is deleted again when its data could not be written whole.
bool writeFile(archive* reader, int folder, const char* name, std::vector<char>& buffer)
{
    FileDescriptor file(::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file.isOpen())
        return false;
    for (;;) {
        const la_ssize_t read = archive_read_data(reader, buffer.data(), buffer.size());
        if (read == 0 && file.close() == 0)
            return true;
        if (read <= 0 || !writeAll(file.get(), buffer.data(), size_t(read))) {
            file.close();
            ::unlinkat(folder, name, 0);
            return false;
        }
    }
}

bool writeMember(archive* reader, archive_entry* header, int root, const QByteArray& destination,
                 std::vector<char>& buffer)
{
    const char* recorded = archive_entry_pathname(header);
    if (!recorded)
        recorded = archive_entry_pathname_utf8(header);
    const std::optional<QList<QByteArray>> names = parts(recorded ? recorded : "");
    if (!names || archive_entry_hardlink(header))
        return false;
    if (names->isEmpty())
        return true;
    const mode_t type = archive_entry_filetype(header);
    if (type == AE_IFDIR)
        return folderAt(root, *names, names->size()).isOpen();
    const FileDescriptor folder = folderAt(root, *names, names->size() - 1);
    if (!folder.isOpen())
        return false;
    const char* name = names->last().constData();
    if (type == AE_IFREG)
        return writeFile(reader, folder.get(), name, buffer);
    if (type == AE_IFLNK) {
        const char* target = archive_entry_symlink(header);
        if (!target || ::symlinkat(target, folder.get(), name) != 0)
            return false;
        // Its text alone cannot tell: "m → a/l/.." leaves the folder once
        // "a/l → .." is there. Resolved through the links written so far.
        if (Archive::resolvesOutside(destination, names->join('/'))) {
            ::unlinkat(folder.get(), name, 0);
            return false;
        }
        return true;
    }
    // Devices, pipes and sockets are no part of a model.
    return false;
}

bool writeMembers(const QByteArray& zip, const QByteArray& destination)
{
    const FileDescriptor file(::open(zip.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat status {};
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const FileDescriptor root(::open(destination.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.isOpen())
        return false;

    const Archive::Utf8Locale locale;
    const Reader reader(archive_read_new(), archive_read_free);
    if (!reader || archive_read_support_format_zip(reader.get()) != ARCHIVE_OK
        || archive_read_open_fd(reader.get(), file.get(), kBlockSize) != ARCHIVE_OK)
        return false;
    std::vector<char> buffer(kBlockSize);
    archive_entry* header = nullptr;
    for (;;) {
        const int read = archive_read_next_header(reader.get(), &header);
        if (read == ARCHIVE_EOF)
            return true;
        if (read < ARCHIVE_WARN || !writeMember(reader.get(), header, root.get(), destination, buffer))
            return false;
    }
}

} // namespace

QString sha256(const QUrl& file)
{
    return Checksum::digest(file, Checksum::Algorithm::sha256, [](double) {}, [] { return false; });
}

void unzip(const QUrl& zip, const QUrl& destination)
{
    const QByteArray target = nativePath(destination);
    if (const int error = makeFolders(target); error != 0)
        throw PosixError(error, localized(u"The folder “%1” couldn't be made: %2."_s)
                                    .arg(lastComponent(target), errorReason(error)));
    const QString name = lastComponent(nativePath(zip));
    bool unpacked = false;
    try {
        Archive::checkMembers(name, Archive::libarchiveEntries(zip));
        unpacked = writeMembers(nativePath(zip), target);
    } catch (const Error&) {
        // Refused or unreadable: told below as the one unpacking failure.
    }
    if (!unpacked)
        throw Failure::unzip(name);
}

} // namespace tarnwick::SemanticModel
