#include "core/fileops/FileOpsHidden.h"

#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/HiddenList.h"
#include "platform/files/NativePath.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace tarnwick::FileOps {
namespace {

// False when the flag could not be set. The leading dot of a name hides the
// item whatever the list says, so such an item cannot be shown.
bool setHidden(const QString& path, bool hidden)
{
    if (!entryStatus(nativePath(path)))
        return false;
    const QFileInfo item(path);
    if (item.fileName().startsWith(u'.'))
        return hidden;
    return HiddenList::setListed(item.path(), item.fileName(), hidden);
}

} // namespace

void toggleHidden(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;  // no flag to read or write
        const QString path = QDir::cleanPath(localPath(url));
        // A fresh reading per item: the list may have changed for an item
        // that comes twice.
        const std::optional<FileResources::Values> values = FileResources().read(path);
        const bool hidden = !(values && values->isHidden.value_or(false));
        setHidden(path, hidden);
    }
}

} // namespace tarnwick::FileOps
