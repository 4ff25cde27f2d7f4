#pragma once

#include "platform/files/FileSystemFaults.h"

#include <QString>

#include <optional>

namespace tarnwick::test {

// A volume that folds letter case under one folder, as a FAT stick does,
// which the tests cannot mount; in force while it lives.
class FoldingVolume : public FileSystemFaults {
public:
    explicit FoldingVolume(QString folder) : folder_(std::move(folder)) {}

    std::optional<bool> foldsCase(const QString& path) override
    {
        if (path == folder_ || path.startsWith(folder_ + u'/'))
            return true;
        return std::nullopt;
    }

private:
    QString folder_;
};

} // namespace tarnwick::test
