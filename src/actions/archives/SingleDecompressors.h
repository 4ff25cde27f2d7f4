#pragma once

#include "actions/archives/ArchiveEngines.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// A file that is only compressed (.gz, .bz2, .Z, .xz, .lzma, .zst, .lz4) is
// shown and extracted as an archive holding exactly one file. This says which
// program undoes each kind, what the one file is called, and how big a gzip
// file's content is without decompressing it. Nothing keeps state; any thread.
namespace tarnwick::ArchiveEngines {

// A decompressor run: it reads the file whose path the caller appends as the
// last argument and writes the decompressed bytes to standard output.
struct Command {
    QString executable;
    QStringList arguments;
    bool operator==(const Command&) const = default;
};

// The command for `kind`: gunzip, bunzip2, uncompress and xz at their fixed
// paths in /usr/bin (xz reads both .xz and .lzma); zstd and lz4 wherever
// `locate` finds them, none when it does not.
std::optional<Command> command(Single kind, const Locate& locate);

// The name of the one file inside: the archive's name without its last
// extension ("notes.txt.gz" holds "notes.txt"); a name that would be empty
// (".gz") gets ".out" after the whole name instead.
QString outputName(const QUrl& archive);

// The uncompressed size a gzip file records in its trailer, modulo 2^32
// (RFC 1952); none for a file shorter than 18 bytes or that cannot be read.
std::optional<quint32> gzipSize(const QUrl& file);

} // namespace tarnwick::ArchiveEngines
