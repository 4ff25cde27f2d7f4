#pragma once

#include "platform/files/FileSystemFaults.h"

#include <QString>

#include <functional>

namespace tarnwick::test {

// Answers each rename of the file operations through `answer` (the item's
// present path in, an error number or 0 out), so a test can refuse one
// rename, or change the folder just before a rename goes ahead.
class RenameFaults : public FileSystemFaults {
public:
    explicit RenameFaults(std::function<int(const QString&)> answer) : answer_(std::move(answer)) {}

    int error(Call call, const QString& path) override
    {
        return call == Call::rename ? answer_(path) : 0;
    }

private:
    std::function<int(const QString&)> answer_;
};

} // namespace tarnwick::test
