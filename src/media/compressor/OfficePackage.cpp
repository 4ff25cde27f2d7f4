/*
 * Unpacks a zip package into a folder with libarchive, and packs a list of files from such a
 * folder into a new zip. The list that unpacking returns is the one packing takes, so the files'
 * order survives the round trip; folder members are made on disk but not listed, so they are not
 * written again. Both directions copy through one buffer of 256 KiB, whatever the size of a
 * member. An unpacking that fails leaves what it has made so far for the caller to remove, while a
 * packing that fails or is cancelled unlinks its output.
 */
#include "media/compressor/OfficePackage.h"

#include "media/compressor/CompressError.h"
#include "platform/PosixError.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSystem.h"
#include "platform/text/Localization.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSet>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;
using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;
using Entry = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

constexpr qsizetype kChunk = 256 * 1024;
// Counts the file data of all members together, and the smaller of the two limits applies:
// packages above 10,737,418 bytes (1 GiB / 100) meet this one first, smaller ones the expansion
// limit.
constexpr qint64 kMostUnpacked = qint64(1) << 30;
constexpr qint64 kMostExpansion = 100;

[[noreturn]] void refuse(const QString& name)
{
    throw CompressError::failed(name, localized(u"the package holds a link or a name that leads outside it, so it "
                                                "isn’t opened."_s));
}

// A member's name as a path below the folder: no absolute name, no empty,
// "." or ".." part.
bool isInside(const QByteArray& path)
{
    if (path.isEmpty() || path.startsWith('/'))
        return false;
    // Whole parts are compared, so "a..b" passes while "a/../b" does not.
    for (const QByteArray& part : path.split('/'))
        if (part == "..")
            return false;
    return true;
}

// Folder members of a zip are named with a slash at the end. Cutting it makes "word/" and "word"
// one name for the duplicate check, and a name made of slashes alone becomes empty, which isInside
// refuses.
QByteArray withoutTrailingSlash(QByteArray path)
{
    while (path.endsWith('/'))
        path.chop(1);
    return path;
}

// Answers 0 once all bytes are written, else the errno. A write may take fewer bytes than it was
// given, so the pointer and the rest move on by what it took; an interrupted one is repeated with
// the same rest.
int writeAll(int descriptor, const char* data, qsizetype length)
{
    while (length > 0) {
        const ssize_t wrote = ::write(descriptor, data, size_t(length));
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += wrote;
        length -= wrote;
    }
    return 0;
}

} // namespace

