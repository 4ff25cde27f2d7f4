/*
 * Supplies the text of the file list's columns and links column names to sort keys. Some texts
 * come straight from the item in memory; others need the disk, the account database or the record
 * of recently used files and are fetched by a separate function. That function leaves the cache
 * alone: looking up and storing a fetched text are calls of their own, which share a lock.
 * Anything that cannot be found is shown as a dash.
 */
#include "core/columns/ListColumnValues.h"

#include "core/files/FileFormatting.h"
#include "platform/files/NativePath.h"
#include "platform/files/RecentlyUsed.h"
#include "platform/files/WholeFile.h"
#include "platform/formats/PropertyList.h"

#include <QHash>
#include <QVariantMap>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <mutex>
#include <vector>

namespace tarnwick {
namespace {

// A bundle's property list: its version and a few dozen keys.
constexpr qint64 kMostPropertyListBytes = 4 * 1024 * 1024;

const QString kDash = QStringLiteral("—");

QString dateText(const std::optional<QDateTime>& date)
{
    // The distant past stands for "no date" and must not be shown as a real one.
    if (!date || !date->isValid() || *date == distantPast())
        return kDash;
    return fileDateFormatter.string(*date);
}

// Uses lstat, so for a symbolic link the owner, group and mode are those of the link itself, not
// of its target.
std::optional<struct stat> entryStat(const QUrl& url)
{
    struct stat status {};
    if (::lstat(nativePath(url).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

// getpwuid_r and getgrgid_r fill a buffer of a size they only suggest;
// a larger one is tried while they say it is too small.
template <typename Entry, typename Lookup>
const Entry* accountEntry(Lookup lookup, Entry& entry, std::vector<char>& buffer)
{
    for (;;) {
        Entry* found = nullptr;
        const int error = lookup(&entry, buffer.data(), buffer.size(), &found);
        // Doubling stops at 1 MiB: from 16384 bytes that is six doublings, after which ERANGE
        // counts as a failure.
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // An error of zero with a null `found` means that no such account exists; both cases reach
        // the caller as null.
        return error == 0 ? found : nullptr;
    }
}

std::vector<char> accountBuffer(int sizeHint)
{
    const long size = ::sysconf(sizeHint);
    // sysconf gives -1 when it has no suggestion, hence the fixed fallback.
    return std::vector<char>(size > 0 ? size_t(size) : 16384);
}

QString ownerName(uid_t uid)
{
    std::vector<char> buffer = accountBuffer(_SC_GETPW_R_SIZE_MAX);
    struct passwd entry {};
    const struct passwd* found = accountEntry(
        [uid](passwd* e, char* b, size_t n, passwd** f) { return ::getpwuid_r(uid, e, b, n, f); },
        entry, buffer);
    return found && found->pw_name ? QString::fromUtf8(found->pw_name) : kDash;
}

QString groupName(gid_t gid)
{
    std::vector<char> buffer = accountBuffer(_SC_GETGR_R_SIZE_MAX);
    struct group entry {};
    const struct group* found = accountEntry(
        [gid](group* e, char* b, size_t n, group** f) { return ::getgrgid_r(gid, e, b, n, f); },
        entry, buffer);
    return found && found->gr_name ? QString::fromUtf8(found->gr_name) : kDash;
}

// The first property list that can be read decides: if it is malformed or has no version text, the
// result is a dash and the second place is not tried. The version meant for users is preferred to
// the build version, and a value that is not a string is passed over.
QString bundleVersion(const QUrl& url)
{
    const QString root = localPath(url);
    for (const QString& place : {QStringLiteral("/Contents/Info.plist"), QStringLiteral("/Info.plist")}) {
        const WholeFile file = readWholeFile(nativePath(root + place), kMostPropertyListBytes);
        if (file.error != 0)
            continue;
        const std::optional<QVariant> info = PropertyList::read(file.content);
        if (!info || info->typeId() != QMetaType::QVariantMap)
            return kDash;
        const QVariantMap map = info->toMap();
        for (const char* key : {"CFBundleShortVersionString", "CFBundleVersion"}) {
            const QVariant value = map.value(QLatin1StringView(key));
            if (value.typeId() == QMetaType::QString)
                return value.toString();
        }
        return kDash;
    }
    return kDash;
}

struct ColumnKey {
    const char* column;
    FileItemKey key;
};

// Searched in both directions, by column name and by key, so each name and each key must appear
// once; with a duplicate, the first entry would win.
constexpr std::array<ColumnKey, 12> kSortKeys{{
    {"name", FileItemKey::name},
    {"tag", FileItemKey::tagSortRank},
    {"size", FileItemKey::size},
    {"comment", FileItemKey::comment},
    {"modified", FileItemKey::dateModified},
    {"kind", FileItemKey::kind},
    {"ext", FileItemKey::ext},
    {"created", FileItemKey::dateCreated},
    {"added", FileItemKey::dateAddedOrPast},
    {"path", FileItemKey::path},
    {"parent", FileItemKey::folderPath},
    {"tags", FileItemKey::tagText},
}};

std::mutex cacheMutex;
QHash<QString, QString> cache;

// The modification time is part of the key, so a changed file misses its old text instead of
// showing it. A change that leaves that time alone, such as a new owner, still finds the old text.
QString cacheKey(const QString& column, const FileItem& item)
{
    const double seconds = double(item.dateModified.toMSecsSinceEpoch()) / 1000.0;
    // Seventeen significant digits reproduce a double exactly, so times one millisecond apart get
    // different keys; the default of six would merge them.
    return column + u'|' + item.url.path() + u'|' + QString::number(seconds, 'g', 17);
}

} // namespace

std::optional<QString> columnText(const QString& column, const FileItem& item)
{
    if (column == u"kind")
        return item.kind;
    if (column == u"ext")
        return item.ext;
    if (column == u"comment")
        return item.comment;
    if (column == u"created")
        return dateText(item.dateCreated);
    if (column == u"added")
        return dateText(item.dateAdded);
    if (column == u"path")
        return item.path();
    if (column == u"parent")
        return item.folderPath();
    if (column == u"tags")
        return item.tagText();
    // None means the column is not answered from the item, which differs from an empty text such
    // as a missing comment.
    return std::nullopt;
}

QString slowColumnText(const QString& column, const QUrl& url, bool isPackage)
{
    if (column == u"opened")
        return dateText(RecentlyUsed::lastOpened(url));
    if (column == u"version")
        return isPackage ? bundleVersion(url) : kDash;
    // Unknown columns are turned away before the file system is asked.
    if (column != u"owner" && column != u"group" && column != u"access")
        return kDash;
    const std::optional<struct stat> status = entryStat(url);
    if (!status)
        return kDash;
    if (column == u"owner")
        return ownerName(status->st_uid);
    if (column == u"group")
        return groupName(status->st_gid);
    return permissionText(status->st_mode);
}

std::optional<QString> cachedColumnText(const QString& column, const FileItem& item)
{
    const QString key = cacheKey(column, item);
    std::lock_guard lock(cacheMutex);
    const auto found = cache.constFind(key);
    // None means "not cached yet"; a cached empty text is returned as a text.
    return found == cache.cend() ? std::nullopt : std::optional(*found);
}

void cacheColumnText(const QString& text, const QString& column, const FileItem& item)
{
    const QString key = cacheKey(column, item);
    std::lock_guard lock(cacheMutex);
    // The whole cache is dropped rather than its oldest entries. The test comes before the
    // insertion, so the size can reach one above the capacity.
    if (cache.size() > kColumnCacheCapacity)
        cache.clear();
    cache.insert(key, text);
}

// Position 0 tests bit 8, the owner's read bit, and position 8 tests bit 0. Mode 0644 gives
// "rw-r--r--". File type, set-user-ID and sticky bits are ignored.
QString permissionText(unsigned int mode)
{
    static constexpr char kPattern[] = "rwxrwxrwx";
    QString text(9, u'-');
    for (int position = 0; position < 9; ++position) {
        if (mode & (1u << (8 - position)))
            text[position] = QLatin1Char(kPattern[position]);
    }
    return text;
}

std::optional<SortDescriptor> sortComparator(const QString& column, bool ascending)
{
    for (const ColumnKey& entry : kSortKeys) {
        if (column == entry.column)
            return SortDescriptor{entry.key, ascending};
    }
    // A column without an entry above, such as "owner" or "version", cannot be sorted by.
    return std::nullopt;
}

// The reverse lookup uses only the key; the sort direction is not part of the answer.
std::optional<QString> columnID(const SortDescriptor& descriptor)
{
    for (const ColumnKey& entry : kSortKeys) {
        if (descriptor.key == entry.key)
            return QString(QLatin1StringView(entry.column));
    }
    return std::nullopt;
}

} // namespace tarnwick
