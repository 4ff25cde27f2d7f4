#include "remote/servers/ServerTemporaryFolders.h"

#include "platform/files/NativePath.h"
#include "platform/files/TreeRemoval.h"
#include "platform/store/AppFolders.h"

namespace tarnwick::ServerBrowser {

void removeTemporaryFolders()
{
    // What cannot go stays; the rest still goes.
    removeTree(nativePath(AppFolders::caches() + QStringLiteral("/Servers")),
               {.beforeDeleting = {}, .failed = [](const QByteArray&, int) { return true; }});
}

} // namespace tarnwick::ServerBrowser
