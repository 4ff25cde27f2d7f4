#pragma once

#include <QWidget>

class QHBoxLayout;

namespace tarnwick {

class DeckHeroNumber;
class PreflightIndicator;
class PreflightSheetState;
class ThemeText;

// The summary card of the preflight's files mode: the hero number (the
// failures, else the warnings, "%02d", match green below 1 and signal
// orange from 1, each made readable on the card), the headline (22 medium) over the detail line (12, dim),
// each at most two lines, and the end mark (PreflightIndicator). Padded 16
// (compact) or 24, its parts 14 or 24 apart, on the card surface.
// Follows the state's run, reports and current file. Main thread; the
// state outlives it.
class PreflightSummaryCard : public QWidget {
    Q_OBJECT
public:
    explicit PreflightSummaryCard(const PreflightSheetState& state, QWidget* parent = nullptr);

    DeckHeroNumber& hero() const { return *hero_; }
    ThemeText& headline() const { return *headline_; }
    ThemeText& detail() const { return *detail_; }
    PreflightIndicator& indicator() const { return *indicator_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void relayout();

    const PreflightSheetState& state_;
    QHBoxLayout* row_;
    DeckHeroNumber* hero_;
    ThemeText* headline_;
    ThemeText* detail_;
    PreflightIndicator* indicator_;
};

} // namespace tarnwick
