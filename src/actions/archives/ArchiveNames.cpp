/*
 * Works on archive names: finds a free one to write to, strips archive suffixes, and reads volume
 * numbers to see which parts of a set are absent. One pattern, applied to the base name, yields
 * both the number and the stem before it, so the two agree on where the number begins.
 * missingParts needs a number in every name and equal stems, while commonStem settles for a shared
 * beginning when the stems differ.
 */
#include "actions/archives/ArchiveNames.h"

#include "core/files/ArchiveExtensions.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Localization.h"

#include <algorithm>

namespace tarnwick::Archive {
namespace {

const IcuRegex& volumePattern()
{
    // One to three digits at the very end, after a separator, a separator and "part", or a space
    // and "(". In "Backup 2019" the last three digits follow another digit, not a separator, so
    // nothing matches.
    static const IcuRegex pattern(QStringLiteral(R"((?:[-_ .]part|[-_ .]|\s\()(\d{1,3})\)?$)"),
                                  true);
    return pattern;
}

// The name less its base's volume number ("Photos.part01.rar" gives
// "Photos"); the whole base when the number starts it or there is none.
QString stem(const QString& fileName)
{
    const QString base = baseName(fileName);
    const std::optional<IcuRegex::Match> match = volumePattern().firstMatch(base);
    return match && match->start > 0 ? base.first(match->start) : base;
}

} // namespace

QUrl uniqueURL(const QUrl& url)
{
    const QString name = lastPathComponent(url);
    QString base = name;
    QString suffix;
    for (const char* compound : {".tar.gz", ".tar.bz2", ".tar.xz"}) {
        const QLatin1StringView ending(compound);
        if (base.toLower().endsWith(ending)) {
            suffix = base.last(ending.size());
            base.chop(ending.size());
            break;
        }
    }
    if (suffix.isEmpty()) {
        if (const QString extension = pathExtension(name); !extension.isEmpty()) {
            suffix = u'.' + extension;
            base.chop(suffix.size());
        }
    }
    // The number goes between base and suffix: "Site.tar.gz" is split into "Site" and ".tar.gz"
    // and becomes "Site 2.tar.gz".
    return FileOps::firstFreeURL(url, 2, [&](qint64 number) { return base + u' ' + QString::number(number) + suffix; });
}

QString baseName(const QString& fileName)
{
    const QString lower = fileName.toLower();
    // Compound suffixes come first, since the single-extension step below would take just the
    // ".gz" off "Site.tar.gz". Lower case serves the comparison; the cut is made on the name as
    // given.
    for (const char* suffix : {".tar.gz", ".tar.bz2", ".tar.xz", ".tar.zst"}) {
        const QLatin1StringView ending(suffix);
        if (lower.endsWith(ending))
            return fileName.chopped(ending.size());
    }
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot >= 0 && ArchiveEngines::knownExtensions().contains(fileName.sliced(dot + 1).toLower()))
        return fileName.first(dot);
    return fileName;
}

QString folderName(const QString& fileName)
{
    const QString extension = pathExtension(fileName);
    QString name = extension.isEmpty() ? fileName : fileName.chopped(extension.size() + 1);
    if (name.endsWith(QLatin1StringView(".tar"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

std::optional<int> partNumber(const QString& fileName)
{
    const std::optional<IcuRegex::Match> match = volumePattern().firstMatch(baseName(fileName));
    if (!match)
        return std::nullopt;
    bool ok = false;
    // Read in base 10, so a padded "010" is ten.
    const int number = match->groups.value(1).toInt(&ok, 10);
    return ok ? std::optional(number) : std::nullopt;
}

QList<int> missingParts(const QList<QUrl>& archives)
{
    QList<int> numbers;
    QStringList stems;
    for (const QUrl& archive : archives) {
        const QString name = lastPathComponent(archive);
        const std::optional<int> number = partNumber(name);
        if (!number)
            return {};
        numbers.append(*number);
        stems.append(stem(name));
    }
    if (archives.size() < 2)
        return {};
    if (std::any_of(stems.cbegin(), stems.cend(), [&](const QString& other) { return other != stems.first(); }))
        return {};
    // The highest number given is the only upper bound known here, so volumes after it go
    // unnoticed: parts 1 and 2 of a set of five report nothing missing.
    const int highest = *std::max_element(numbers.cbegin(), numbers.cend());
    QList<int> missing;
    for (int number = 1; number <= highest; ++number) {
        if (!numbers.contains(number))
            missing.append(number);
    }
    return missing;
}

QString commonStem(const QList<QUrl>& archives)
{
    const QString fallback = localized(QStringLiteral("Archives"));
    if (archives.isEmpty())
        return fallback;
    QStringList stems;
    for (const QUrl& archive : archives)
        stems.append(stem(lastPathComponent(archive)));
    // Equal stems are returned whatever their length: "A.part1.rar" and "A.part2.rar" give "A",
    // without the length test below.
    if (std::all_of(stems.cbegin(), stems.cend(), [&](const QString& other) { return other == stems.first(); }))
        return stems.first();
    // Each stem shortens the prefix until it fits. The loop ends at the latest with the empty
    // prefix, which starts every string.
    QString prefix = stems.first();
    for (const QString& other : stems) {
        while (!other.startsWith(prefix))
            prefix.chop(1);
    }
    const auto trimmed = [](QChar c) { return c == u'-' || c == u'_' || c == u' ' || c == u'.'; };
    qsizetype start = 0;
    qsizetype end = prefix.size();
    while (start < end && trimmed(prefix[start]))
        ++start;
    while (end > start && trimmed(prefix[end - 1]))
        --end;
    // Measured after trimming: "My-a.zip" and "My-b.zip" share "My-", which leaves "My", too
    // short, so the fallback is used.
    return end - start > 2 ? prefix.sliced(start, end - start) : fallback;
}

} // namespace tarnwick::Archive
