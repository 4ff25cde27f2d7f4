#pragma once

#include <QWidget>

namespace tarnwick {

class BrandGuardianState;
class DeckSymbol;
class ThemeText;

// The review page before any report: a box asking for layouts. An
// hourglass and "Checking <progress>…" while a run goes on, else a
// document and the kinds of layout it takes, 28-point symbol over a
// centred 12-point line in the dim colour, padded 44 above and below on
// the card fill (radius 20). `below` (the check buttons) sits under the
// line while no run goes on. Main thread; the state outlives it.
class BrandLayoutsBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 44;

    BrandLayoutsBox(BrandGuardianState& state, QWidget* below, QWidget* parent = nullptr);

    DeckSymbol& symbol() const { return *symbol_; }
    ThemeText& line() const { return *line_; }
    QWidget* below() const { return below_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    BrandGuardianState& state_;
    DeckSymbol* symbol_;
    ThemeText* line_;
    QWidget* below_;
};

} // namespace tarnwick
