/*
 * Lists a folder in a single readdir pass into one byte block with start offsets; the text variant
 * runs that same pass and then converts name by name.
 */
#include "platform/files/DirectoryContents.h"

#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>

namespace tarnwick {

DirectoryNames directoryNames(const QString& folderPath)
{
    DirectoryNames names;
    const QByteArray path = nativePath(folderPath);
    if (const int injected = FileSystemFaults::errorFor(FileSystemFaults::Call::list, path)) {
        names.error = injected;
        return names;
    }
    DIR* folder = opendir(path.constData());
    if (!folder) {
        names.error = errno;
        return names;
    }
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart, so
        // a leftover value would pass for a read error.
        errno = 0;
        const dirent* entry = readdir(folder);
        if (!entry) {
            names.error = errno; // 0 at the end of the folder
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names.starts.push_back(names.block.size());
        // The extra byte is the ending zero by which name() finds the length: "ab" and "c" give
        // starts 0 and 3.
        names.block.append(entry->d_name, qsizetype(std::strlen(entry->d_name)) + 1);
    }
    closedir(folder);
    // A failure midway drops the names already read.
    if (names.error)
        names = DirectoryNames{{}, {}, names.error};
    return names;
}

DirectoryContents directoryContents(const QString& folderPath)
{
    const DirectoryNames listed = directoryNames(folderPath);
    DirectoryContents contents;
    contents.error = listed.error;
    contents.names.reserve(listed.size());
    for (qsizetype index = 0; index < listed.size(); ++index)
        contents.names.append(pathText(listed.name(index)));
    return contents;
}

} // namespace tarnwick
