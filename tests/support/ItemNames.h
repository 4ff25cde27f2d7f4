#pragma once

#include "core/files/FileItem.h"

#include <QStringList>

namespace tarnwick::test {

// The items' names in order: what a person sees in the list. Any list of
// items: a listing, or the rows a tab shows.
template <typename Items>
QStringList names(const Items& items)
{
    QStringList result;
    for (const FileItem& item : items)
        result.append(item.name);
    return result;
}

} // namespace tarnwick::test
