/*
 * Chooses the decompressor for a file of one compression kind, names the single result and reads
 * the size that a gzip file records. The functions do not depend on one another. Just zstd and lz4
 * are looked up; the other kinds get a fixed path without a test that the program is there.
 */
#include "actions/archives/SingleDecompressors.h"

#include "core/files/FolderPaths.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/NativePath.h"

#include <fcntl.h>
#include <unistd.h>

namespace tarnwick::ArchiveEngines {
namespace {

// A gzip header takes 10 bytes and its trailer 8: a shorter file holds no
// trailer to read a size from.
constexpr off_t kSmallestGzip = 18;

std::optional<Command> located(const Locate& locate, const QString& name)
{
    std::optional<QString> executable = locate(name);
    if (!executable)
        return std::nullopt;
    return Command{*executable, {QStringLiteral("-d"), QStringLiteral("-c"), QStringLiteral("-q")}};
}

} // namespace

std::optional<Command> command(Single kind, const Locate& locate)
{
    switch (kind) {
    case Single::gzip:
        return Command{QStringLiteral("/usr/bin/gunzip"), {QStringLiteral("-c")}};
    case Single::bzip2:
        return Command{QStringLiteral("/usr/bin/bunzip2"), {QStringLiteral("-c")}};
    case Single::compress:
        return Command{QStringLiteral("/usr/bin/uncompress"), {QStringLiteral("-c")}};
    case Single::lzma:
        return Command{QStringLiteral("/usr/bin/xz"), {QStringLiteral("-d"), QStringLiteral("-c")}};
    case Single::zstd:
    case Single::lz4:
        return located(locate, rawValue(kind));
    }
    Q_UNREACHABLE();
}

QString outputName(const QUrl& archive)
{
    const QString name = lastPathComponent(archive);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Just the last extension goes: "a.tar.gz" gives "a.tar", and "notes" stays whole. For ".gz"
    // the stem is empty, so the result is ".gz.out".
    const QString stem = dot >= 0 ? name.first(dot) : name;
    return stem.isEmpty() ? name + QStringLiteral(".out") : stem;
}

std::optional<quint32> gzipSize(const QUrl& file)
{
    const FileDescriptor descriptor(::open(nativePath(file).constData(), O_RDONLY | O_CLOEXEC));
    if (!descriptor.isOpen())
        return std::nullopt;
    // On something that cannot seek, such as a pipe, this is -1 and fails the size test below too.
    const off_t size = ::lseek(descriptor.get(), 0, SEEK_END);
    if (size < kSmallestGzip)
        return std::nullopt;
    unsigned char trailer[4];
    if (::pread(descriptor.get(), trailer, sizeof trailer, size - 4) != ssize_t(sizeof trailer))
        return std::nullopt;
    // The lowest byte comes first: 00 01 00 00 reads as 256. Each byte is widened to unsigned
    // before its shift, since a top byte of 128 or more would overflow an int.
    return quint32(trailer[0]) | quint32(trailer[1]) << 8 | quint32(trailer[2]) << 16
           | quint32(trailer[3]) << 24;
}

} // namespace tarnwick::ArchiveEngines
