#pragma once

#include "platform/files/FileSystemFaults.h"

#include <QString>

#include <cerrno>

namespace tarnwick::test {

// Refuses every windowed read of one file (ReadableFile) with EACCES, as
// a file the user may not read would, also for a test that runs as root.
class RefusedReads : public FileSystemFaults {
public:
    explicit RefusedReads(QString path) : path_(std::move(path)) {}
    int error(Call call, const QString& path) override { return call == Call::windowRead && path == path_ ? EACCES : 0; }

private:
    QString path_;
};

} // namespace tarnwick::test
