#pragma once

#include "ui/deck/DeckCard.h"

namespace tarnwick {

class DeckMenu;
class DeckSwitchRow;
class StudioCameraSpots;
class StudioModel;
class StudioSlider;

// The studio's "Camera" card: how the camera picture recorded beside the
// screen shows in the edited video.
//
// Contract (main thread; the model outlives the card):
// - "Show the camera" switches the style's cameraVisible. Only while it is
//   on the rest follows, 16 apart: "Position" over the position grid at
//   the left and "Shape" over its menu (Circle, Rounded, Square) at the
//   right, 18 or more apart; the "Size" slider (0.12…0.45, no marks); the
//   "Mirror" switch. Hidden, their values stay in the style.
// - Every control edits its field through the style binding, so each
//   change restyles; pressing a position cell stores its spot and
//   restyles, the selected one too. The card follows the style.
class StudioCameraCard : public DeckCard {
    Q_OBJECT
public:
    explicit StudioCameraCard(StudioModel& model, QWidget* parent = nullptr);

    DeckSwitchRow& showSwitch() const { return *show_; }
    // The controls shown only with the camera on.
    QWidget& details() const { return *details_; }
    StudioCameraSpots& position() const { return *position_; }
    DeckMenu& shape() const { return *shape_; }
    StudioSlider& size() const { return *size_; }
    DeckSwitchRow& mirrorSwitch() const { return *mirror_; }

private:
    void refresh();

    StudioModel& model_;
    DeckSwitchRow* show_;
    QWidget* details_;
    StudioCameraSpots* position_;
    DeckMenu* shape_;
    StudioSlider* size_;
    DeckSwitchRow* mirror_;
};

} // namespace tarnwick
