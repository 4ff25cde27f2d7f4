/*
 * Finds display names and caches them by standardized path. A first lookup stores a quick name at
 * once and, for a mount point, asks for the label in the background; the answer later replaces the
 * stored name and emits changed. A mount change empties the cache, so views should ask again on
 * changed.
 */
#include "ui/sidebar/SidebarDisplayNames.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/DiskQuestions.h"
#include "platform/files/NativePath.h"
#include "platform/mounts/MountTable.h"
#include "platform/mounts/MountWatcher.h"
#include "platform/text/Localization.h"

#include <QDir>
#include <QStorageInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace tarnwick {
namespace {

// The login name of the process's real user, or an empty string when it can't be found.
QString accountName()
{
    // getpwuid_r suggests a buffer size; a larger one is tried while it is
    // too small.
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? size_t(hint) : 16384);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        // Doubling stops at 1 MiB: from 16384 bytes that is six doublings, after which a further
        // ERANGE gives the empty name.
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return error == 0 && found && found->pw_name ? QString::fromUtf8(found->pw_name) : QString();
    }
}

// Looks the path up in the mount table, comparing native bytes, and so does not touch the volume
// itself.
bool isMountPoint(const QString& path)
{
    const QByteArray native = nativePath(path);
    const QList<MountEntry> table = readMountTable();
    return std::any_of(table.cbegin(), table.cend(), [&](const MountEntry& entry) { return entry.mountPoint == native; });
}

} // namespace

SidebarDisplayNames& SidebarDisplayNames::shared()
{
    static SidebarDisplayNames names;
    return names;
}

void SidebarDisplayNames::clear()
{
    names_.clear();
    // Marks label requests still under way as out of date.
    ++generation_;
    Q_EMIT changed();
}

QString SidebarDisplayNames::name(const QUrl& url)
{
    const QString path = standardizedPath(url);
    if (const auto found = names_.constFind(path); found != names_.constEnd())
        return *found;
    if (!watcher_) {
        watcher_ = new MountWatcher(this);
        connect(watcher_, &MountWatcher::changed, this, &SidebarDisplayNames::clear);
    }
    QString name;
    if (path == u"/")
        name = localized(QStringLiteral("File System"));
    else if (path == standardizedPath(fileURL(QDir::homePath())))
        name = accountName();
    // Also covers a home folder whose account name could not be read.
    if (name.isEmpty())
        name = displayName(url);
    // Stored before the label is asked for, so repeated lookups return at once and start no second
    // request.
    names_.insert(path, name);
    if (path != u"/" && isMountPoint(path))
        lookUpLabel(path);
    return name;
}

void SidebarDisplayNames::lookUpLabel(const QString& path)
{
    // Copied now, to be compared with the current count when the answer comes.
    const quint64 generation = generation_;
    DiskQuestions::ask<QString, QString>(
        {path}, [](const QString& mountPoint) { return QStorageInfo(mountPoint).name(); }, this,
        [this, path, generation](const QHash<QString, QString>& answers, bool) {
            const QString label = answers.value(path);
            // An answer from before the table changed names what may be gone.
            if (label.isEmpty() || generation != generation_ || names_.value(path) == label)
                return;
            names_.insert(path, label);
            Q_EMIT changed();
        });
}

} // namespace tarnwick
