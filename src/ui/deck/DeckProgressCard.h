#pragma once

#include "ui/deck/DeckCardBackground.h"

namespace tarnwick {

class ThemeText;

// The card of a running job: its title (13 medium), a bar in the signal
// orange showing `fraction` of 1 that jumps to each new value, never
// animated, and a note in the dim colour wrapping onto as many lines as
// it needs; no outline, padded. Texts are localised. Main thread.
class DeckProgressCard : public DeckCardBackground {
    Q_OBJECT
public:
    DeckProgressCard(const QString& title, double fraction, const QString& note, QWidget* parent = nullptr);

    void setFraction(double fraction);
    double fraction() const { return fraction_; }
    // The filled part of the bar, in the bar's coordinates.
    QRectF filled() const;
    ThemeText& title() const { return *title_; }
    ThemeText& note() const { return *note_; }
    QWidget& bar() const { return *bar_; }

private:
    double fraction_;
    ThemeText* title_;
    QWidget* bar_;
    ThemeText* note_;
};

} // namespace tarnwick
