#include "platform/files/FileSystemFaults.h"

#include "platform/files/NativePath.h"


#include <atomic>
#include <cassert>

namespace tarnwick {

namespace {

std::atomic<FileSystemFaults*> current{nullptr};

} // namespace

FileSystemFaults::FileSystemFaults()
{
    [[maybe_unused]] FileSystemFaults* before = current.exchange(this);
    assert(before == nullptr && "one fault object at a time");
}

FileSystemFaults::~FileSystemFaults()
{
    current.store(nullptr);
}

int FileSystemFaults::error(Call, const QString&)
{
    return 0;
}

qint64 FileSystemFaults::transferLimit(const QString&)
{
    return kNoTransferLimit;
}

void FileSystemFaults::adjust(const QString&, EntryStatus&) {}

std::optional<bool> FileSystemFaults::foldsCase(const QString&)
{
    return std::nullopt;
}

FileSystemFaults* FileSystemFaults::installed()
{
    return current.load(std::memory_order_acquire);
}

int FileSystemFaults::errorFor(Call call, const QByteArray& path)
{
    FileSystemFaults* faults = installed();
    return faults ? faults->error(call, pathText(path)) : 0;
}

qint64 FileSystemFaults::transferLimitFor(const QByteArray& path)
{
    FileSystemFaults* faults = installed();
    return faults ? faults->transferLimit(pathText(path)) : kNoTransferLimit;
}

std::optional<bool> FileSystemFaults::foldsCaseFor(const QByteArray& path)
{
    FileSystemFaults* faults = installed();
    return faults ? faults->foldsCase(pathText(path)) : std::nullopt;
}

} // namespace tarnwick
