#pragma once

#include "core/files/FileItem.h"

#include <QStringList>

namespace tarnwick::test {

// The items' names in order: what a person sees in the list.
inline QStringList names(const QList<FileItem>& items)
{
    QStringList result;
    for (const FileItem& item : items)
        result.append(item.name);
    return result;
}

} // namespace tarnwick::test
