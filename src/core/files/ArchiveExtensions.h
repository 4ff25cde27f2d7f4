#pragma once

#include "platform/RawValues.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

// Which file names the archive engines read, by extension. Every place that
// must tell whether a file is an archive (the folder source, the tab, menus,
// the planner) asks here, so they all agree. Extensions are lower case and
// without their dot. The tables are built once, on first use, thread-safely,
// and never change; nothing here touches the disk.
namespace tarnwick::ArchiveEngines {

// The kind of a file that is only compressed, which holds exactly one file.
enum class Single { gzip, bzip2, compress, lzma, zstd, lz4 };

// Read by the system's tar (bsdtar).
const QSet<QString>& bsdtarExtensions();
// Tar archives under a compression tar hands to an outside program.
const QSet<QString>& compressedTarExtensions();
// Compressed single files, with the kind of each.
const QHash<QString, Single>& singleExtensions();
// Read only by 7-Zip.
const QSet<QString>& sevenZipExtensions();
// Read only by The Unarchiver.
const QSet<QString>& unarExtensions();
// Read by 7-Zip, else by The Unarchiver.
const QSet<QString>& eitherExtensions();

// The union of the tables above: the program's test of whether the engines
// can open a file.
const QSet<QString>& knownExtensions();
// Installers, disk images and application packages, which Open hands to the
// system instead of browsing. Each is also a known extension.
const QSet<QString>& packageExtensions();

// The compound tar suffix the lower-cased file name ends with, with its dot
// (".tar.gz"), or none. The suffixes are tried in a fixed order.
std::optional<QString> compoundExtension(const QString& fileName);
std::optional<QString> compoundExtension(const QUrl& url);

// Whether a file of this name is an archive the engines open: its extension
// is known, or it ends in a compound tar suffix (so "backup.tar.lzo" is one
// although "lzo" alone is not). Makes no string for a name of plain ASCII,
// so a walk through a big selection may ask for every file.
bool isArchiveName(QStringView fileName);

} // namespace tarnwick::ArchiveEngines

namespace tarnwick {

template <>
struct RawValueTable<ArchiveEngines::Single> {
    static constexpr std::array<RawValue<ArchiveEngines::Single>, 6> entries{{
        {ArchiveEngines::Single::gzip, "gzip"},
        {ArchiveEngines::Single::bzip2, "bzip2"},
        {ArchiveEngines::Single::compress, "compress"},
        {ArchiveEngines::Single::lzma, "lzma"},
        {ArchiveEngines::Single::zstd, "zstd"},
        {ArchiveEngines::Single::lz4, "lz4"},
    }};
};

} // namespace tarnwick
