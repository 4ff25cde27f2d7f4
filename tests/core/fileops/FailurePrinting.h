#pragma once

#include "core/fileops/FileOpsFailure.h"

#include <ostream>

namespace tarnwick::FileOps {

// Readable failure lists in test messages.
inline void PrintTo(const ItemFailure& failure, std::ostream* out)
{
    *out << '{' << failure.url.toLocalFile().toStdString() << ", \"" << failure.message.toStdString() << "\"}";
}

} // namespace tarnwick::FileOps
