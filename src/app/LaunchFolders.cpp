/*
 * Collects the folders named on the command line as raw bytes, so names that aren't valid UTF-8
 * survive.
 */
#include "app/LaunchFolders.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace tarnwick {
namespace {

// The working folder as the kernel spells it, bytes and all.
QByteArray workingFolder()
{
    QByteArray folder(4096, '\0');
    // ERANGE means the buffer is too small, so it doubles, 4096 to 8192 and on; other errors, such
    // as a deleted working folder, fall back to the root.
    while (::getcwd(folder.data(), size_t(folder.size())) == nullptr) {
        if (errno != ERANGE)
            return QByteArrayLiteral("/");
        folder.resize(folder.size() * 2);
    }
    folder.truncate(qsizetype(std::strlen(folder.constData())));
    return folder;
}

} // namespace

QByteArrayList launchFolders(int argc, char* argv[])
{
    QByteArrayList folders;
    for (int index = 1; index < argc; ++index) {
        const QByteArray argument(argv[index]);
        if (argument.isEmpty())
            continue;
        folders.append(argument.startsWith('/') ? argument : workingFolder() + '/' + argument);
    }
    return folders;
}

} // namespace tarnwick