QList<QByteArray> unpackPackage(const QByteArray& package, const QByteArray& folder, const QString& name,
                                const std::function<bool()>& isCancelled)
{
    const qint64 packed = entryStatus(package).value_or(EntryStatus{}).size;
    // A package of 2,000,000 bytes may unpack to 200,000,000, one of 20,000,000 to 1 GiB. Counting
    // at least 1 byte keeps the limit above zero.
    const qint64 allowed = std::min(kMostUnpacked, std::max<qint64>(packed, 1) * kMostExpansion);
    const Reader reader(archive_read_new(), archive_read_free);
    // Only the zip reader is registered, so other archive formats that libarchive knows are
    // refused as damaged.
    archive_read_support_format_zip(reader.get());
    const auto damaged = [&] {
        return CompressError::failed(name, localized(u"it isn’t a package Tarnwick can open — the file is damaged "
                                                     "or not really a zip archive."_s));
    };
    if (archive_read_open_filename(reader.get(), package.constData(), size_t(kChunk)) != ARCHIVE_OK)
        throw damaged();

    QList<QByteArray> files;
    QSet<QByteArray> seen;
    qint64 total = 0;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    // The reader owns the entry and reuses it for the next header, so it is not freed here, and
    // name and type are taken before moving on.
    archive_entry* header = nullptr;
    for (;;) {
        if (isCancelled && isCancelled())
            throw CompressError::cancelled();
        const int next = archive_read_next_header(reader.get(), &header);
        if (next == ARCHIVE_EOF)
            break;
        // A warning still delivers a usable header, so the member is taken; the codes below it are
        // failures.
        if (next < ARCHIVE_WARN)
            throw damaged();
        // A name libarchive cannot give is null, which makes an empty path here and is refused
        // below.
        const QByteArray path = withoutTrailingSlash(archive_entry_pathname(header));
        if (!isInside(path) || seen.contains(path))
            refuse(name);
        seen.insert(path);
        const mode_t type = archive_entry_filetype(header);
        const QByteArray target = folder + '/' + path;
        if (type == AE_IFDIR) {
            if (const int error = makeFolders(target))
                throw CompressError::failed(name, errorReason(error));
            continue;
        }
        if (type != AE_IFREG)
            refuse(name);
        // A zip may hold "word/media/a.png" without a member for "word/media", so the parent is
        // made for each file. The slash put after the folder guarantees that one is found.
        const qsizetype slash = target.lastIndexOf('/');
        if (const int error = makeFolders(target.first(slash)))
            throw CompressError::failed(name, errorReason(error));
        // O_NOFOLLOW and O_EXCL: nothing the package made earlier can
        // redirect this file, and nothing is written over.
        const FileDescriptor file(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.isOpen())
            refuse(name);
        for (;;) {
            const la_ssize_t got = archive_read_data(reader.get(), buffer.data(), size_t(buffer.size()));
            if (got == 0)
                break;
            if (got < 0)
                throw damaged();
            // Counts the bytes really unpacked, not the size the header declares, and does so
            // before writing, so no more than the limit reaches the disk.
            total += got;
            if (total > allowed)
                throw CompressError::failed(name, localized(u"it unpacks to far more than its own size, so it isn’t "
                                                            "opened."_s));
            if (const int error = writeAll(file.get(), buffer.constData(), got))
                throw CompressError::failed(name, errorReason(error));
            if (isCancelled && isCancelled())
                throw CompressError::cancelled();
        }
        files.append(path);
    }
    return files;
}

void packPackage(const QByteArray& folder, const QList<QByteArray>& files, const QByteArray& output,
                 const QString& name, const std::function<bool()>& isCancelled)
{
    // Removes the output and builds the exception for the caller to throw. The reason is worked
    // out before the body runs, so the unlink cannot change the errno or the archive's text it is
    // made from.
    const auto failed = [&](const QString& reason) {
        ::unlink(output.constData());
        return CompressError::failed(name, reason);
    };
    const Writer writer(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(writer.get());
    archive_write_set_options(writer.get(), "zip:compression=deflate,zip:compression-level=9");
    if (archive_write_open_filename(writer.get(), output.constData()) != ARCHIVE_OK)
        throw failed(QString::fromLocal8Bit(archive_error_string(writer.get())));
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (const QByteArray& relative : files) {
        if (isCancelled && isCancelled()) {
            ::unlink(output.constData());
            throw CompressError::cancelled();
        }
        const QByteArray path = folder + '/' + relative;
        // O_NOFOLLOW makes the open fail when a link stands in the file's place, and the check
        // after it lets only regular files in.
        const FileDescriptor file(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        struct stat status {};
        if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
            throw failed(errorReason(errno ? errno : EINVAL));
        const Entry entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname(entry.get(), relative.constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        // The size is announced before the data, so the file must not change while it is being
        // packed.
        archive_entry_set_size(entry.get(), status.st_size);
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK)
            throw failed(QString::fromLocal8Bit(archive_error_string(writer.get())));
        for (;;) {
            const ssize_t got = ::read(file.get(), buffer.data(), size_t(buffer.size()));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw failed(errorReason(errno));
            if (got == 0)
                break;
            if (archive_write_data(writer.get(), buffer.constData(), size_t(got)) < 0)
                throw failed(QString::fromLocal8Bit(archive_error_string(writer.get())));
        }
    }
    // Closing writes the zip's central directory, without which the package can't be opened, so
    // its result counts as much as that of a write. Leaving it to the writer's deleter would lose
    // the error.
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        throw failed(QString::fromLocal8Bit(archive_error_string(writer.get())));
}

} // namespace tarnwick::Compressor
