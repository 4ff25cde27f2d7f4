#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tarnwick::Agent {

// A named range of file sizes into which `organize` by file size sorts
// files; an absent bound is open.
struct SizeBucket {
    QString name;
    std::optional<qint64> min; // bytes
    std::optional<qint64> max; // bytes

    friend bool operator==(const SizeBucket&, const SizeBucket&) = default;
};

} // namespace tarnwick::Agent
