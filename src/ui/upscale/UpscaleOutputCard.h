#pragma once

#include <QSize>
#include <QWidget>

#include <optional>
#include <utility>

namespace tarnwick {

class DeckHeroNumber;
class Mono;
class PillSwitch;
class RowOrColumnLayout;
class ThemeText;
class UpscaleSheetState;

// The upscale page's output card content: "OUTPUT DIMENSIONS", the first
// picture's size at the factor in large type ("3 840  ×  2 160  px", "—"
// for an unknown number; the digits in the danger colour while a picture is
// too large), "FROM 1 920 × 1 080 PX", and the 160-wide 2× / 4× switch
// (disabled while the job runs) beside "16× the pixels" and "Same aspect
// ratio"; where the card is too narrow for that row, the two lines go under
// the switch (10 apart).
//
// Contract: shows the sheet as it is at each follow(); choosing 2× sets
// the factor to 2 and anything else to 4. Spacing 14, 10 when compact.
// Main thread.
class UpscaleOutputCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSwitchWidth = 160;
    // The row's spacing and its spacer before the lines.
    static constexpr double kSwitchGap = 12 + 8;
    static constexpr double kStackedSpacing = 10;

    explicit UpscaleOutputCard(UpscaleSheetState& sheet, QWidget* parent = nullptr);

    // The first picture's width and height at the factor, in 64 bits so no
    // header size wraps; none while unknown.
    static std::optional<std::pair<qint64, qint64>> outputSize(const UpscaleSheetState& sheet);

    void follow();

    DeckHeroNumber& hero() const { return *hero_; }
    Mono& from() const { return *from_; }
    PillSwitch& factorSwitch() const { return *factor_; }
    ThemeText& pixels() const { return *pixels_; }
    RowOrColumnLayout& factorRow() const { return *factorRow_; }

private:
    UpscaleSheetState& sheet_;
    DeckHeroNumber* hero_;
    Mono* from_;
    PillSwitch* factor_;
    ThemeText* pixels_;
    RowOrColumnLayout* factorRow_;
};

} // namespace tarnwick
