/*
 * Tests the leading dot first, then the folder's list, which stays cached, so later changes on
 * disk go unseen.
 */
#include "platform/files/HiddenNames.h"

#include "platform/files/HiddenList.h"
#include "platform/files/NativePath.h"

namespace tarnwick {

bool HiddenNames::isHidden(const QByteArray& folder, QByteArrayView name)
{
    if (name.startsWith('.'))
        return true;
    if (!lastNames_ || folder != lastFolder_) {
        auto names = lists_.find(folder);
        if (names == lists_.end())
            names = lists_.insert(folder, HiddenList::names(pathText(folder)));
        lastFolder_ = folder;
        // An insert may move the hash's values, so the pointer is taken again after it.
        lastNames_ = &*names;
    }
    return !lastNames_->isEmpty() && lastNames_->contains(pathText(name));
}

bool HiddenNames::isHidden(const QByteArray& path)
{
    // For "/a/b" the slash is at 2, giving folder "/a" and name "b".
    const qsizetype slash = path.lastIndexOf('/');
    return isHidden(path.left(slash), QByteArrayView(path).sliced(slash + 1));
}

} // namespace tarnwick
