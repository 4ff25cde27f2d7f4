#pragma once

#include <QList>

class QWidget;

namespace tarnwick {

class BrandGuardianState;
class SheetButton;
class SheetTextField;
class ThemeSlider;

// The editor's colour entry, three pieces the card lays out among its
// colour rows: a monospaced field (at least 220 points, wide enough for
// its prompt "#F40009 · C0 M100 Y100 K0 · PANTONE 485 C") holding the
// state's `newColor`, whose Return adds the colour; the "Add" button that
// does the same (the field has the keys after either, for the next one);
// and a slider of the guide's ΔE tolerance, 2 to 15 in
// whole steps, 110 points wide, which changes the guide as it moves. The
// pieces follow the state: the field shows `newColor` as it is now, the
// slider the guide's tolerance. Main thread.
struct BrandColourEntry {
    static constexpr int kFieldWidth = 220;
    static constexpr int kSliderWidth = 110;
    static constexpr double kLeastTolerance = 2;
    static constexpr double kMostTolerance = 15;

    SheetTextField* field = nullptr;
    SheetButton* add = nullptr;
    ThemeSlider* tolerance = nullptr;

    // Parentless pieces over `state`, which outlives them.
    static BrandColourEntry make(BrandGuardianState& state);

    // The three in their order.
    QList<QWidget*> pieces() const;
};

} // namespace tarnwick
