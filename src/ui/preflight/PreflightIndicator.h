#pragma once

#include "checks/preflight/PreflightSummary.h"

#include <QWidget>

namespace tarnwick {

class TurningArc;

// The mark at the end of the preflight summary, 40 × 40 points: a small
// turning arc while checking; "!" (content font 20 medium, the theme's
// letter spacing) in signal orange on a disc of that orange at 18 %; a
// check mark (16 points) in the match green on a disc of that green at
// 18 %; nothing before a check. The mark's ink is moved toward the text
// until it reads on the light grounds (4.5:1 for "!", 3:1 for the check
// mark). Main thread.
class PreflightIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 40;
    static constexpr int kSpinnerSide = 16;
    static constexpr double kDiscOpacity = 0.18;

    explicit PreflightIndicator(QWidget* parent = nullptr);

    PreflightSummary::Indicator kind() const { return kind_; }
    void setKind(PreflightSummary::Indicator kind);
    TurningArc& spinner() const { return *spinner_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PreflightSummary::Indicator kind_ = PreflightSummary::Indicator::none;
    TurningArc* spinner_;
};

} // namespace tarnwick
