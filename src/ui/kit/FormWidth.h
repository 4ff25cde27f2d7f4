#pragma once

#include <QWidget>

namespace tarnwick {

// The adaptive form's flags as one width gives them, and their writer: the
// tool tab host hands the width of a tab's content to `write` whenever it
// measures a new one, and writes kUnmeasured before the first measurement.
//
// Contract: compact is width < 470, narrow width < 380, wide width > 900,
// all strict; `write` sets the three keys on `host` (FormCompactKey,
// FormNarrowKey, FormWideKey), so every view inside it reads them.
// Main thread.
namespace FormWidth {

inline constexpr double kUnmeasured = 800;
inline constexpr double kCompactBelow = 470;
inline constexpr double kNarrowBelow = 380;
inline constexpr double kWideAbove = 900;

struct Flags {
    bool compact = false;
    bool narrow = false;
    bool wide = false;

    bool operator==(const Flags&) const = default;
};

Flags flags(double width);
void write(QWidget& host, double width);

} // namespace FormWidth
} // namespace tarnwick
