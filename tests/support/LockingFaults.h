#pragma once

#include "platform/files/FileSystemFaults.h"

#include <QString>

#include <utility>

namespace tarnwick::test {

// A lock the test's file systems cannot hold (chattr fails on tmpfs and
// overlay, and root ignores it anyway), shown where the disk is read.
class LockingFaults : public FileSystemFaults {
public:
    explicit LockingFaults(QString locked) : locked_(std::move(locked)) {}

    void adjust(const QString& path, EntryStatus& status) override
    {
        if (path == locked_)
            status.immutable = true;
    }

private:
    QString locked_;
};

} // namespace tarnwick::test
