#pragma once

#include <QtGlobal>

namespace tarnwick {

// The background indexer's bookkeeping of passes. A pass raises the
// generation and sets `running` when it starts, and remembers the
// generation it started with; only the pass whose generation is still the
// gate's may clear `running` and write its results when it ends, so a pass
// that was overtaken by a newer one leaves them alone.
struct PassGate {
    bool running = false;
    qint64 generation = 0;

    bool operator==(const PassGate&) const = default;
};

} // namespace tarnwick
