/*
 * Reads a file's owner, group and permission bits with one lstat and words them for display. The
 * numeric IDs become names through the system's account databases, behind two process-wide caches,
 * one for users and one for groups, each with its own mutex. The mode stays a number until
 * posixText formats it.
 */
#include "core/files/FileStatus.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <vector>

namespace tarnwick {
namespace {

// A name that is no valid UTF-8 is shown as the number instead.
std::optional<QString> validName(const char* name)
{
    if (!name || !*name)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(QByteArrayView(name));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

long bufferSize(int name)
{
    // sysconf gives -1 when the system states no size, so a fixed one stands in.
    const long size = sysconf(name);
    return size > 0 ? size : 16384;
}

struct UserNames;
struct GroupNames;

// One cache per Tag: user and group IDs share a type but not their names.
template <typename Tag, typename Id, typename Lookup>
QString cachedName(Id id, Lookup lookup)
{
    // Facts are read on worker threads.
    static QMutex mutex;
    static QHash<qulonglong, QString> names;
    // Held during the lookup too, so threads asking for the same new ID cause one lookup, while
    // others wait.
    const QMutexLocker lock(&mutex);
    if (const auto found = names.constFind(qulonglong(id)); found != names.cend())
        return *found;
    // The fallback is cached as well: an ID without an account, say 1234, stays "1234" until the
    // process ends.
    const QString name = lookup(id).value_or(QString::number(qulonglong(id)));
    names.insert(qulonglong(id), name);
    return name;
}

} // namespace

FileStatus FileStatus::of(const QByteArray& nativePath)
{
    struct stat info {};
    if (::lstat(nativePath.constData(), &info) != 0)
        return FileStatus{QStringLiteral("—"), QStringLiteral("—"), 0};
    // The mask drops the file type bits: 0100644 becomes 0644.
    return FileStatus{userName(info.st_uid), groupName(info.st_gid), unsigned(info.st_mode) & 07777u};
}

QString userName(uid_t uid)
{
    static const auto lookup = [](uid_t id) -> std::optional<QString> {
        std::vector<char> buffer(size_t(bufferSize(_SC_GETPW_R_SIZE_MAX)));
        passwd entry {};
        passwd* found = nullptr;
        if (getpwuid_r(id, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
            return std::nullopt;
        // pw_name points into the buffer, so the text is copied out before the buffer goes.
        return validName(found->pw_name);
    };
    return cachedName<UserNames>(uid, lookup);
}

QString groupName(gid_t gid)
{
    static const auto lookup = [](gid_t id) -> std::optional<QString> {
        std::vector<char> buffer(size_t(bufferSize(_SC_GETGR_R_SIZE_MAX)));
        group entry {};
        group* found = nullptr;
        if (getgrgid_r(id, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
            return std::nullopt;
        return validName(found->gr_name);
    };
    return cachedName<GroupNames>(gid, lookup);
}

QString posixText(unsigned mode)
{
    static constexpr std::array<const char*, 8> triplets{"---", "--x", "-w-", "-wx", "r--", "r-x", "rw-", "rwx"};
    const QString octal = QStringLiteral("%1").arg(mode & 07777u, 3, 8, QLatin1Char('0'));
    // For 04755 the shift by 6 gives 047, and & 7 leaves 7, "rwx": the set-user-ID bit drops out
    // here.
    return QLatin1String(triplets[(mode >> 6) & 7]) + QLatin1String(triplets[(mode >> 3) & 7]) +
           QLatin1String(triplets[mode & 7]) + QStringLiteral("  (") + octal + u')';
}

} // namespace tarnwick
