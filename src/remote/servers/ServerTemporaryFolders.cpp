#include "remote/servers/ServerTemporaryFolders.h"

#include "platform/files/NativePath.h"
#include "platform/files/TreeRemoval.h"
#include "platform/store/AppFolders.h"

namespace tarnwick::ServerBrowser {

QString temporaryFoldersRoot()
{
    return AppFolders::caches() + QStringLiteral("/Servers");
}

void removeTemporaryFolders()
{
    // What cannot go stays; the rest still goes.
    removeTree(nativePath(temporaryFoldersRoot()),
               {.beforeDeleting = {}, .failed = [](const QByteArray&, int) { return true; }});
}

} // namespace tarnwick::ServerBrowser
