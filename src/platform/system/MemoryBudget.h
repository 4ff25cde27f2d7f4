#pragma once

#include <QtGlobal>

namespace tarnwick {

// The one memory figure that sizes local models (which model, how long the
// model server keeps it loaded).
//
// Contract: the environment variable VL_MEMORY_GB, read on every call, when
// it holds a whole number of gibibytes above zero - decimal digits with an
// optional sign and nothing else, fitting 64 bits, where "-" lets only zero
// through - gives that number × 2^30. Anything else (absent, empty, zero,
// negative, "16GB", "1.5", blanks, too large) gives the machine's physical
// memory. Never fails; any thread.
quint64 effectiveMemoryBytes();

// From this budget on the large local model is used and kept loaded longer.
inline constexpr quint64 kLargeModelMemory = quint64(12) << 30;

// True when the budget calls for the small local model.
inline bool smallModelMemory() { return effectiveMemoryBytes() < kLargeModelMemory; }

} // namespace tarnwick
