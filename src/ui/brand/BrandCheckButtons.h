#pragma once

#include <QWidget>

namespace tarnwick {

class BrandGuardianState;
class SheetButton;

// The two ways to start a check before there are results, side by side
// when they fit, else one above the other, 8 apart: "Check Files…" (the
// chooser; off while a guide is read or the guide has nothing to check
// against) and "Check Selection" (the current layouts; off as well while
// there are none, which is asked only when the rest allows). `refresh`
// follows what changed. Main thread; the state outlives it.
class BrandCheckButtons : public QWidget {
    Q_OBJECT
public:
    explicit BrandCheckButtons(BrandGuardianState& state, QWidget* parent = nullptr);

    SheetButton& checkFiles() const { return *files_; }
    SheetButton& checkSelection() const { return *selection_; }
    void refresh();

private:
    BrandGuardianState& state_;
    SheetButton* files_;
    SheetButton* selection_;
};

} // namespace tarnwick
