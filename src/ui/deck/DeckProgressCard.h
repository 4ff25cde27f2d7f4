#pragma once

#include "ui/deck/DeckCardBackground.h"

class QTimer;

namespace tarnwick {

class ThemeText;

// The card of a running job: its title (13 medium), a bar in the signal
// orange showing `fraction` of 1 that jumps to each new value, never
// animated, and a note in the dim colour wrapping onto as many lines as
// it needs; no outline, padded. Texts are localised.
// Indeterminate (a job that cannot say how far it is), the bar shows a
// third of its width sweeping across once per 1.2 s, resting in the middle when the desktop asks for less motion.
// Main thread.
class DeckProgressCard : public DeckCardBackground {
    Q_OBJECT
public:
    DeckProgressCard(const QString& title, double fraction, const QString& note, QWidget* parent = nullptr);

    void setFraction(double fraction);
    double fraction() const { return fraction_; }
    void setIndeterminate(bool indeterminate);
    bool indeterminate() const { return sweep_ != nullptr; }
    // The filled part of the bar, in the bar's coordinates.
    QRectF filled() const;
    ThemeText& title() const { return *title_; }
    ThemeText& note() const { return *note_; }
    QWidget& bar() const { return *bar_; }

private:
    double fraction_;
    QTimer* sweep_ = nullptr;
    double sweepStart_ = 0;
    ThemeText* title_;
    QWidget* bar_;
    ThemeText* note_;
};

} // namespace tarnwick
