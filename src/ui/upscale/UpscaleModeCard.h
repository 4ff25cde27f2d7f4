#pragma once

#include <QList>
#include <QWidget>

namespace tarnwick {

class DeckOptionCard;
class DeckPair;
class PillSwitch;
class ThemeText;
class UpscaleSheetState;

// The upscale page's mode card: "UPSCALE MODE", the option cards of Photo
// and Graphics and of Fast and Accurate in two pairs (stacked while
// narrow), the chosen mode's description (12, dim, wrapped), for the fast
// mode "Noise reduction" over the Low / Medium / High switch (at most 360
// wide), and the missing-network warning while the mode's network is
// absent.
//
// Contract: shows the sheet as it is at each follow(); a card's click
// stores its mode and a switch position its level (read: an unknown stored
// word shows Medium), neither while the job runs. Main thread.
class UpscaleModeCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNoiseWidth = 360;

    explicit UpscaleModeCard(UpscaleSheetState& sheet, QWidget* parent = nullptr);

    void follow();

    // Photo, Graphics, Fast, Accurate.
    const QList<DeckOptionCard*>& options() const { return options_; }
    DeckPair& firstPair() const { return *firstPair_; }
    DeckPair& secondPair() const { return *secondPair_; }
    ThemeText& hint() const { return *hint_; }
    QWidget& noise() const { return *noise_; }
    PillSwitch& noiseSwitch() const { return *noiseSwitch_; }
    QWidget& warning() const { return *warning_; }

private:
    UpscaleSheetState& sheet_;
    QList<DeckOptionCard*> options_;
    DeckPair* firstPair_;
    DeckPair* secondPair_;
    ThemeText* hint_;
    QWidget* noise_;
    PillSwitch* noiseSwitch_;
    QWidget* warning_;
};

} // namespace tarnwick
