#pragma once

#include "ui/deck/DeckCard.h"

namespace tarnwick {

class StudioModel;
class StudioSlider;

// The studio's "Sound" card: the loudness of the recorded system sound and
// of the microphone, each from silent (0) to as recorded (1).
//
// Contract (main thread; the model outlives the card):
// - The sliders follow the sound tracks the project's pointer track names:
//   "Sound from the computer" (systemVolume) when it lists exactly "system",
//   then "Microphone" (micVolume) when it lists exactly "mic", in that
//   order whatever the list's; a name that differs, in letter case too,
//   counts as none, and no project, track or list as an empty one.
// - Both are percent-marked sliders bound through the style binding (each
//   change restyles); the card follows the project and the style.
class StudioSoundCard : public DeckCard {
    Q_OBJECT
public:
    explicit StudioSoundCard(StudioModel& model, QWidget* parent = nullptr);

    // The sliders shown, top first.
    QList<StudioSlider*> sliders() const;

private:
    void rebuild();

    StudioModel& model_;
    StudioSlider* system_ = nullptr;
    StudioSlider* mic_ = nullptr;
};

} // namespace tarnwick
