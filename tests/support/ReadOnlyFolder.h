#pragma once

#include "core/files/FolderPaths.h"
#include "platform/files/FileSystemFaults.h"

#include <QString>

#include <cerrno>

namespace tarnwick::test {

// A folder the user may not write in: root is never refused, so the
// refusal is injected into the calls that create, write or rename in it.
class ReadOnlyFolder : public FileSystemFaults {
public:
    explicit ReadOnlyFolder(QString folder) : folder_(std::move(folder)) {}

    int error(Call call, const QString& path) override
    {
        const bool changes = call == Call::create || call == Call::write || call == Call::rename;
        return changes && parentOfPath(path) == folder_ ? EACCES : 0;
    }

private:
    const QString folder_;
};

} // namespace tarnwick::test
