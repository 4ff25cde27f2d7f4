#pragma once

#include "core/files/ArchiveExtensions.h"
#include "platform/Error.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>
#include <variant>

// Which engine reads an archive, and where the optional outside programs
// are. Archives are extracted by outside programs: the system's bsdtar, the
// system's single-file decompressors and, where the user installed them,
// 7-Zip, The Unarchiver (lsar and unar), zstd and lz4. Only listing reads
// bsdtar's archives in-process, with libarchive, the library bsdtar is made
// of (LibarchiveListing.h).
//
// Contract: nothing here keeps state between calls; every lookup looks at
// the disk again, so a tool installed while the program runs is found on the
// next call. Everything may run on any thread; file-system checks happen on
// the calling thread.
namespace tarnwick::ArchiveEngines {

// A tool name to the absolute path of an executable of that name, or none.
// Callers pass `find`; tests pass their own to pretend tools are missing.
using Locate = std::function<std::optional<QString>(const QString& name)>;

struct SevenZip {
    QString executable;
    bool operator==(const SevenZip&) const = default;
};
// The Unarchiver: lsar lists, unar extracts.
struct Unar {
    QString lsar;
    QString unar;
    bool operator==(const Unar&) const = default;
};
// The system's bsdtar, never looked up: it is taken to be present.
struct Bsdtar {
    bool operator==(const Bsdtar&) const = default;
};

// The engine chosen for one archive.
using Tool = std::variant<Single, SevenZip, Unar, Bsdtar>;

// An archive whose every possible engine is an optional tool that is not
// installed. The message names the engines and the settings section that
// lists them.
class Failure : public Error {
public:
    Failure(QString extension, QStringList engines);

    const QString& extension() const { return extension_; }
    const QStringList& engines() const { return engines_; }
    bool operator==(const Failure& other) const
    {
        return extension_ == other.extension_ && engines_ == other.engines_;
    }

private:
    QString extension_;   // lower case, without the dot
    QStringList engines_;
};

// The engine names the failure lists.
inline constexpr QLatin1StringView kSevenZipName{"7-Zip (7zz)"};
inline constexpr QLatin1StringView kUnarName{"The Unarchiver (unar)"};

// The first regular file named `name` in the tool folders
// (ToolFolders::searchFolders) that this user
// may execute; a file that exists but is not executable (or is a folder) is
// passed over. The program's own PATH is not searched.
std::optional<QString> find(const QString& name);

// 7-Zip's executable: the first of "7zz", "7z", "7za" that `locate` finds.
std::optional<QString> sevenZipURL(const Locate& locate);
// The Unarchiver's lsar and unar, only when `locate` finds both.
std::optional<std::pair<QString, QString>> unarURLs(const Locate& locate);
// The engine listing and extraction try when bsdtar fails on an archive it
// was given: 7-Zip when found, else The Unarchiver, else none.
std::optional<Tool> fallbackTool(const Locate& locate);

// The engine for the archive at `archive`, judged by its name alone. Throws
// Failure when every engine that could read it is missing (zstd or lz4 for
// their single files, 7-Zip or The Unarchiver for the formats only they
// read). Unknown extensions, and names without one, go to bsdtar.
Tool tool(const QUrl& archive, const Locate& locate);

} // namespace tarnwick::ArchiveEngines
