#pragma once

// Input files a benchmark makes once, before any timing, in a folder that
// goes when the benchmark ends.
#include "platform/files/NativePath.h"

#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace tarnwick::bench {

// The native path of the file `name`, which `make` writes at the path it
// is given the first time it is asked for.
inline QByteArray madeOnce(const QString& name, const std::function<void(const QString& path)>& make)
{
    static QTemporaryDir folder;
    static QHash<QString, QByteArray> made;
    if (!made.contains(name)) {
        const QString path = folder.path() + u'/' + name;
        make(path);
        made.insert(name, nativePath(path));
    }
    return made.value(name);
}

} // namespace tarnwick::bench
