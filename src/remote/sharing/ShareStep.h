#pragma once

#include <QString>

#include <optional>

namespace tarnwick {

// One progress report of a running share: the status line, the fraction
// done (none: indeterminate), whether that fraction is guessed from the
// learned upload speed rather than measured, and the size of the file being
// sent. Equal when all four are.
struct ShareStep {
    QString text;
    std::optional<double> fraction;
    bool estimated = false;
    std::optional<qint64> total;

    friend bool operator==(const ShareStep&, const ShareStep&) = default;
};

} // namespace tarnwick
