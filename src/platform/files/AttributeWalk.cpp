/*
 * Walks the tree once, pruning folders as they are met and handing each value found to the
 * callback. One heap buffer serves every file, so the view given to `found` holds only until the
 * next read and must be copied to be kept.
 */
#include "platform/files/AttributeWalk.h"

#include "platform/files/ExtendedAttributes.h"
#include "platform/files/FileSystem.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <memory>

namespace tarnwick {

namespace {

// The most a Linux attribute value can hold: one read never falls short.
constexpr size_t kLargestValue = 64 * 1024;

} // namespace

void walkFileAttributes(const QByteArray& root, const QString& name,
                        const std::function<void(const QByteArray& path, QByteArrayView value)>& found,
                        const std::function<bool()>& stopped)
{
    struct stat rootStatus {};
    if (::lstat(root.constData(), &rootStatus) != 0 || !S_ISDIR(rootStatus.st_mode))
        return;
    const QByteArray attribute = systemAttributeName(name);
    const auto value = std::make_unique<char[]>(kLargestValue);

    walkTree(root, [&](const TreeEntry& entry) {
        if (stopped())
            return TreeStep::stop;
        if (entry.isFolder) {
            // Without a slash lastIndexOf gives -1, so the slice starts at 0: "a/.git" gives
            // ".git", "docs" stays "docs".
            const QByteArrayView folderName = entry.relative.sliced(entry.relative.lastIndexOf('/') + 1);
            struct stat status {};
            if (folderName.startsWith('.') || ::lstat(entry.path.constData(), &status) != 0
                || status.st_dev != rootStatus.st_dev)
                return TreeStep::skipFolder;
        } else if (entry.isRegularFile) {
            const ssize_t size =
                ::lgetxattr(entry.path.constData(), attribute.constData(), value.get(), kLargestValue);
            // Negative means the attribute is absent or unreadable; zero is an empty value, still
            // reported.
            if (size >= 0)
                found(entry.path, QByteArrayView(value.get(), size));
        }
        return TreeStep::goOn;
    });
}

} // namespace tarnwick
