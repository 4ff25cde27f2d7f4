#include "core/files/SelectionFacts.h"

#include "core/files/FinderTags.h"
#include "platform/files/NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>

namespace tarnwick {

std::optional<FileIdentity> FileIdentity::of(const QByteArray& nativePath)
{
    struct statx info {};
    if (::statx(AT_FDCWD, nativePath.constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &info) != 0)
        return std::nullopt;
    const bool born = info.stx_mask & STATX_BTIME;
    return FileIdentity{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino,
                        born ? qint64(info.stx_btime.tv_sec) : 0, born ? info.stx_btime.tv_nsec : 0u};
}

SelectionFacts SelectionFacts::read(const QList<FileItem>& items)
{
    SelectionFacts facts;
    QSet<QString> any;
    bool first = true;
    for (const FileItem& item : items) {
        const QByteArray native = nativePath(item.url);
        const QString path = localPath(item.url);
        facts.paths.append(path);
        facts.identities.append(FileIdentity::of(native));
        const QStringList tags = finderTags(path);
        const QSet<QString> own(tags.cbegin(), tags.cend());
        any.unite(own);
        if (first)
            facts.commonTags = own;
        else
            facts.commonTags.intersect(own);
        first = false;
    }
    facts.allTags = QStringList(any.cbegin(), any.cend());
    std::sort(facts.allTags.begin(), facts.allTags.end());
    if (items.size() == 1)
        facts.status = FileStatus::of(nativePath(items.front().url));
    return facts;
}

QStringList SelectionFacts::unchangedPaths() const
{
    QStringList unchanged;
    for (qsizetype index = 0; index < paths.size(); ++index) {
        const std::optional<FileIdentity>& known = identities.value(index);
        if (known && FileIdentity::of(nativePath(paths[index])) == known)
            unchanged.append(paths[index]);
    }
    return unchanged;
}

} // namespace tarnwick
