#pragma once

#include <QString>

namespace tarnwick::FileOps {

// The question asked after one item of an operation failed: whether the
// rest goes on. `text` is the failure's sentence, shown under "Operation
// failed".
struct ContinueQuestion {
    QString text;

    bool operator==(const ContinueQuestion&) const = default;
};

} // namespace tarnwick::FileOps
