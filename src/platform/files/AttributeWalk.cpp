#include "platform/files/AttributeWalk.h"

#include "platform/files/ExtendedAttributes.h"

#include <QList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <memory>

namespace tarnwick {

namespace {

// The most a Linux attribute value can hold: one read never falls short.
constexpr size_t kLargestValue = 64 * 1024;

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

QByteArray joined(const QByteArray& folder, const char* name)
{
    QByteArray path = folder;
    if (!path.endsWith('/'))
        path += '/';
    return path + name;
}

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

    // A list of folders still to read rather than recursion: deep trees
    // neither exhaust the stack nor hold a descriptor per level.
    QList<QByteArray> folders{root};
    while (!folders.isEmpty()) {
        const QByteArray folder = folders.takeLast();
        const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(descriptor));
        if (!dir) {
            ::close(descriptor);
            continue;
        }
        while (const dirent* entry = ::readdir(dir.get())) {
            if (stopped())
                return;
            const char* entryName = entry->d_name;
            if (entryName[0] == '.' && (entryName[1] == '\0' || (entryName[1] == '.' && entryName[2] == '\0')))
                continue;
            unsigned char type = entry->d_type;
            struct stat status {};
            const bool mayBeFolder = type == DT_DIR || type == DT_UNKNOWN;
            if (mayBeFolder) {
                if (::fstatat(descriptor, entryName, &status, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_UNKNOWN;
            }
            if (type == DT_DIR) {
                if (entryName[0] != '.' && status.st_dev == rootStatus.st_dev)
                    folders.append(joined(folder, entryName));
            } else if (type == DT_REG) {
                const QByteArray path = joined(folder, entryName);
                const ssize_t size = ::lgetxattr(path.constData(), attribute.constData(), value.get(), kLargestValue);
                if (size >= 0)
                    found(path, QByteArrayView(value.get(), size));
            }
        }
    }
}

} // namespace tarnwick
