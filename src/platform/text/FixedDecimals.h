#pragma once

#include <QString>

namespace tarnwick {

// A real number with `decimals` digits after a point, exactly as C's
// printf "%.*f" writes it in the C locale (the binary value rounded half to
// even: 0.25 → "0.2", 0.35 → "0.3", -0.04 → "-0.0"; "inf", "-inf", "nan"),
// whatever the process's locale, without printf's cost. `decimals` from 0
// to 17. Any thread.
QString fixedDecimals(double value, int decimals);

} // namespace tarnwick
