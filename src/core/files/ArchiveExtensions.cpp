/*
 * Holds the extension tables as function-local statics and tests file names against them.
 * knownExtensions joins the engine tables on first use, so an extension added to one of them is
 * recognised by isArchiveName too. Compound suffixes are kept apart, because they are matched
 * against the end of the whole name.
 */
#include "core/files/ArchiveExtensions.h"

#include "core/files/FolderPaths.h"
#include "platform/files/LowerName.h"

namespace tarnwick::ArchiveEngines {
namespace {

// Adjacent literals are joined without a separator, so a list running over two lines needs the
// space that ends its first line: without it "tz" and "7z" would become "tz7z".
QSet<QString> words(const char* list)
{
    const QStringList parts = QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts);
    return QSet<QString>(parts.cbegin(), parts.cend());
}

// No suffix here is the ending of another, so at most one can match a name. They must be lower
// case, as the text they are compared with is.
constexpr std::array kCompoundSuffixes{
    ".tar.gz", ".tar.bz2", ".tar.xz", ".tar.z", ".tar.lz",
    ".tar.lzma", ".tar.zst", ".tar.lz4", ".tar.lzo",
};

// The first compound suffix the lower-cased name ends with; none otherwise.
const char* compoundSuffixOf(const LowerName& name)
{
    for (const char* suffix : kCompoundSuffixes) {
        if (name.text().endsWith(QLatin1StringView(suffix)))
            return suffix;
    }
    // Either result stays valid after `name` is gone: a match points at a string literal, not into
    // the name.
    return nullptr;
}

} // namespace

const QSet<QString>& bsdtarExtensions()
{
    static const QSet<QString> table = words(
        "zip zipx jar war ear apk aar ipa xpi whl nupkg tar tgz tbz tbz2 txz tlz tlzma taz tz "
        "7z rar cab lha lzh iso cpio ar deb rpm xar pkg mpkg xip exe");
    return table;
}

const QSet<QString>& compressedTarExtensions()
{
    static const QSet<QString> table = words("tzst tlz4 tzo");
    return table;
}

const QHash<QString, Single>& singleExtensions()
{
    static const QHash<QString, Single> table{
        {QStringLiteral("gz"), Single::gzip},     {QStringLiteral("bz2"), Single::bzip2},
        {QStringLiteral("z"), Single::compress},  {QStringLiteral("xz"), Single::lzma},
        {QStringLiteral("lzma"), Single::lzma},   {QStringLiteral("zst"), Single::zstd},
        {QStringLiteral("lz4"), Single::lz4},
    };
    return table;
}

const QSet<QString>& sevenZipExtensions()
{
    static const QSet<QString> table = words(
        "msi wim swm esd vhd vhdx vmdk vdi qcow qcow2 squashfs sqsh fat ntfs hfs hfsx dmg");
    return table;
}

const QSet<QString>& unarExtensions()
{
    static const QSet<QString> table = words("sit sitx sea lzx");
    return table;
}

const QSet<QString>& eitherExtensions()
{
    static const QSet<QString> table = words("arj chm");
    return table;
}

const QSet<QString>& knownExtensions()
{
    // `all` starts as a copy, so uniting leaves the bsdtar table unchanged.
    static const QSet<QString> table = [] {
        QSet<QString> all = bsdtarExtensions();
        all.unite(compressedTarExtensions());
        for (auto entry = singleExtensions().cbegin(); entry != singleExtensions().cend(); ++entry)
            all.insert(entry.key());
        all.unite(sevenZipExtensions());
        all.unite(unarExtensions());
        all.unite(eitherExtensions());
        return all;
    }();
    return table;
}

// A word added here must also be in an engine table: "dmg" and "msi" come from the 7-Zip one, the
// others from the bsdtar one.
const QSet<QString>& packageExtensions()
{
    static const QSet<QString> table = words("pkg mpkg dmg iso exe msi xip apk ipa whl nupkg");
    return table;
}

std::optional<QString> compoundExtension(const QString& fileName)
{
    if (const char* suffix = compoundSuffixOf(LowerName(fileName)))
        return QString::fromLatin1(suffix);
    return std::nullopt;
}

std::optional<QString> compoundExtension(const QUrl& url)
{
    return compoundExtension(lastPathComponent(url));
}

bool isArchiveName(QStringView fileName)
{
    const LowerName lower(fileName);
    // For "a.tar.gz" the lookup of "gz" already answers. Only ".tar.lz" and ".tar.lzo" depend on
    // the suffix test, as "lz" and "lzo" are in no table.
    return knownExtensions().contains(lower.extension()) || compoundSuffixOf(lower) != nullptr;
}

} // namespace tarnwick::ArchiveEngines
