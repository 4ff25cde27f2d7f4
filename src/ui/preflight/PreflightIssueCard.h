#pragma once

#include "checks/preflight/PreflightReport.h"

#include <QColor>
#include <QWidget>


namespace tarnwick {

class PreflightChangeProfile;
class PreflightSheetState;
class ThemeText;

// The card of one warn or fail finding: "BLOCKING / NAME" or "WARNING /
// NAME" in the accent, the headline (14 semibold), the detected value set
// against the required one, the remedy (12, dim) and, for a failing file
// finding, "Change profile". 14 apart, padded 16 (compact) or 22, on the
// card fill (the glass card colour, else the raised one at 60 %) tinted
// with the accent and outlined in it: signal orange at 8 % and 35 % for a
// failure, the warning colour at 6 % and 20 % for a warning.
//
// Contract:
// - Side by side — detected, an arrow, required — when that row fits the
//   card's width with each value on one line; otherwise stacked, the
//   values wrapping, without the arrow. Without an expected value there is no required block (the
//   arrow stays beside the detected one). An empty value reads "—".
// - Chosen again on every resize. Main thread; the state outlives it.
class PreflightIssueCard : public QWidget {
    Q_OBJECT
public:
    PreflightIssueCard(PreflightSheetState& state, const Preflight::Item& item, bool compact,
                       QWidget* parent = nullptr);

    static QColor accent(Preflight::Status status);

    const Preflight::Item& item() const { return item_; }
    // Side by side, the arrow after the detected block; else stacked.
    bool sideBySide() const { return sideBySide_; }
    ThemeText& headline() const { return *headline_; }
    ThemeText& detected() const { return *detected_; }
    // None without an expected value.
    ThemeText* required() const { return required_; }
    // None without a remedy.
    ThemeText* remedy() const { return remedy_; }
    // None but for a failing file finding.
    PreflightChangeProfile* changeProfile() const { return changeProfile_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool sideBySide);
    // The row's width side by side with each value on one line.
    int rowWidth() const;

    Preflight::Item item_;
    QWidget* comparison_;
    ThemeText* headline_;
    ThemeText* detectedCaption_;
    ThemeText* detected_;
    ThemeText* requiredCaption_ = nullptr;
    ThemeText* required_ = nullptr;
    ThemeText* remedy_ = nullptr;
    PreflightChangeProfile* changeProfile_ = nullptr;
    bool sideBySide_ = true;
    int padding_;
};

} // namespace tarnwick
