#include "platform/files/DirectoryContents.h"

#include "platform/files/NativePath.h"


#include <cerrno>
#include <cstring>

#include <dirent.h>

namespace tarnwick {

DirectoryContents directoryContents(const QString& folderPath)
{
    DirectoryContents contents;
    DIR* folder = opendir(nativePath(folderPath).constData());
    if (!folder) {
        contents.error = errno;
        return contents;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(folder);
        if (!entry) {
            contents.error = errno; // 0 at the end of the folder
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        contents.names.append(pathText(entry->d_name));
    }
    closedir(folder);
    if (contents.error)
        contents.names.clear();
    return contents;
}

} // namespace tarnwick
