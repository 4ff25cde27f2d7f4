#pragma once

#include <QWidget>

namespace tarnwick {

class DirectTransferSheet;
class Mono;
class SwitchRow;
class ThemeText;

// The question both sides answer before a first transfer: "COMPARE WITH
// “NAME”" under the peer's network name, the six digits as the centre has
// them (selectable, 40 points compact and 54 otherwise, shrinking to 0.6
// before they are cut), why they must match, and the switch that keeps the
// peer so the next session needs no code, bound to the centre's
// `remember`. Follows the stage, `remember` and the compact flag. Main
// thread; the sheet outlives it.
class TransferCompareView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDigitsSize = 54;
    static constexpr double kCompactDigitsSize = 40;

    explicit TransferCompareView(DirectTransferSheet& sheet, QWidget* parent = nullptr);

    Mono& title() const { return *title_; }
    ThemeText& digits() const { return *digits_; }
    ThemeText& note() const { return *note_; }
    SwitchRow& remember() const { return *remember_; }

private:
    void follow();

    DirectTransferSheet& sheet_;
    Mono* title_;
    ThemeText* digits_;
    ThemeText* note_;
    SwitchRow* remember_;
};

} // namespace tarnwick
